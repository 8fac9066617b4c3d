// SPDX-License-Identifier: GPL-3.0-or-later
// The listing file "Dateiliste.TXT" of a folder and its subfolders.
#include "ui/listing/listingrun.h"

#include "platform/clock.h"
#include "platform/files/filefacts.h"
#include "platform/files/openfolder.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "ui/common/probefile.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"
#include "widgets/waitcursor.h"

#include <QFileInfo>
#include <QSet>

namespace bb {

namespace {

QString timeText(qint64 secondsSinceEpoch) {
    std::tm local{};
    return localTimeOf(secondsSinceEpoch, local) ? zeitstempeltext(local) : QString();
}

} // namespace

ListingRun::ListingRun(const Services& services, ViewerState& viewer, BorderedLabel* infos)
    : m_services(services), m_viewer(viewer), m_infos(infos),
      // The system locale's character set; UTF-8 in the plain C locale, so that letters beyond
      // ASCII are never lost.
      m_encoder(systemCodesetName()) {}

void ListingRun::run(const QString& folder) {
    WaitCursor hourglass;
    m_root = folder;
    if (!m_root.endsWith(folderSeparator()))
        m_root += folderSeparator();
    m_painted = false;

    // The root listing is taken before the listing file is opened.
    const QStringList rootFiles = listMatches(m_root + QStringLiteral("*.*"));

    m_out.emplace(listingFileName());
    const bool hadOld = QFileInfo(m_out->path()).isFile();
    m_out->open();
    listRootFiles(rootFiles);
    listSubfolderFiles(listFolders());
    finish(hadOld);
}

void ListingRun::listRootFiles(const QStringList& names) {
    const OpenFolder folder(m_root);
    for (const QString& name : names) {
        if (m_out->failed())
            break;
        if (isSkippedListingName(name))
            continue;
        showProgress(listingRootFileProgress(name));
        listFile(folder, name, name);
    }
}

std::vector<QString> ListingRun::listFolders() {
    std::vector<QString> folders;
    if (m_out->failed())
        return folders;
    const QStringList entries = listMatches(m_root, ListFlag::WithFolders);
    // The folder bit from the listing's own knowledge of each entry, so that a root of 100,000
    // files is not asked 100,000 times more; links count as what they point to.
    const QStringList folderNames = listMatches(m_root, ListFlag::Folders);
    const QSet<QString> isFolder(folderNames.cbegin(), folderNames.cend());
    for (const QString& name : entries) {
        if (int(folders.size()) >= kMaxFolders || m_out->failed())
            break;
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        showProgress(listingFolderProgress(name, int(folders.size()) + 1));
        if (isFolder.contains(name)) {
            folders.push_back(name);
            write(listingFolderLine(name));
        }
    }
    return folders;
}

void ListingRun::listSubfolderFiles(const std::vector<QString>& folders) {
    const QChar sep = folderSeparator();
    const int total = int(folders.size()) + 1;
    for (int i = 0; i < int(folders.size()) && !m_out->failed(); ++i) {
        const QString& folder = folders[size_t(i)];
        const QString folderPath = m_root + folder + sep;
        // A folder that cannot be listed gives no file lines; its folder line stands.
        const QStringList files = listMatches(folderPath + QStringLiteral("*.*"));
        const OpenFolder open(folderPath);
        for (const QString& name : files) {
            if (m_out->failed())
                break;
            if (isSkippedListingName(name))
                continue;
            showProgress(listingSubfolderProgress(i + 2, total, folder, name, sep));
            listFile(open, name, listingSubfolderName(folder, name));
        }
    }
}

void ListingRun::listFile(const OpenFolder& folder, const QString& name, const QString& nameField) {
    // As the picture display probes it, but through the folder held open, which gives the
    // file's times and length from the same open.
    m_viewer.bildbreite = 0;
    m_viewer.bildhoehe = 0;
    FileFacts facts;
    applyProbe(probeFile(folder, name, facts), m_viewer, *m_infos);
    // A file whose facts cannot be had (gone since the listing, say) keeps its line, with empty
    // times and no length: the listing shows every name it found.
    m_listed.type = m_viewer.dateityp;
    m_listed.name = nameField;
    m_listed.created = facts.ok ? timeText(facts.created) : QString();
    m_listed.modified = facts.ok ? timeText(facts.modified) : QString();
    m_listed.length = facts.length;
    m_listed.width = m_viewer.bildbreite;
    m_listed.height = m_viewer.bildhoehe;
    m_line.resize(0);
    appendListingFileLine(m_line, m_listed);
    write(m_line);
}

void ListingRun::write(const QString& text) {
    m_encoder.encode(text, m_bytes);
    m_out->write(m_bytes);
}

void ListingRun::showProgress(const QString& text) {
    // Painting every file would make a run over 100,000 files spend its time painting.
    m_infos->setText(text);
    const double now = m_services.clock->now();
    if (!m_painted || now - m_paintedAt >= kPaintInterval) {
        m_infos->refreshNow();
        m_painted = true;
        m_paintedAt = now;
    }
}

void ListingRun::finish(bool hadOld) {
    if (!m_out->failed() && m_out->commit()) {
        m_services.prompts->beep();
        m_infos->setText(listingDoneText());
        m_infos->refreshNow();
        return;
    }
    m_infos->setText(QStringLiteral("Dateiliste wurde nicht erstellt."));
    m_infos->refreshNow();
    QString prompt;
    if (m_out->refusedLink()) {
        prompt = m_out->path() + QStringLiteral(" ist eine Verknüpfung; die Dateiliste wird nicht "
                                                "über sie geschrieben.");
    } else {
        prompt = QStringLiteral("Die Dateiliste ") + m_out->path() +
                 QStringLiteral(" kann nicht geschrieben werden. ") + m_out->failure().reason;
        if (hadOld)
            prompt += QStringLiteral(" Die bisherige Datei bleibt unverändert.");
    }
    m_services.prompts->messageBox(prompt, QStringLiteral("Dateiliste nicht erstellt"),
                                   PromptButtons::Ok);
}

} // namespace bb
