// SPDX-License-Identifier: GPL-3.0-or-later
// The listing file "Dateiliste.TXT" of a folder and its subfolders.
#include "ui/listing/listingrun.h"

#include "platform/clock.h"
#include "platform/files/filefacts.h"
#include "platform/files/namebytes.h"
#include "platform/files/openfolder.h"
#include "platform/fileservice.h"
#include "platform/prompts.h"
#include "platform/services.h"
#include "ui/common/probefile.h"
#include "ui/viewerstate.h"
#include "widgets/borderedlabel.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <system_error>

#include <sys/stat.h>

namespace bb {

namespace {

// The Zeitstempeltext of a file time into `text`; the last one is kept, as the files of a folder
// copied or taken together share their seconds.
void setTimeText(QString& text, qint64 secondsSinceEpoch, ListingRun::TimeText& last) {
    if (!last.valid || last.seconds != secondsSinceEpoch) {
        QString made;
        std::tm local{};
        if (localTimeOf(secondsSinceEpoch, local))
            made = zeitstempeltext(local);
        last = {true, secondsSinceEpoch, made};
    }
    text = last.text;
}

// A folder's change times, which every entry made or removed moves on.
struct FolderStamp {
    bool ok = false;
    qint64 modified = 0;
    qint64 changed = 0;

    static FolderStamp of(const QString& folder) {
        FolderStamp s;
        struct stat st {};
        if (::stat(nameToBytes(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode))
            s = {true, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                 qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
        return s;
    }
    bool operator==(const FolderStamp& o) const {
        return ok && o.ok && modified == o.modified && changed == o.changed;
    }
};

// The subfolders' listings, made one after the other on a thread of their own a few folders
// ahead of the walk, so that reading and sorting a folder's names overlaps the probes of the
// folder before. A folder changed since its listing began is listed again when its turn comes,
// so the walk sees each folder as it is then. Without a thread to be had, each is made when it
// is taken.
class AheadListings {
public:
    AheadListings(std::vector<QString> folders, const QString& pattern)
        : m_folders(std::move(folders)), m_pattern(pattern) {
        m_results.resize(m_folders.size());
        m_stamps.resize(m_folders.size());
        try {
            m_thread = std::thread([this] { make(); });
        } catch (const std::system_error&) {
        }
    }
    ~AheadListings() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }
    AheadListings(const AheadListings&) = delete;
    AheadListings& operator=(const AheadListings&) = delete;

    // The listing of the i-th folder; taken in order, once each.
    QStringList take(size_t i) {
        if (!m_thread.joinable())
            return listMatches(m_folders[i] + m_pattern);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_made > i; });
        m_taken = i + 1;
        QStringList names = std::move(m_results[i]);
        const FolderStamp stamp = m_stamps[i];
        lock.unlock();
        m_changed.notify_all();
        if (!(FolderStamp::of(m_folders[i]) == stamp))
            return listMatches(m_folders[i] + m_pattern);
        return names;
    }

private:
    // How many folders the listings may run ahead of the walk: the names of a few folders.
    static constexpr size_t kAhead = 2;

    void make() {
        for (size_t i = 0; i < m_folders.size(); ++i) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [&] { return m_quit || i < m_taken + kAhead; });
                if (m_quit)
                    return;
            }
            const FolderStamp stamp = FolderStamp::of(m_folders[i]);
            QStringList names = listMatches(m_folders[i] + m_pattern);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_results[i] = std::move(names);
                m_stamps[i] = stamp;
                m_made = i + 1;
            }
            m_changed.notify_all();
        }
    }

    const std::vector<QString> m_folders; // each with the separator at its end
    const QString m_pattern;
    std::vector<QStringList> m_results;
    std::vector<FolderStamp> m_stamps; // as each folder was when its listing began
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_made = 0;  // listings made, guarded by m_mutex
    size_t m_taken = 0; // listings taken
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace

ListingRun::ListingRun(const Services& services, ViewerState& viewer, BorderedLabel* infos,
                       QObject* parent)
    : QObject(parent), m_services(services), m_viewer(viewer), m_infos(infos),
      // The system locale's character set; UTF-8 in the plain C locale, so that letters beyond
      // ASCII are never lost.
      m_encoder(systemCodesetName()) {}

