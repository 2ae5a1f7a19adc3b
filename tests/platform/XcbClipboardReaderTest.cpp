// Reading other programs' clipboard content on a private Xvfb: xclip as a well-behaved
// owner, and an owner that never answers or answers in drips.
#include "TestEnvironment.h"
#include "platform/linux/XcbClipboardReader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// The misbehaving owner, running until the object goes.
class HostileOwner {
public:
    explicit HostileOwner(const QString &mode)
    {
        m_process.start(QStringLiteral(HOSTILE_OWNER_BIN), {mode});
        m_owns = m_process.waitForReadyRead(10000) && m_process.readLine().trimmed() == "owner";
    }
    ~HostileOwner()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool owns() const { return m_owns; }

private:
    QProcess m_process;
    bool m_owns = false;
};

// xclip returns before its background copy owns the clipboard: waits until the type is there.
bool offered(XcbClipboardReader &reader, const QString &type)
{
    return waitUntil([&] {
        const Result<QStringList> types = reader.types();
        return types && types.value().contains(type);
    });
}

} // namespace

TEST(XcbClipboardReader, readsWhatOtherProgramsOffer)
{
    XcbClipboardReader reader;
    copyWithXclip("copied elsewhere ✓");
    ASSERT_TRUE(offered(reader, u"text/plain"_qs));
    const Result<QStringList> types = reader.types();
    ASSERT_TRUE(types.ok()) << types.error().text.toStdString();
    EXPECT_TRUE(types.value().contains(u"text/plain")) << types.value().join(u' ').toStdString();
    EXPECT_FALSE(types.value().contains(u"TARGETS"));
    EXPECT_EQ(types.value().count(u"text/plain"_qs), 1) << "X's text encodings are one type";
    const Result<QByteArray> text = reader.data(u"text/plain"_qs, 1024);
    ASSERT_TRUE(text.ok()) << text.error().text.toStdString();
    EXPECT_EQ(text.value(), "copied elsewhere ✓");

    const QByteArray png = testPng(12, 8);
    copyWithXclip(png, u"image/png"_qs);
    ASSERT_TRUE(offered(reader, u"image/png"_qs));
    EXPECT_EQ(reader.types().value(), QStringList{u"image/png"_qs});
    const Result<QByteArray> image = reader.data(u"image/png"_qs, 1024 * 1024);
    ASSERT_TRUE(image.ok()) << image.error().text.toStdString();
    EXPECT_EQ(image.value(), png);
}

// Guards against: a whole copy held in memory however large it is, and a large copy that
// is not read whole (X sends it in chunks).
TEST(XcbClipboardReader, largeCopiesAreReadUpToTheLimitAndRefusedBeyondIt)
{
    constexpr qsizetype limit = 10 * 1024 * 1024;
    XcbClipboardReader reader;
    const QByteArray underLimit(limit - 1024, 'u');
    copyWithXclip(underLimit);
    ASSERT_TRUE(offered(reader, u"text/plain"_qs));
    const Result<QByteArray> whole = reader.data(u"text/plain"_qs, limit);
    ASSERT_TRUE(whole.ok()) << whole.error().text.toStdString();
    EXPECT_EQ(whole.value().size(), underLimit.size());
    EXPECT_EQ(whole.value(), underLimit);

    copyWithXclip(QByteArray(limit + 1024, 'o'), u"text/x-large"_qs);
    ASSERT_TRUE(offered(reader, u"text/x-large"_qs));
    QElapsedTimer elapsed;
    elapsed.start();
    const Result<QByteArray> refused = reader.data(u"text/x-large"_qs, limit);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, platform::ClipboardReader::tooLarge);
    EXPECT_LT(elapsed.elapsed(), 3000);
}

