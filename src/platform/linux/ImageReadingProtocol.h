#pragma once

#include "core/Result.h"
#include "platform/TextRecognizer.h"

#include <QByteArray>
#include <QByteArrayView>

// The messages between the app and its `--read-images` worker, over a stream. Each one is a
// 16-byte header, then its payload:
//   header:  "SWIR" | version (1 byte) | kind (1 byte) | 2 zero bytes | id (u32) | payload length (u32)
//   request: the encoded image (PNG, JPEG, ...)
//   reply:   status (1 byte), then u32-length-prefixed UTF-8 strings: for "read", a count of
//            text lines, the lines, a count of QR payloads, the payloads; otherwise one
//            message saying what went wrong.
// Integers are big-endian. A reader checks the header before it allocates the payload, so a
// length past the limit of its kind is refused without reading it.
namespace ImageReadingProtocol {

constexpr quint8 version = 1;
constexpr qsizetype headerSize = 16;
// Above the largest image the store keeps (25 MiB), with room to spare.
constexpr quint32 maxRequestBytes = 64u * 1024 * 1024;
// Text read from any image fits many times over.
constexpr quint32 maxReplyBytes = 16u * 1024 * 1024;

enum class Kind : quint8 { request = 1, reply = 2 };

struct Header {
    Kind kind = Kind::request;
    quint32 id = 0;
    quint32 length = 0; // of the payload that follows

    bool operator==(const Header &) const = default;
};

struct Reply {
    enum class Status : quint8 { read = 0, notAnImage = 1, failed = 2 };

    quint32 id = 0;
    Status status = Status::read;
    platform::Recognition recognition; // when read
    QString error;                     // otherwise

    bool operator==(const Reply &) const = default;
};

QByteArray encodeHeader(const Header &header);
// The whole request; the app sends encodeHeader() and the image separately to skip a copy.
QByteArray encodeRequest(quint32 id, QByteArrayView image);
QByteArray encodeReply(const Reply &reply);

// The header in the first headerSize bytes; an error for a wrong magic, version or kind
// (`expected`), or a payload longer than that kind allows.
Result<Header> decodeHeader(QByteArrayView bytes, Kind expected);
// A reply's payload: an error when it is cut short, has bytes left over, an unknown status
// or strings that are not UTF-8.
Result<Reply> decodeReply(quint32 id, QByteArrayView payload);

// One message at the start of a buffer, as a stream reader sees it.
struct Frame {
    enum class State { complete, incomplete, invalid };

    State state = State::incomplete;
    Header header;
    QByteArray payload; // when complete
    qsizetype size = 0; // header and payload, when complete
    QString error;      // when invalid
};
Frame decodeFrame(QByteArrayView bytes, Kind expected);

} // namespace ImageReadingProtocol
