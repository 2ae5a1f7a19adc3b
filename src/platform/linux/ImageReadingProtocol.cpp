/*
 * Turns messages into bytes and back for the two ends of a stream. The encoders put a fixed-size
 * header in front of a payload whose length is known by then. The decoders read through Cursor,
 * whose failure flag sticks, so several fields can be read in a row and checked once at the end.
 * decodeFrame() joins the steps for a growing buffer: it waits for a header, has decodeHeader()
 * judge it, then waits for the payload.
 */
#include "ImageReadingProtocol.h"

#include <QtEndian>

#include <optional>

namespace ImageReadingProtocol {

namespace {

constexpr char magic[4] = {'S', 'W', 'I', 'R'};

void appendU32(QByteArray &bytes, quint32 value)
{
    char big[4];
    qToBigEndian(value, big);
    bytes.append(big, 4);
}

// Lengths count UTF-8 bytes, not characters. The list {"ab"} becomes 00 00 00 01, then 00 00 00
// 02, then 61 62.
void appendStrings(QByteArray &bytes, const QStringList &strings)
{
    appendU32(bytes, quint32(strings.size()));
    for (const QString &string : strings) {
        const QByteArray utf8 = string.toUtf8();
        appendU32(bytes, quint32(utf8.size()));
        bytes.append(utf8);
    }
}

// Reads a payload front to back; any read past its end leaves it failed.
class Cursor {
public:
    // Holds only a view: the bytes must outlive the cursor.
    explicit Cursor(QByteArrayView bytes) : m_bytes(bytes) {}

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_at == m_bytes.size(); }

    quint8 u8()
    {
        // A failed read gives 0, which is also a valid value, so callers tell them apart with
        // failed().
        if (!take(1))
            return 0;
        return quint8(m_bytes[m_at - 1]);
    }

    quint32 u32()
    {
        if (!take(4))
            return 0;
        // take() has already moved past the four bytes, so the value lies just behind m_at.
        return qFromBigEndian<quint32>(m_bytes.data() + m_at - 4);
    }

    std::optional<QString> string()
    {
        const quint32 length = u32();
        if (m_failed || !take(length))
            return std::nullopt;
        const QByteArrayView utf8 = m_bytes.sliced(m_at - length, length);
        if (!utf8.isValidUtf8()) {
            m_failed = true;
            return std::nullopt;
        }
        return QString::fromUtf8(utf8);
    }

    std::optional<QStringList> strings()
    {
        const quint32 count = u32();
        // Each string takes at least its 4-byte length: a count past that is a lie, refused
        // before reserving room for it.
        if (m_failed || count > quint64(m_bytes.size() - m_at) / 4) {
            m_failed = true;
            return std::nullopt;
        }
        QStringList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i) {
            std::optional<QString> one = string();
            if (!one)
                return std::nullopt;
            list.append(*one);
        }
        return list;
    }

private:
    // Compares the count with what is left instead of adding it to m_at, so a huge length cannot
    // overflow. On failure m_at stays put and the flag makes later reads fail too.
    bool take(quint64 count)
    {
        if (m_failed || count > quint64(m_bytes.size() - m_at)) {
            m_failed = true;
            return false;
        }
        m_at += qsizetype(count);
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    bool m_failed = false;
};

} // namespace

// The fields add up to headerSize: 4 + 1 + 1 + 2 + 4 + 4 = 16. decodeHeader() reads them in the
// same order.
QByteArray encodeHeader(const Header &header)
{
    QByteArray bytes(magic, 4);
    bytes.append(char(version));
    bytes.append(char(header.kind));
    bytes.append(2, '\0');
    appendU32(bytes, header.id);
    appendU32(bytes, header.length);
    return bytes;
}

QByteArray encodeRequest(quint32 id, QByteArrayView image)
{
    QByteArray bytes = encodeHeader({Kind::request, id, quint32(image.size())});
    bytes.append(image);
    return bytes;
}