// Guards against: a read that waits as long as the owner likes (Qt waits 5 s per type).
TEST(XcbClipboardReader, ownersThatDoNotAnswerCostAtMostTheTimeLimit)
{
    const struct {
        const char *mode;
        bool typesAnswered;
        qint64 maxMs;
    } cases[] = {
        {"mute", false, XcbClipboardReader::answerTimeoutMs + 1000},
        {"silent", true, XcbClipboardReader::answerTimeoutMs + 1000},
        {"drip", true, XcbClipboardReader::transferTimeoutMs + 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        HostileOwner owner(QString::fromLatin1(c.mode));
        ASSERT_TRUE(owner.owns());
        XcbClipboardReader reader;
        QElapsedTimer elapsed;
        elapsed.start();
        const Result<QStringList> types = reader.types();
        ASSERT_EQ(types.ok(), c.typesAnswered);
        const Result<QByteArray> text =
            types.ok() ? reader.data(u"text/plain"_qs, 1024 * 1024) : Result<QByteArray>(types.error());
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().code, platform::ClipboardReader::noAnswer) << text.error().text.toStdString();
        EXPECT_TRUE(text.error().text.startsWith(u"the clipboard owner did not answer within ")) << text.error().text.toStdString();
        EXPECT_LT(elapsed.elapsed(), c.maxMs);
    }
}

// Guards against: a refused huge copy whose chunked transfer is left open, so that a later
// read's property work asks the old owner for its next piece, and later copies are lost or
// read back as pieces of the refused text.
TEST(XcbClipboardReader, copiesAfterARefusedHugeCopyAreReadIntact)
{
    constexpr qsizetype limit = 10 * 1024 * 1024;
    XcbClipboardReader reader;
    copyWithXclip(QByteArray(200 * 1024 * 1024, 'h'));
    ASSERT_TRUE(offered(reader, u"text/plain"_qs));
    const Result<QByteArray> refused = reader.data(u"text/plain"_qs, limit);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, platform::ClipboardReader::tooLarge);

    QByteArray previous = "h";
    QStringList faults;
    for (int i = 0; i < 30; ++i) {
        const QByteArray text = "copy number " + QByteArray::number(i) + " after the refused one";
        copyWithXclip(text);
        // xclip owns the clipboard a moment after it returns: until then the previous copy
        // (or a refusal of the huge one) is a fair answer; anything else is a fault.
        bool read = false;
        waitUntil([&] {
            const Result<QByteArray> data = reader.data(u"text/plain"_qs, limit);
            if (data && data.value() == text)
                return read = true;
            if (data && data.value() != previous)
                faults << u"copy "_qs + QString::number(i) + u" read as " + QString::number(data.value().size()) +
                              u" bytes starting " + QString::fromUtf8(data.value().left(20));
            return false;
        }, 3000);
        if (!read)
            faults << u"copy "_qs + QString::number(i) + u" never read";
        previous = text;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// Guards against: a copy filed under whichever window had the focus (a script's copy under
// the window in front) when the window that owns the clipboard says which app it is.
TEST(XcbClipboardReader, theOwnersAppIsReadFromItsWindowOrItsClientLeader)
{
    const struct {
        const char *name;
        const char *ownerClass;
        const char *leaderClass;
        std::optional<QString> appId;
    } cases[] = {
        {"class_on_the_owner", "ScriptCopier", nullptr, u"ScriptCopier"_qs},
        {"class_on_the_client_leader", nullptr, "LeaderApp", u"LeaderApp"_qs},
        {"nothing_to_tell_by", nullptr, nullptr, std::nullopt},
    };
    XcbClipboardReader reader;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(connection));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const auto window = [&](const char *windowClass) {
            const xcb_window_t id = xcb_generate_id(connection);
            xcb_create_window(connection, 0, id, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, 0, nullptr);
            if (windowClass) {
                const QByteArray value = QByteArray("instance") + '\0' + windowClass + '\0';
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                    std::uint32_t(value.size()), value.constData());
            }
            return id;
        };
        const xcb_window_t owner = window(c.ownerClass);
        const xcb_window_t leader = window(c.leaderClass);
        const auto internAtom = [&](const QByteArray &name) {
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection,
                                      xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.constData()),
                                      nullptr),
                &std::free);
            return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        };
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, owner, internAtom("WM_CLIENT_LEADER"), XCB_ATOM_WINDOW,
                            32, 1, &leader);
        xcb_set_selection_owner(connection, owner, internAtom("CLIPBOARD"), XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

        const std::optional<platform::RunningApp> app = reader.ownerApp();
        EXPECT_EQ(app ? std::optional(app->appId) : std::nullopt, c.appId);
        xcb_disconnect(connection);
    }
}
