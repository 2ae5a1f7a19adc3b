#include "ImageReadingWorker.h"

#include "ImageReadingProtocol.h"
#include "TesseractTextRecognizer.h"
#include "core/FileDescriptor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>

namespace ImageReadingWorker {

namespace {

using namespace ImageReadingProtocol;

// Fills the buffer from the fd: true when full, false at the end of input or an error.
bool readExactly(int fd, char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size_t(size));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

bool reply(int fd, Reply answer)
{
    return writeAll(fd, encodeReply(answer));
}

Reply failure(quint32 id, const QString &text)
{
    Reply answer;
    answer.id = id;
    answer.status = Reply::Status::failed;
    answer.error = text;
    return answer;
}

// Qt answers an image it has no room to decode (or that is past its own allocation limit) as
// no image at all: one whose header gives a size was an image that was too large.
bool hasImageHeader(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImageReader reader(&buffer);
    return reader.canRead() && reader.size().isValid();
}

} // namespace

int memoryLimitMiB(int argc, char **argv)
{
    constexpr QByteArrayView option = "--memory-limit-mib=";
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (!argument.startsWith(option))
            continue;
        bool valid = false;
        const int mib = argument.sliced(option.size()).toByteArray().toInt(&valid);
        if (valid && mib > 0)
            return mib;
    }
    return defaultMemoryLimitMiB;
}

int run(int argc, char **argv)
{
    // stdout belongs to the replies: a library that prints must not corrupt them.
    const int out = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    const int in = STDIN_FILENO;

    const rlim_t limit = rlim_t(memoryLimitMiB(argc, argv)) * 1024 * 1024;
    const rlimit memory{limit, limit};
    if (::setrlimit(RLIMIT_AS, &memory) != 0)
        std::fprintf(stderr, "read-images: could not limit memory: %s\n", std::strerror(errno));

    // An app that ends mid-image (or is killed) leaves nobody to read the reply: the worker
    // goes too, rather than finishing a long reading for no one.
    if (::getppid() == 1)
        return 0; // orphaned before it began
    std::thread([parent = ::getppid()] {
        while (::getppid() == parent)
            std::this_thread::sleep_for(std::chrono::seconds(1));
        std::_Exit(0);
    }).detach();

    // The image format plugins (JPEG, WebP, ...) are found through the application object.
    QCoreApplication app(argc, argv);
    TesseractTextRecognizer recognizer;
    for (;;) {
        char headerBytes[headerSize];
        if (!readExactly(in, headerBytes, headerSize))
            return 0;
        const Result<Header> header = decodeHeader(QByteArrayView(headerBytes, headerSize), Kind::request);
        if (!header) {
            // A length over the limit still names its request: that one gets its answer.
            const quint32 id = qFromBigEndian<quint32>(headerBytes + 8);
            (void)reply(out, failure(id, u"refused: "_qs + header.error().text));
            return exitBadInput;
        }
        QByteArray image;
        try {
            image.resize(header.value().length);
        } catch (const std::bad_alloc &) {
            (void)reply(out, failure(header.value().id, u"out of memory"_qs));
            return exitOutOfMemory;
        }
        if (!readExactly(in, image.data(), image.size()))
            return exitBadInput;

        Reply answer;
        answer.id = header.value().id;
        bool outOfMemory = false;
        try {
            const Result<platform::Recognition> read = recognizer.recognize(image);
            if (read) {
                answer.recognition = read.value();
            } else if (read.error().code == platform::TextRecognizer::notAnImage && hasImageHeader(image)) {
                answer = failure(answer.id, u"the image is too large to decode in the memory allowed"_qs);
                outOfMemory = true;
            } else {
                answer.status = read.error().code == platform::TextRecognizer::notAnImage ? Reply::Status::notAnImage
                                                                                          : Reply::Status::failed;
                answer.error = read.error().text;
            }
        } catch (const std::bad_alloc &) {
            // What ran out of memory halfway may be left in any state: a fresh worker reads on.
            answer = failure(answer.id, u"out of memory while reading the image"_qs);
            outOfMemory = true;
        }
        if (!reply(out, answer))
            return 0;
        if (outOfMemory)
            return exitOutOfMemory;
    }
}

} // namespace ImageReadingWorker
