// The island as keyboard and screen-reader users meet it on Qt's offscreen platform: every
// shown control named, each row read out, what a search found said in the search field, and
// Tab reaching the buttons in the order they stand.
#include "island/IslandModel.h"
#include "island/IslandView.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "../store/StoreFixture.h"
#include "../ui/WindowAccess.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>

namespace {

class IslandAccessibilityTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Defaults::shared().remove(PrefKey::shortcutLibrary);
        Defaults::shared().remove(PrefKey::shortcutQueue);
        platform::Services services;
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    void TearDown() override { platform::install({}); }

    platform::FakeKeyboardLayout m_layout;
    IslandActions m_actions{
        .paste = [](const Clip &) {},
        .copy = [](const Clip &) {},
        .togglePin = [](const Clip &) {},
        .remove = [](const Clip &) {},
        .enqueue = [](const Clip &) {},
        .clearQueue = [] {},
        .openLibrary = [] {},
        .sendToAgent = [](const Clip &, const VelvixLink::Agent &) {},
        .undoRemove = [] {},
        .pasteOtherForm = [](const Clip &) {},
    };
};

// The names of the list's rows, as a screen reader reads them.
QStringList rowNames(QListView *list)
{
    QStringList names;
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; table && i < table->childCount(); ++i) {
        QAccessibleInterface *child = table->child(i);
        if (child && (child->role() == QAccessible::Cell || child->role() == QAccessible::ListItem))
            names.append(child->text(QAccessible::Name));
    }
    return names;
}

} // namespace

// Guards against: an unnamed search field or Library button, a Clear that does not say what
// it clears, and rows a screen reader reads as their bare text.
TEST_F(IslandAccessibilityTest, everyShownControlHasANameAndRowsReadOut)
{
    Clip pinned = textClip(u"meeting notes"_qs, u"org.example.Editor"_qs);
    pinned.pinned = true;
    add(pinned);
    addText(u"hello"_qs);
    IslandModel model(store());
    IslandView view(model, m_actions);
    model.setQueued(2);
    model.setRemoved(u"old words"_qs);
    view.resize(600, view.contentHeight());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    EXPECT_EQ(WindowAccess::unnamedControls(&view), QStringList());
    const QStringList names = WindowAccess::controlNames(&view);
    for (const char *expected : {"Search clips", "Open the Library", "Clear the paste queue", "Undo the removal"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected << " in " << names.join(u" | ").toStdString();
    EXPECT_EQ(rowNames(view.list()),
              (QStringList{u"1, text, meeting notes, from Editor, pinned"_qs, u"2, text, hello, from Editor"_qs}));
}

// Guards against: a screen reader left silent while a search narrows the list and while
// Up/Down move the selection, since the rows never take the focus.
TEST_F(IslandAccessibilityTest, theSearchFieldSaysWhatASearchFoundAndWhichRowIsSelected)
{
    addText(u"alpha one"_qs);
    addText(u"alpha two"_qs);
    addText(u"beta"_qs);
    IslandModel model(store());
    IslandView view(model, m_actions);

    model.setQuery(u"alpha"_qs);
    EXPECT_EQ(view.searchField()->accessibleDescription(), u"2 clips match");
    model.moveSelection(+1);
    EXPECT_EQ(view.searchField()->accessibleDescription(), u"2, text, alpha one, from Editor");
    model.setQuery(u"zzz"_qs);
    EXPECT_EQ(view.searchField()->accessibleDescription(), u"No clips match");
}

// Guards against: buttons only a mouse reaches, and a Tab order that jumps about.
TEST_F(IslandAccessibilityTest, tabGoesFromTheSearchFieldThroughTheButtonsInTheirOrder)
{
    addText(u"hello"_qs);
    IslandModel model(store());
    IslandView view(model, m_actions);
    model.setQueued(1);
    model.setRemoved(u"old words"_qs);
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.searchField()->setFocus();

    QStringList order;
    for (QWidget *widget : WindowAccess::tabChain(&view))
        order.append(widget->accessibleName());
    EXPECT_EQ(order, (QStringList{u"Search clips"_qs, u"Open the Library"_qs, u"Clear the paste queue"_qs,
                                  u"Undo the removal"_qs}));
}

// Guards against: the hint, the queue line or the buttons cut off when the desktop's text is
// half as large again.
TEST_F(IslandAccessibilityTest, theIslandFitsItsTextAtHalfAgainTheFontSize)
{
    WindowAccess::ScaledFont large(1.5);
    addText(u"hello"_qs);
    IslandModel model(store());
    IslandView view(model, m_actions);
    model.setKeyboard(true);
    model.setQueued(2);
    model.setRemoved(u"old words"_qs);
    view.resize(600, view.contentHeight());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(WindowAccess::clippedTexts(&view), QStringList());
}
