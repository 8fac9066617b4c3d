// The listing file "Dateiliste.TXT" of the folder in Dir1 and its subfolders.
#include "ui/mainwindow/form1.h"

#include "core/listinglines.h"
#include "platform/borderedlabel.h"
#include "platform/clock.h"
#include "platform/dirlistbox.h"
#include "platform/fileservice.h"
#include "platform/files/atomicfile.h"
#include "platform/files/filefacts.h"
#include "platform/files/textencoding.h"
#include "platform/prompts.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QStringEncoder>

#include <optional>
#include <vector>

namespace {

// At most 200 subfolders are entered.
constexpr int kMaxFolders = 200;
// The progress is painted about this often (seconds); painting every file would make a run over
// 100,000 files spend its time painting.
constexpr double kPaintInterval = 0.05;

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The system locale's character set; UTF-8 where the locale names one Qt cannot write (the
// plain C locale among them), so that letters beyond ASCII are never lost.
QStringEncoder listingEncoder() {
    QStringEncoder encoder(bb::systemCodesetName().constData());
    if (!encoder.isValid())
        return QStringEncoder(QStringConverter::Utf8);
    return encoder;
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
    WaitCursor hourglass;
    const QChar sep = bb::folderSeparator();
    QString root = Dir1->path();
    if (!root.endsWith(sep))
        root += sep;
    m_listingPainted = false;

    // The root listing is taken before the listing file is opened.
    const QStringList rootFiles = bb::listMatches(root + QStringLiteral("*.*"));

    bb::AtomicFile out(bb::listingFileName());
    const bool hadOld = QFileInfo(out.path()).isFile();
    QStringEncoder encode = listingEncoder();
    out.open();

    // One file line; a file gone since the listing is left out.
    const auto listFile = [&](const QString& path, const QString& nameField) {
        m_state.bildbreite = 0;
        m_state.bildhoehe = 0;
        BildgroesseLesen(path);
        const bb::FileFacts facts = bb::fileFacts(path);
        if (!facts.ok)
            return;
        bb::ListedFile line;
        line.type = m_state.dateityp;
        line.name = nameField;
        line.created = bb::zeitstempeltext(facts.created);
        line.modified = bb::zeitstempeltext(facts.modified);
        line.length = facts.length;
        line.width = m_state.bildbreite;
        line.height = m_state.bildhoehe;
        out.write(encode(bb::listingFileLine(line)));
    };

    for (const QString& name : rootFiles) {
        if (out.failed())
            break;
        if (bb::isSkippedListingName(name))
            continue;
        showListingProgress(bb::listingRootFileProgress(name));
        listFile(root + name, name);
    }

    std::vector<QString> folders;
    if (!out.failed()) {
        const QStringList entries = bb::listMatches(root, bb::ListFlag::WithFolders);
        for (const QString& name : entries) {
            if (int(folders.size()) >= kMaxFolders || out.failed())
                break;
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            showListingProgress(bb::listingFolderProgress(name, int(folders.size()) + 1));
            if (bb::fileFacts(root + name).isFolder) {
                folders.push_back(name);
                out.write(encode(bb::listingFolderLine(name)));
            }
        }
    }

    const int total = int(folders.size()) + 1;
    for (int i = 0; i < int(folders.size()) && !out.failed(); ++i) {
        const QString& folder = folders[size_t(i)];
        const QString folderPath = root + folder + sep;
        // A folder that cannot be listed gives no file lines; its folder line stands.
        const QStringList files = bb::listMatches(folderPath + QStringLiteral("*.*"));
        for (const QString& name : files) {
            if (out.failed())
                break;
            if (bb::isSkippedListingName(name))
                continue;
            showListingProgress(bb::listingSubfolderProgress(i + 2, total, folder, name, sep));
            listFile(folderPath + name, bb::listingSubfolderName(folder, name));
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
