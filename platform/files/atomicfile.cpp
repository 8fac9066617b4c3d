#include "platform/files/atomicfile.h"

#include <QFileInfo>

#include <cerrno>

namespace bb {

AtomicFile::AtomicFile(const QString& path) : m_file(path) {
    // Never write into the target directly when no temporary file can be made beside it.
    m_file.setDirectWriteFallback(false);
}

AtomicFile::~AtomicFile() {
    if (m_open)
        m_file.cancelWriting();
}

QString AtomicFile::path() const {
    return QFileInfo(m_file.fileName()).absoluteFilePath();
}

void AtomicFile::fail(int systemError) {
    if (!m_result.ok)
        return;
    if (systemError != 0) {
        m_result = fileResultFromErrno(systemError);
    } else {
        m_result.ok = false;
        m_result.reason = QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        m_result.errorNumber = 75;
    }
    if (m_open)
        m_file.cancelWriting();
}

bool AtomicFile::open() {
    errno = 0;
    // Unbuffered, so a failing write comes back at the write with its errno, not at the close.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // QSaveFile refuses a folder before asking the system, so errno says nothing then.
        fail(errno == 0 && QFileInfo(m_file.fileName()).isDir() ? EISDIR : errno);
        return false;
    }
    m_open = true;
    m_pending.reserve(kBlockBytes + 4096);
    return true;
}

bool AtomicFile::flushBlock() {
    if (failed() || !m_open)
        return false;
    qsizetype done = 0;
    while (done < m_pending.size()) {
        errno = 0;
        const qint64 n = m_file.write(m_pending.constData() + done, m_pending.size() - done);
        if (n <= 0) {
            fail(errno);
            return false;
        }
        done += qsizetype(n);
    }
    m_pending.clear();
    return true;
}

bool AtomicFile::write(const QByteArray& bytes) {
    if (failed() || !m_open)
        return false;
    m_pending += bytes;
    return m_pending.size() < kBlockBytes || flushBlock();
}

bool AtomicFile::commit() {
    if (failed() || !m_open || !flushBlock())
        return false;
    errno = 0;
    if (!m_file.commit()) {
        const int e = errno;
        m_open = false; // QSaveFile has removed its temporary file
        fail(e);
        return false;
    }
    m_open = false;
    return true;
}

} // namespace bb
