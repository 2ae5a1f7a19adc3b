// Stands in for `snipwell --read-images` and gets it wrong on purpose, for the tests of the
// app's side: misbehaving-image-reader <mode> <pid file>. Each start appends its pid to the
// file. Modes:
//   answer    replies "<n> bytes" as the one text line of each image
//   crash     sends half a reply, then aborts
//   hang      takes the image and never replies
//   hang-once hangs in the first start (the pid file was empty), answers in later ones
//   garbage   replies bytes that are no message
//   wrong-id  replies properly, to another request
//   oversized replies with a header announcing a gigabyte
#include "platform/linux/ImageReadingProtocol.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

using namespace ImageReadingProtocol;

namespace {

bool readExactly(char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t got = ::read(STDIN_FILENO, data, size_t(size));
        if (got <= 0)
            return false;
        data += got;
        size -= got;
    }
    return true;
}

void send(const QByteArray &bytes)
{
    (void)!::write(STDOUT_FILENO, bytes.constData(), size_t(bytes.size()));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 64;
    const QByteArray mode = argv[1];
    QFile pids(QString::fromLocal8Bit(argv[2]));
    if (!pids.open(QIODevice::ReadWrite | QIODevice::Append))
        return 65;
    const bool firstStart = pids.size() == 0;
    pids.write(QByteArray::number(qint64(::getpid())) + '\n');
    pids.close();

    for (;;) {
        char header[headerSize];
        if (!readExactly(header, headerSize))
            return 0;
        const Result<Header> request = decodeHeader(QByteArrayView(header, headerSize), Kind::request);
        if (!request)
            return 2;
        QByteArray image(request.value().length, Qt::Uninitialized);
        if (!readExactly(image.data(), image.size()))
            return 2;

        Reply reply;
        reply.id = request.value().id;
        reply.recognition.lines = {QString::number(image.size()) + u" bytes"_qs};
        const QByteArray answer = encodeReply(reply);
        if (mode == "answer" || (mode == "hang-once" && !firstStart)) {
            send(answer);
        } else if (mode == "crash") {
            send(answer.first(answer.size() / 2));
            std::abort();
        } else if (mode == "hang" || mode == "hang-once") {
            for (;;)
                ::pause();
        } else if (mode == "garbage") {
            send(QByteArray("HTTP/1.1 200 OK\r\n\r\nnot what you wanted"));
        } else if (mode == "wrong-id") {
            reply.id += 1;
            send(encodeReply(reply));
        } else if (mode == "oversized") {
            send(encodeHeader({Kind::reply, reply.id, 1u << 30}));
        } else {
            return 64;
        }
    }
}
