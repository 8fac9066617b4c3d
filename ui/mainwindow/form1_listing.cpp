// The listing file "Dateiliste.TXT" of the folder in Dir1 and its subfolders.
#include "ui/mainwindow/form1.h"

#include "core/listinglines.h"
#include "platform/clock.h"
#include "platform/files/atomicfile.h"
#include "platform/files/filefacts.h"
#include "platform/files/openfolder.h"
#include "platform/files/textencoding.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "ui/common/probefile.h"
#include "widgets/borderedlabel.h"
#include "widgets/dirlistbox.h"
#include "widgets/waitcursor.h"

#include <QFileInfo>
#include <QSet>

#include <vector>

namespace {

// At most 200 subfolders are entered.
constexpr int kMaxFolders = 200;
// The progress is painted about this often (seconds); painting every file would make a run over
// 100,000 files spend its time painting.
constexpr double kPaintInterval = 0.05;

QString timeText(qint64 secondsSinceEpoch) {
    std::tm local{};
    return bb::localTimeOf(secondsSinceEpoch, local) ? bb::zeitstempeltext(local) : QString();
}

} // namespace

void Form1::showListingProgress(const QString& text) {
    Infos->setText(text);
    const double now = m_services.clock->now();
    if (!m_listingPainted || now - m_listingPaintedAt >= kPaintInterval) {
        Infos->refreshNow();
        m_listingPainted = true;
        m_listingPaintedAt = now;
    }
}

void Form1::dateiliste_Click() {
    bb::WaitCursor hourglass;
    const QChar sep = bb::folderSeparator();
    QString root = Dir1->path();
    if (!root.endsWith(sep))
        root += sep;
    m_listingPainted = false;

    // The root listing is taken before the listing file is opened.
    const QStringList rootFiles = bb::listMatches(root + QStringLiteral("*.*"));

    bb::AtomicFile out(bb::listingFileName());
    const bool hadOld = QFileInfo(out.path()).isFile();
    // The system locale's character set; UTF-8 in the plain C locale, so that letters beyond
    // ASCII are never lost.
    bb::LocaleTextEncoder encoder(bb::systemCodesetName());
    out.open();
    // One line and its bytes at a time, in buffers that keep their capacity through the run.
    bb::ListedFile listed;
    QString line;
    QByteArray bytes;
    const auto write = [&](const QString& text) {
        encoder.encode(text, bytes);
        out.write(bytes);
    };

    // One file line. The header is probed as the
    // picture display probes it, but through the folder held open.
    const auto listFile = [&](const bb::OpenFolder& folder, const QString& name,
                              const QString& nameField) {
        m_viewer.bildbreite = 0;
        m_viewer.bildhoehe = 0;
        bb::FileFacts facts;
        const bb::ProbeResult probe = bb::probeFile(folder, name, facts);
        m_viewer.dateityp = probe.ext;
        if (probe.sizeFound) {
            m_viewer.bildbreite = probe.width;
            m_viewer.bildhoehe = probe.height;
        }
        Infos->setText(Infos->text() + probe.suffix);
        // A file whose facts cannot be had (gone since the listing, say) keeps its line, with
        // empty times and no length: the listing shows every name it found.
        listed.type = m_viewer.dateityp;
        listed.name = nameField;
        listed.created = facts.ok ? timeText(facts.created) : QString();
        listed.modified = facts.ok ? timeText(facts.modified) : QString();
        listed.length = facts.length;
        listed.width = m_viewer.bildbreite;
        listed.height = m_viewer.bildhoehe;
        line.resize(0);
        bb::appendListingFileLine(line, listed);
        write(line);
    };

    {
        const bb::OpenFolder folder(root);
        for (const QString& name : rootFiles) {
            if (out.failed())
                break;
            if (bb::isSkippedListingName(name))
                continue;
            showListingProgress(bb::listingRootFileProgress(name));
            listFile(folder, name, name);
        }
    }

    std::vector<QString> folders;
    if (!out.failed()) {
        const QStringList entries = bb::listMatches(root, bb::ListFlag::WithFolders);
        // The folder bit from the listing's own knowledge of each entry, so that a root of
        // 100,000 files is not asked 100,000 times more; links count as what they point to.
        const QStringList folderNames = bb::listMatches(root, bb::ListFlag::Folders);
        const QSet<QString> isFolder(folderNames.cbegin(), folderNames.cend());
        for (const QString& name : entries) {
            if (int(folders.size()) >= kMaxFolders || out.failed())
                break;
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            showListingProgress(bb::listingFolderProgress(name, int(folders.size()) + 1));
            if (isFolder.contains(name)) {
                folders.push_back(name);
                write(bb::listingFolderLine(name));
            }
        }
    }

    const int total = int(folders.size()) + 1;
    for (int i = 0; i < int(folders.size()) && !out.failed(); ++i) {
        const QString& folder = folders[size_t(i)];
        const QString folderPath = root + folder + sep;
        // A folder that cannot be listed gives no file lines; its folder line stands.
        const QStringList files = bb::listMatches(folderPath + QStringLiteral("*.*"));
        const bb::OpenFolder open(folderPath);
        for (const QString& name : files) {
            if (out.failed())
                break;
            if (bb::isSkippedListingName(name))
                continue;
            showListingProgress(bb::listingSubfolderProgress(i + 2, total, folder, name, sep));
            listFile(open, name, bb::listingSubfolderName(folder, name));
        }
    }

    if (!out.failed() && out.commit()) {
        m_services.prompts->beep();
        Infos->setText(bb::listingDoneText());
        Infos->refreshNow();
        return;
    }
    Infos->setText(QStringLiteral("Dateiliste wurde nicht erstellt."));
    Infos->refreshNow();
    QString prompt = QStringLiteral("Die Dateiliste ") + out.path() +
                     QStringLiteral(" kann nicht geschrieben werden. ") + out.failure().reason;
    if (hadOld)
        prompt += QStringLiteral(" Die bisherige Datei bleibt unverändert.");
    m_services.prompts->messageBox(prompt, QStringLiteral("Dateiliste nicht erstellt"),
                                   bb::PromptButtons::Ok);
}
