// The fakes stand in for the desktop in every other room's tests, so they must behave like
// the real services on the points those tests rely on.
#include "platform/fake/FakeChangeNotifier.h"
#include "platform/fake/FakeHotKeyService.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeLanguageModel.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeUpdater.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/Services.h"

#include <gtest/gtest.h>

using namespace platform;

// Two writes on a new fake must leave the count at 1 and then 2, however many formats one write
// carries.
TEST(FakePasteboard, everyWriteRaisesTheChangeCountOnceAndReadsAreBounded)
{
    FakePasteboard pasteboard;
    pasteboard.copy({{QStringLiteral("text/uri-list"), "file:///tmp/a%20b\r\n"}});
    EXPECT_EQ(pasteboard.changeCount(), 1);

    pasteboard.writeText(QStringLiteral("hi"), QByteArray("{\\rtf1 hi}"), u"<i>hi</i>"_qs);
    EXPECT_EQ(pasteboard.changeCount(), 2);
    // The list is compared in order, so types() has to give the names sorted. The absence of
    // text/uri-list shows that a write replaces what was held before.
    EXPECT_EQ(pasteboard.types().value(), (QStringList{u"text/html"_qs, u"text/plain"_qs, u"text/rtf"_qs}));
    EXPECT_EQ(pasteboard.text(), u"hi"_qs);
    // The limit is inclusive: "hi" is two bytes, so a limit of 2 returns it and a limit of 1 gives
    // tooLarge, not a cut-off value.
    EXPECT_EQ(pasteboard.data(u"text/plain"_qs, 2).value(), "hi");
    EXPECT_EQ(pasteboard.data(u"text/plain"_qs, 1).error().code, ClipboardReader::tooLarge);
    EXPECT_EQ(pasteboard.data(u"image/png"_qs, 100).error().code, ClipboardReader::notOffered);

    pasteboard.setUnanswered(true);
    // Being unanswered wins over what is held: text/plain was readable a moment ago and now gives
    // noAnswer.
    EXPECT_EQ(pasteboard.types().error().code, ClipboardReader::noAnswer);
    EXPECT_EQ(pasteboard.data(u"text/plain"_qs, 100).error().code, ClipboardReader::noAnswer);

    pasteboard.writeFiles({QStringLiteral("/tmp/a b")});
    // The space must come out as %20 and the line must end in CRLF, the same bytes the first copy
    // was given by hand.
    EXPECT_EQ(pasteboard.content().value(u"text/uri-list"_qs), "file:///tmp/a%20b\r\n");
    EXPECT_EQ(pasteboard.text(), std::nullopt);
}

TEST(FakeHotKeyService, refusedGrabsReportAStatusAndOthersDeliverTheirId)
{
    FakeHotKeyService hotKeys;
    QList<int> pressed;
    hotKeys.setPressHandler([&](int id) { pressed << id; });
    // A refusal is for one pair of key code and modifiers, so 18 with the same modifiers (4352 is
    // 0x1100) is still granted below.
    hotKeys.refuse(9, 4352);
    HotKeyService::Handle handle = 0;
    EXPECT_EQ(hotKeys.registerHotKey(9, 4352, 1, handle), FakeHotKeyService::refusedStatus);
    EXPECT_EQ(hotKeys.registerHotKey(18, 4352, 11, handle), 0);
    EXPECT_FALSE(hotKeys.press(9, 4352));
    EXPECT_TRUE(hotKeys.press(18, 4352));
    // Both registrations share this variable; the one released here is the second, which
    // succeeded.
    hotKeys.unregisterHotKey(handle);
    EXPECT_FALSE(hotKeys.press(18, 4352));
    EXPECT_EQ(pressed, QList<int>{11});
}

TEST(Services, installedRecordIsWhatStaticsSee)
{
    FakePasteboard pasteboard;
    FakeKeyPoster poster;
    FakeChangeNotifier notifier;
    Services services;
    services.pasteboard = &pasteboard;
    services.keyPoster = &poster;
    // One fake fills two roles, key poster and permissions, so both pointers lead to the same
    // object.
    services.permissions = &poster;
    services.changeNotifier = &notifier;
    install(services);
    EXPECT_EQ(platform::services().pasteboard, &pasteboard);
    EXPECT_EQ(platform::services().permissions, &poster);
    EXPECT_EQ(platform::services().workspace, nullptr);
    // The record points at fakes on this test's stack, so it must be emptied before they are
    // destroyed, or later tests would reach dead objects.
    install({});
    EXPECT_EQ(platform::services().pasteboard, nullptr);

    // The remaining fakes only need to build here; their rooms' tests exercise them.
    FakeWorkspace workspace;
    FakeKeyboardLayout layout;
    FakeLanguageModel model;
    FakeLoginItem loginItem;
    FakeTextRecognizer recognizer;
    FakeUpdater updater;
    EXPECT_FALSE(recognizer.recognize("unknown").ok());
}
