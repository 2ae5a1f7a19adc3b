#pragma once

#include <QByteArrayView>

#include <utility>

// Owns a POSIX file descriptor (a pipe end, a socket) and closes it when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor(FileDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    void reset();

private:
    int m_fd;
};

// Writes all the bytes, going on after partial writes and interruptions. False when the
// other end is gone or the write fails. The caller decides what SIGPIPE does.
bool writeAll(int fd, QByteArrayView bytes);
