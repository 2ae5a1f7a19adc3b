/*
 * Closes owned descriptors and writes whole buffers to raw ones.
 */
#include "FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

void FileDescriptor::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Keeps a later reset or the destructor from closing the number again.
    m_fd = -1;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // Zero also counts as failure, so the loop cannot spin without progress.
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}
