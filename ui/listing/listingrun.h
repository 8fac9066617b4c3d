// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/listinglines.h"
#include "platform/files/atomicfile.h"
#include "platform/files/textencoding.h"
#include "platform/services.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bb {

class BorderedLabel;
class OpenFolder;
struct ViewerState;

// One run of "Dateiliste": the listing file "Dateiliste.TXT" in the working folder, with a line
// for every file of a folder, for each of its first 200 subfolders and for every file in those.
// The status line shows the progress and the end; the last header probe's findings are kept in
// the shared state as the main window's probe keeps them.
//
// The folders are walked and the file written on a thread of the run's own, so the window stays
// responsive; the status line is painted by the window's thread, at most every 50 ms of the
// clock, with the progress text of the moment, and the walk goes on once it is painted. The end
// (the shared state, the beep or the message, the closing text) comes on the window's thread.
class ListingRun : public QObject {
    Q_OBJECT
public:
    // `services` and `viewer` outlive the run; `infos` is the status line.
    ListingRun(const Services& services, ViewerState& viewer, BorderedLabel* infos,
               QObject* parent = nullptr);
    // A run under way is stopped and its file not written.
    ~ListingRun() override;

    // Lists `folder` and returns at once; finished() follows on the window's thread. Once per
    // object. The file appears whole or not at all: a failure keeps the file that was there and
    // is told in a message; only success beeps and says "Dateiliste wurde erstellt.".
    void start(const QString& folder);
    // Waits for the run begun, painting its progress meanwhile without letting other events
    // run, and ends it (as finished() would come).
    void wait();
    // start() and wait().
    void run(const QString& folder);
    bool isRunning() const;

    // A file time's text, kept while the next files share its second.
    struct TimeText {
        bool valid = false;
        qint64 seconds = 0;
        QString text;
    };

    // At most this many subfolders are entered.
    static constexpr int kMaxFolders = 200;
    // The progress is painted about this often (seconds of the clock).
    static constexpr double kPaintInterval = 0.05;

public slots:
    // The program ends: the walk stops at once and nothing is written or said.
    void end();

signals:
    void finished();

private:
    // On the run's thread.
    void work();
    bool stopped() const;
    void listRootFiles(const QStringList& entries, const std::vector<bool>& isFolder);
    std::vector<QString> listFolders(const QStringList& entries, const std::vector<bool>& isFolder);
    void listSubfolderFiles(const std::vector<QString>& folders);
    // The line of the entry `name` of `folder`, with m_listed.name as its name field; the header
    // is probed through the folder held open.
    void listFile(const OpenFolder& folder, const QString& name);
    // `dateityp` of the entry `name` of `folder`.
    const QString& extensionOf(const OpenFolder& folder, const QString& name);
    void write(const QString& text);
    // Whether the progress is painted at this step: the first, then once per kPaintInterval.
    // Asks the clock once.
    bool paintDue();
    void paint(const QString& text);
    // On the window's thread.
    void servePaint();
    void finishOnWindow();
    void report();
    void stopWorker();

    // A copy: the window's own is gone when the window deletes its children, this run among them.
    const Services m_services;
    ViewerState& m_viewer;
    BorderedLabel* m_infos;
    QString m_root; // the folder listed, with the separator at its end
    std::optional<AtomicFile> m_out;
    LocaleTextEncoder m_encoder;
    // One line and its bytes at a time, in buffers that keep their capacity through the run.
    ListedFile m_listed;
    QString m_line;
    TimeText m_lastCreated;
    TimeText m_lastModified;
    QString m_rawExtension; // the last name's part after its dot, as it was
    QString m_extension;    // and lower-cased
    struct {
        bool any = false;
        QString type;
        qint64 width = 0;
        qint64 height = 0;
    } m_probed; // the last file's probe, for the shared state
    QByteArray m_bytes;
    bool m_painted = false;
    double m_paintedAt = 0; // seconds of the clock
    bool m_hadOld = false;
    bool m_committed = false;

    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_done = false; // the worker is through
    bool m_finished = false;          // the end was dealt with on the window's thread
    bool m_paintAsked = false;        // guarded by m_mutex, as m_paintText
    QString m_paintText;
    bool m_busyCursor = false;
    bool m_inline = false; // no thread could be made: the run went on the window's thread
};

} // namespace bb