QByteArray encodeReply(const Reply &reply)
{
    QByteArray payload;
    payload.append(char(reply.status));
    if (reply.status == Reply::Status::read) {
        appendStrings(payload, reply.recognition.lines);
        appendStrings(payload, reply.recognition.qrPayloads);
    } else {
        appendStrings(payload, {reply.error});
    }
    return encodeHeader({Kind::reply, reply.id, quint32(payload.size())}) + payload;
}

Result<Header> decodeHeader(QByteArrayView bytes, Kind expected)
{
    if (bytes.size() < headerSize)
        return Error{u"a message header cut short"_qs};
    if (bytes.first(4) != QByteArrayView(magic, 4))
        return Error{u"not a message header"_qs};
    // Starts behind the magic. The size check above guarantees these 12 bytes, so the cursor
    // cannot fail here.
    Cursor cursor(bytes.sliced(4, headerSize - 4));
    const quint8 messageVersion = cursor.u8();
    if (messageVersion != version)
        return Error{u"message version "_qs + QString::number(messageVersion) + u", expected "_qs +
                     QString::number(version)};
    const auto kind = Kind(cursor.u8());
    if (kind != expected)
        return Error{u"a message of kind "_qs + QString::number(quint8(kind)) + u", expected "_qs +
                     QString::number(quint8(expected))};
    (void)cursor.u8();
    (void)cursor.u8();
    // Braces evaluate their values left to right, which is what makes the first u32 the id and the
    // second the length.
    const Header header{kind, cursor.u32(), cursor.u32()};
    const quint32 limit = kind == Kind::request ? maxRequestBytes : maxReplyBytes;
    if (header.length > limit)
        return Error{u"a message of "_qs + QString::number(header.length) + u" bytes, over the limit of "_qs +
                     QString::number(limit)};
    return header;
}

Result<Reply> decodeReply(quint32 id, QByteArrayView payload)
{
    Cursor cursor(payload);
    Reply reply;
    reply.id = id;
    const quint8 status = cursor.u8();
    if (cursor.failed())
        return Error{u"an empty reply"_qs};
    // Checked before the cast, so that the enum holds only named values: 2 passes, 3 is refused.
    if (status > quint8(Reply::Status::failed))
        return Error{u"a reply with the unknown status "_qs + QString::number(status)};
    reply.status = Reply::Status(status);
    if (reply.status == Reply::Status::read) {
        std::optional<QStringList> lines = cursor.strings();
        // The second list is read only after the first succeeded. If either fails, the cursor has
        // failed as well, and the check below reports it.
        std::optional<QStringList> payloads = lines ? cursor.strings() : std::nullopt;
        if (payloads)
            reply.recognition = {*lines, *payloads};
    } else {
        std::optional<QStringList> message = cursor.strings();
        // A wrong count is well-formed to the cursor, so it needs its own error; first() below
        // also relies on the list not being empty.
        if (message && message->size() != 1)
            return Error{u"an error reply without exactly one message"_qs};
        if (message)
            reply.error = message->first();
    }
    if (cursor.failed())
        return Error{u"a reply cut short or not UTF-8"_qs};
    if (!cursor.atEnd())
        return Error{u"a reply with bytes left over"_qs};
    return reply;
}

// Too few bytes is not an error but State::incomplete: the caller reads more and tries again. With
// a payload length of 10, a buffer of 20 bytes is incomplete and one of 26 is complete with size
// 26; bytes after that belong to the next message and are left alone.
Frame decodeFrame(QByteArrayView bytes, Kind expected)
{
    Frame frame;
    if (bytes.size() < headerSize)
        return frame;
    Result<Header> header = decodeHeader(bytes, expected);
    if (!header) {
        frame.state = Frame::State::invalid;
        frame.error = header.error().text;
        return frame;
    }
    frame.header = header.value();
    if (bytes.size() - headerSize < qsizetype(frame.header.length))
        return frame;
    frame.state = Frame::State::complete;
    // A copy, so the payload stays valid when the caller drops the frame from its buffer.
    frame.payload = bytes.sliced(headerSize, frame.header.length).toByteArray();
    frame.size = headerSize + frame.header.length;
    return frame;
}

} // namespace ImageReadingProtocol
