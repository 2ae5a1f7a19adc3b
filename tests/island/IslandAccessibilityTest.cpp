// The island as keyboard and screen-reader users meet it on Qt's offscreen platform: every
// shown control named, each row read out, what a search found said in the search field, and
// Tab reaching the buttons in the order they stand; its colours following the desktop's
// switches between light and dark.
#include "NoIslandActions.h"
#include "island/IslandModel.h"
#include "island/IslandView.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "ui/Style.h"

#include "../store/StoreFixture.h"
#include "../ui/WindowAccess.h"
#include "TestEnvironment.h"

#include <QLabel>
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
    IslandActions m_actions = noIslandActions();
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

namespace {

// The contrast, against the background, of the pixel that stands out most from it in the
// widget drawn over that background: text and symbols in the palette's colours reach
// the 4.5 the style makes them; ones left in the other variant's colours stay far below.
double strongestContrast(QWidget *widget, const QColor &background)
{
    QImage drawn(widget->size(), QImage::Format_RGB32);
    drawn.fill(background);
    widget->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    double strongest = 1;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            strongest = std::max(strongest, Style::contrast(QColor(drawn.pixel(x, y)), background));
    }
    return strongest;
}

QPalette paletteOf(const QColor &window, const QColor &text, const QColor &highlight)
{
    QPalette palette = QApplication::palette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, highlight);
    return palette;
}

} // namespace

// Guards against: an island that keeps the colours of the variant it was made in when the
// desktop switches between light and dark while it exists: dark text on a dark panel.
TEST_F(IslandAccessibilityTest, theIslandTakesTheNewColoursWhenTheDesktopSwitchesBetweenLightAndDark)
{
    const QPalette saved = QApplication::palette();
    const QPalette light = paletteOf(QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x29), QColor(0x3d, 0xae, 0xe9));
    const QPalette dark = paletteOf(QColor(0x2a, 0x2e, 0x32), QColor(0xfc, 0xfc, 0xfc), QColor(0x3d, 0xae, 0xe9));
    QApplication::setPalette(light);
    Clip pinned = textClip(u"meeting notes"_qs);
    pinned.pinned = true;
    add(pinned);
    addText(u"hello"_qs);
    IslandModel model(store());
    IslandView view(model, m_actions);
    model.setKeyboard(true);
    model.setQueued(2);
    model.setRemoved(u"old words"_qs);
    view.resize(600, view.contentHeight());
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    // What the user reads: the search field's placeholder, the hint, the queue and undo
    // lines with their buttons and symbols, the Library button and the rows.
    QList<QWidget *> parts{view.searchField(), view.list()};
    for (QWidget *widget : view.findChildren<QWidget *>()) {
        if ((qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget)) && widget->isVisibleTo(&view))
            parts.append(widget);
    }
    ASSERT_GE(parts.size(), 9);
    const std::pair<const char *, QPalette> switches[] = {{"dark", dark}, {"light", light}, {"dark again", dark}};
    for (const auto &[name, palette] : switches) {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
        for (QWidget *part : parts)
            EXPECT_GE(strongestContrast(part, palette.color(QPalette::Window)), 4.0)
                << name << ": " << WindowAccess::nameOf(part).toStdString() << " '"
                << (qobject_cast<QLabel *>(part) ? qobject_cast<QLabel *>(part)->text().toStdString() : "") << "'";
    }
    QApplication::setPalette(saved);
}
