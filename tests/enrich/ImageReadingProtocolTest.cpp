// The messages between the app and its image reading worker: what a stream reader makes of
// whole, cut short, oversized and garbled bytes.
#include "platform/linux/ImageReadingProtocol.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace ImageReadingProtocol;
using State = Frame::State;

namespace {

// The empty middle string checks that a line of zero length keeps its place, and the other two
// that lengths count UTF-8 bytes, not characters.
Reply readReply()
{
    Reply reply;
    reply.id = 7;
    reply.recognition = {{u"Größe 12 €"_qs, u""_qs, u"第二行"_qs}, {u"WIFI:S:net;;"_qs}};
    return reply;
}

Reply errorReply()
{
    Reply reply;
    reply.id = 8;
    reply.status = Reply::Status::failed;
    reply.error = u"out of memory"_qs;
    return reply;
}

// Takes the bytes by value, so the message that several table rows share stays as it was.
QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// A reply whose header is right but whose payload is the given bytes.
QByteArray replyWithPayload(const QByteArray &payload)
{
    return encodeHeader({Kind::reply, 7, quint32(payload.size())}) + payload;
}

// Four bytes, most significant first: 1000 becomes 00 00 03 e8. The garbled payloads below are put
// together from these.
QByteArray u32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

TEST(ImageReadingProtocol, requestsAndRepliesComeBackWhole)
{
    // The length is given because the bytes include a zero: 8 of signature, 10 of text and the
    // literal's closing zero make 19. A payload handled as a C string would come back shorter.
    const QByteArray image("\x89PNG\r\n\x1a\n and so on", 19);
    const Frame request = decodeFrame(QByteArray(encodeRequest(41, image) + "next"), Kind::request);
    ASSERT_EQ(request.state, State::complete);
    EXPECT_EQ(request.header, (Header{Kind::request, 41, 19}));
    EXPECT_EQ(request.payload, image);
    EXPECT_EQ(request.size, headerSize + 19) << "the bytes after it are the next message's";

    const Reply notAnImage{.id = 9, .status = Reply::Status::notAnImage, .recognition = {}, .error = u"not an image"_qs};
    for (const Reply &reply : {readReply(), errorReply(), notAnImage}) {
        const Frame frame = decodeFrame(encodeReply(reply), Kind::reply);
        ASSERT_EQ(frame.state, State::complete) << frame.error.toStdString();
        // The id travels in the header and not in the payload, so it has to be passed in for the
        // decoded reply to equal the one sent.
        const Result<Reply> decoded = decodeReply(frame.header.id, frame.payload);
        ASSERT_TRUE(decoded.ok()) << decoded.error().text.toStdString();
        EXPECT_EQ(decoded.value(), reply);
    }
}

TEST(ImageReadingProtocol, framesCutShortWaitForMoreAndBadHeadersAreRefused)
{
    const QByteArray request = encodeRequest(3, QByteArray(100, 'x'));
    // Header only, with no payload behind it: the refusal has to come from the announced length,
    // before anything is buffered. One byte less, as in the row for the largest request, is merely
    // incomplete.
    const QByteArray oversizedRequest = encodeHeader({Kind::request, 4, maxRequestBytes + 1});
    const QByteArray oversizedReply = encodeHeader({Kind::reply, 4, maxReplyBytes + 1});
    // The rows patch single bytes of a good request: offset 0 lies in the magic, 4 is the version
    // and 5 the kind. The length 0xffffffff would be -1 in a signed 32-bit number and so slip
    // under a limit compared that way.
    const struct {
        const char *name;
        QByteArray bytes;
        Kind expected;
        State state;
        const char *error;
    } cases[] = {
        {"empty", {}, Kind::request, State::incomplete, ""},
        {"header cut short", request.first(headerSize - 1), Kind::request, State::incomplete, ""},
        {"payload cut short", request.chopped(1), Kind::request, State::incomplete, ""},
        {"largest request allowed, header only", encodeHeader({Kind::request, 4, maxRequestBytes}), Kind::request,
         State::incomplete, ""},
        {"request over the limit", oversizedRequest, Kind::request, State::invalid, "over the limit"},
        {"reply over the limit", oversizedReply, Kind::reply, State::invalid, "over the limit"},
        {"length with the top bit set", encodeHeader({Kind::reply, 4, 0xffffffffu}), Kind::reply, State::invalid,
         "over the limit"},
        {"wrong magic", withByte(request, 0, 'X'), Kind::request, State::invalid, "not a message header"},
        {"text instead of a message", "HTTP/1.1 200 OK\r\n\r\n", Kind::reply, State::invalid, "not a message header"},
        {"newer version", withByte(request, 4, 2), Kind::request, State::invalid, "version 2"},
        {"reply where a request belongs", encodeReply(readReply()), Kind::request, State::invalid, "kind 2"},
        {"unknown kind", withByte(request, 5, 9), Kind::request, State::invalid, "kind 9"},
    };
    for (const auto &row : cases) {
        const Frame frame = decodeFrame(row.bytes, row.expected);
        EXPECT_EQ(frame.state, row.state) << row.name;
        // Every text contains the empty string, so for the incomplete rows the state alone
        // decides.
        EXPECT_TRUE(frame.error.contains(QLatin1StringView(row.error))) << row.name << ": " << frame.error.toStdString();
    }
}

TEST(ImageReadingProtocol, garbledReplyPayloadsAreErrors)
{
    // Without its header this is a payload as the encoder writes it, the base for the rows that
    // cut it or add to it.
    const QByteArray good = encodeReply(readReply()).sliced(headerSize);
    // Built by hand as a status byte, a count, each string as length and bytes, then a second
    // count. The zero status is written QByteArray(1, '\0') because a "\0" literal would be added
    // as an empty string. The count 0x40000000 announces over a billion lines with four bytes
    // left, which must be refused before memory is set aside for them. In "\xc3\x28" the first
    // byte opens a two-byte character that the second does not continue.
    const struct {
        const char *name;
        QByteArray payload;
        const char *error;
    } cases[] = {
        {"no payload", {}, "empty"},
        {"unknown status", "\x05" + u32(0) + u32(0), "unknown status 5"},
        {"cut inside a string", good.chopped(3), "cut short"},
        {"bytes left over", good + "!", "left over"},
        {"a line count past the payload", QByteArray(1, '\0') + u32(0x40000000) + u32(0), "cut short"},
        {"a string length past the payload", QByteArray(1, '\0') + u32(1) + u32(1000) + "abc", "cut short"},
        {"text that is not UTF-8", QByteArray(1, '\0') + u32(1) + u32(2) + "\xc3\x28" + u32(0), "UTF-8"},
        {"an error with two messages", QByteArray(1, '\2') + u32(2) + u32(1) + "a" + u32(1) + "b", "exactly one"},
    };
    for (const auto &row : cases) {
        // The header states the true size of the garbled payload, so the frame itself is complete
        // and the error has to come from decodeReply.
        const Frame frame = decodeFrame(replyWithPayload(row.payload), Kind::reply);
        ASSERT_EQ(frame.state, State::complete) << row.name;
        const Result<Reply> reply = decodeReply(frame.header.id, frame.payload);
        ASSERT_FALSE(reply.ok()) << row.name;
        EXPECT_TRUE(reply.error().text.contains(QLatin1StringView(row.error)))
            << row.name << ": " << reply.error().text.toStdString();
    }
}