ListingRun::~ListingRun() {
    // Only the worker is left to stop: the widgets and the shared state may be gone already
    // (the window deletes its children last), and a file not finished is never written.
    stopWorker();
}

void ListingRun::start(const QString& folder) {
    if (m_worker.joinable())
        return;
    m_root = folder;
    if (!m_root.endsWith(folderSeparator()))
        m_root += folderSeparator();
    // Busy, but the window answers: the arrow with the hourglass.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_busyCursor = true;
    try {
        m_worker = std::thread([this] { work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the run goes here, as a whole, painting its progress itself.
        m_inline = true;
        work();
        finishOnWindow();
    }
}

void ListingRun::run(const QString& folder) {
    start(folder);
    wait();
}

bool ListingRun::isRunning() const {
    return m_worker.joinable() && !m_finished;
}

void ListingRun::wait() {
    if (!m_worker.joinable())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_done) {
        m_changed.wait(lock, [this] { return m_done || m_paintAsked; });
        if (m_paintAsked) {
            lock.unlock();
            servePaint();
            lock.lock();
        }
    }
    lock.unlock();
    finishOnWindow();
}

void ListingRun::end() {
    stopWorker();
}

void ListingRun::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    m_finished = true;
}

bool ListingRun::stopped() const {
    return m_out->failed() || m_stop.load(std::memory_order_relaxed);
}

void ListingRun::work() {
    // The root is read once, before the listing file is opened: its files, and every entry
    // with the folder bit from the listing's own knowledge of it (links count as what they
    // point to), so that a root of 100,000 files is neither read nor asked again.
    std::vector<bool> isFolder;
    const QStringList entries = listWithFolders(m_root, isFolder);

    m_out.emplace(listingFileName());
    m_hadOld = QFileInfo(m_out->path()).isFile();
    m_out->open();
    listRootFiles(entries, isFolder);
    listSubfolderFiles(listFolders(entries, isFolder));
    // Synced and moved into place here: the window need not wait for the disk.
    m_committed = !stopped() && m_out->commit();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = true;
    }
    m_changed.notify_all();
    if (!m_inline)
        QMetaObject::invokeMethod(this, &ListingRun::finishOnWindow, Qt::QueuedConnection);
}

void ListingRun::listRootFiles(const QStringList& entries, const std::vector<bool>& isFolder) {
    const OpenFolder folder(m_root);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (stopped())
            break;
        const QString& name = entries[i];
        if (isFolder[size_t(i)] || isSkippedListingName(name))
            continue;
        if (paintDue())
            paint(listingRootFileProgress(name));
        m_listed.name = name;
        listFile(folder, name);
    }
}

std::vector<QString> ListingRun::listFolders(const QStringList& entries,
                                             const std::vector<bool>& isFolder) {
    std::vector<QString> folders;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (int(folders.size()) >= kMaxFolders || stopped())
            break;
        const QString& name = entries[i];
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (paintDue())
            paint(listingFolderProgress(name, int(folders.size()) + 1));
        if (isFolder[size_t(i)]) {
            folders.push_back(name);
            write(listingFolderLine(name));
        }
    }
    return folders;
}

void ListingRun::listSubfolderFiles(const std::vector<QString>& folders) {
    const QChar sep = folderSeparator();
    const int total = int(folders.size()) + 1;
    std::vector<QString> paths;
    for (const QString& folder : folders)
        paths.push_back(m_root + folder + sep);
    AheadListings listings(std::move(paths), QStringLiteral("*.*"));
    for (int i = 0; i < int(folders.size()) && !stopped(); ++i) {
        const QString& folder = folders[size_t(i)];
        const QString folderPath = m_root + folder + sep;
        // A folder that cannot be listed gives no file lines; its folder line stands.
        const QStringList files = listings.take(size_t(i));
        const OpenFolder open(folderPath);
        for (const QString& name : files) {
            if (stopped())
                break;
            if (isSkippedListingName(name))
                continue;
            if (paintDue())
                paint(listingSubfolderProgress(i + 2, total, folder, name, sep));
            setListingSubfolderName(m_listed.name, folder, name);
            listFile(open, name);
        }
    }
}

