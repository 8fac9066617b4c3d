#pragma once

#include "platform/fileservice.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace bb {

// Writes a file that appears whole or not at all: the bytes go into a temporary file beside the
// target, which replaces the target only after every byte is written and synced to the disk.
// Until then, and after any failure, the previous file stays as it was. Every step is checked
// on its own: on a full disk QSaveFile reports no error text, so the reason comes from errno.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile(); // not committed: the temporary file is removed

    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. False with failure() set when it cannot be created.
    bool open();
    // Appends bytes; they are handed to the system in blocks of kBlockBytes. After the first
    // failure nothing more is written and false is returned.
    bool write(const QByteArray& bytes);
    // Writes what is left, syncs and moves the file into place.
    bool commit();

    bool failed() const { return !m_result.ok; }
    // The first failure as a German reason.
    const FileResult& failure() const { return m_result; }
    // The absolute path of the target.
    QString path() const;

    static constexpr qsizetype kBlockBytes = 256 * 1024;

private:
    bool flushBlock();
    void fail(int systemError);

    QSaveFile m_file;
    QByteArray m_pending;
    FileResult m_result;
    bool m_open = false;
};

} // namespace bb
