// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/listinglines.h"
#include "platform/files/atomicfile.h"
#include "platform/files/textencoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace bb {

class BorderedLabel;
class OpenFolder;
struct Services;
struct ViewerState;

// One run of "Dateiliste": the listing file "Dateiliste.TXT" in the working folder, with a line
// for every file of a folder, for each of its first 200 subfolders and for every file in those.
// The status line shows the progress and the end; the last header probe's findings are kept in
// the shared state as the main window's probe keeps them. The whole run goes on the window's
// thread without letting events run; only the status line is painted, at most every 50 ms,
// with the progress text of the moment.
class ListingRun {
public:
    // `services` and `viewer` outlive the run; `infos` is the status line.
    ListingRun(const Services& services, ViewerState& viewer, BorderedLabel* infos);

    // Lists `folder`. The file appears whole or not at all: a failure keeps the file that was
    // there and is told in a message; only success beeps and says "Dateiliste wurde erstellt.".
    void run(const QString& folder);

    // At most this many subfolders are entered.
    static constexpr int kMaxFolders = 200;
    // The progress is painted about this often (seconds of the clock).
    static constexpr double kPaintInterval = 0.05;

private:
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
    void finish(bool hadOld);

    const Services& m_services;
    ViewerState& m_viewer;
    BorderedLabel* m_infos;
    QString m_root; // the folder listed, with the separator at its end
    std::optional<AtomicFile> m_out;
    LocaleTextEncoder m_encoder;
    // One line and its bytes at a time, in buffers that keep their capacity through the run.
    ListedFile m_listed;
    QString m_line;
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
};

} // namespace bb