void ListingRun::listFile(const OpenFolder& folder, const QString& name) {
    // As the picture display probes it, but through the folder held open, which gives the
    // file's times and length from the same open. What it finds reaches the shared state at the
    // end: nothing reads it while the run goes on.
    FileFacts facts;
    const QString& ext = extensionOf(folder, name);
    const ProbedSize size = probeSize(folder, name, ext, facts);
    m_probed.any = true;
    m_probed.type = ext;
    m_probed.width = size.found ? size.width : 0;
    m_probed.height = size.found ? size.height : 0;
    // A file whose facts cannot be had (gone since the listing, say) keeps its line, with empty
    // times and no length: the listing shows every name it found.
    m_listed.type = ext;
    if (facts.ok) {
        setTimeText(m_listed.created, facts.created, m_lastCreated);
        setTimeText(m_listed.modified, facts.modified, m_lastModified);
    } else {
        m_listed.created.clear();
        m_listed.modified.clear();
    }
    m_listed.length = facts.length;
    m_listed.width = m_probed.width;
    m_listed.height = m_probed.height;
    m_line.resize(0);
    appendListingFileLine(m_line, m_listed);
    write(m_line);
}

const QString& ListingRun::extensionOf(const OpenFolder& folder, const QString& name) {
    // The lower-cased part after the last dot of the path: of the name when it has a dot, which
    // most have, and the same for a run of names that end alike, so it is made once for them.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        m_rawExtension.clear();
        m_extension = probeExtension(folder.path() + name, folderSeparator());
        return m_extension;
    }
    const QStringView raw = QStringView(name).mid(dot + 1);
    if (m_rawExtension.isNull() || raw != m_rawExtension) {
        m_rawExtension = raw.toString();
        m_extension = m_rawExtension.toLower();
    }
    return m_extension;
}

void ListingRun::write(const QString& text) {
    m_encoder.encode(text, m_bytes);
    m_out->write(m_bytes);
}

bool ListingRun::paintDue() {
    // Painting every file would make a run over 100,000 files spend its time painting; the
    // texts in between would never be seen, so they are not made either.
    const double now = m_services.clock->now();
    if (m_painted && now - m_paintedAt < kPaintInterval)
        return false;
    m_painted = true;
    m_paintedAt = now;
    return true;
}

void ListingRun::paint(const QString& text) {
    if (m_inline) {
        m_infos->setText(text);
        m_infos->refreshNow();
        return;
    }
    // The window paints it, and the run goes on once it is on screen, so what is painted is
    // what the run is at.
    std::unique_lock<std::mutex> lock(m_mutex);
    m_paintText = text;
    m_paintAsked = true;
    lock.unlock();
    m_changed.notify_all();
    QMetaObject::invokeMethod(this, &ListingRun::servePaint, Qt::QueuedConnection);
    lock.lock();
    m_changed.wait(lock, [this] { return !m_paintAsked || m_stop; });
}

void ListingRun::servePaint() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_paintAsked)
        return;
    const QString text = m_paintText;
    lock.unlock();
    m_infos->setText(text);
    m_infos->refreshNow();
    lock.lock();
    m_paintAsked = false;
    lock.unlock();
    m_changed.notify_all();
}

void ListingRun::finishOnWindow() {
    if (m_finished || !m_done)
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_finished = true;
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    if (m_probed.any) {
        m_viewer.dateityp = m_probed.type;
        m_viewer.bildbreite = m_probed.width;
        m_viewer.bildhoehe = m_probed.height;
    }
    report();
    emit finished();
}

void ListingRun::report() {
    if (m_committed) {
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
        if (m_hadOld)
            prompt += QStringLiteral(" Die bisherige Datei bleibt unverändert.");
    }
    m_services.prompts->messageBox(prompt, QStringLiteral("Dateiliste nicht erstellt"),
                                   PromptButtons::Ok);
}

} // namespace bb
