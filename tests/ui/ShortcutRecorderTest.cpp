// The shortcut recorder with synthesized key presses on Qt's offscreen platform: what it
// accepts, what it refuses and why, Esc, and that no key reaches another control meanwhile.
// The fake keyboard layout takes a key event's native scan code as the portable key code.
#include "ui/ShortcutRecorder.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Each code does double duty: the fixture gives it a character in the fake layout and press()
// sends it as the scan code, so both sides must use the same value. The Backspace code is given no
// character.
constexpr quint32 keyK = 40, keyV = 9, keyBackspace = 51;
// Qt's Meta modifier is the Super key here; a recorded combination holds this pair as
// KeyCombo::command | KeyCombo::control.
constexpr Qt::KeyboardModifiers ctrlSuper = Qt::ControlModifier | Qt::MetaModifier;

// Puts a line edit beside the recorder and keeps the focus in the line edit, so every key a test
// sends is addressed to another control and the recorder has to take it from there.
class ShortcutRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stored shortcuts would change which combinations count as taken; the refusals of
        // Ctrl+Super+V and Ctrl+Super+1 below rest on the defaults.
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue,
                                   PrefKey::quickPasteModifiers})
            Defaults::shared().remove(key);
        platform::Services services;
        services.keyboardLayout = &m_layout;
        platform::install(services);
        m_layout.setCharacter(keyK, u"k"_qs);
        m_layout.setCharacter(keyV, u"v"_qs);
        m_layout.setCharacter(18, u"1"_qs);
        // The layout, field and recorder are children of m_window, which deletes them; the raw
        // pointers only refer to them.
        auto *column = new QVBoxLayout(&m_window);
        m_field = new QLineEdit(&m_window);
        m_recorder = new ShortcutRecorder(&m_window);
        column->addWidget(m_field);
        column->addWidget(m_recorder);
        m_window.show();
        m_field->setFocus();
    }

    // Runs before the fixture's members are destroyed, so the installed services stop pointing at
    // m_layout while it still exists.
    void TearDown() override { platform::install({}); }

    // A key press as X delivers it, with the key's scan code, to the focused field.
    void press(int qtKey, Qt::KeyboardModifiers modifiers, quint32 keyCode, const QString &text = {})
    {
        // Built by hand because QTest's key functions carry no native scan code, and the fake
        // layout needs one to tell which key was pressed.
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, keyCode, 0, 0, text);
        QCoreApplication::sendEvent(m_field, &event);
    }

    // Declared before m_window so that it is destroyed after the window and the recorder inside
    // it.
    platform::FakeKeyboardLayout m_layout;
    QWidget m_window;
    QLineEdit *m_field = nullptr;
    ShortcutRecorder *m_recorder = nullptr;
};

} // namespace

// Guards against: a combination accepted against the rules (a shortcut apps need, or one
// the program already grabs), or a refusal without its reason.
TEST_F(ShortcutRecorderTest, refusesWhatTheRulesForbidAndSaysWhy)
{
    // An empty note stands for the whole accepted outcome: "free with super" must end the
    // recording, signal once and hold a combination, while "shift alone" must keep recording,
    // signal nothing and hold none.
    const struct {
        const char *name;
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        quint32 keyCode;
        QString note; // empty: accepted
    } cases[] = {
        {"no modifier", Qt::Key_K, Qt::NoModifier, keyK, u"Use Ctrl, Alt or Super"_qs},
        {"shift alone", Qt::Key_K, Qt::ShiftModifier, keyK, u"Use Ctrl, Alt or Super"_qs},
        {"ctrl alone is the apps' own", Qt::Key_K, Qt::ControlModifier, keyK, u"Hold Super, or Ctrl and Alt together"_qs},
        {"alt alone", Qt::Key_K, Qt::AltModifier, keyK, u"Hold Super, or Ctrl and Alt together"_qs},
        {"the island's shortcut", Qt::Key_V, ctrlSuper, keyV, u"Snipwell already uses Ctrl+Super+V"_qs},
        {"quick paste's digit 1", Qt::Key_1, ctrlSuper, 18, u"Snipwell already uses Ctrl+Super+1"_qs},
        {"free with super", Qt::Key_K, ctrlSuper, keyK, QString()},
        {"free with ctrl and alt", Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, keyK, QString()},
    };
    for (const auto &c : cases) {
        // Clears what an earlier accepted case left, or has_value() below would be true for a
        // refusal too.
        m_recorder->setCombo(std::nullopt);
        QSignalSpy edited(m_recorder, &ShortcutRecorder::comboEdited);
        m_recorder->button()->click();
        ASSERT_TRUE(m_recorder->isRecording()) << c.name;
        EXPECT_EQ(m_recorder->button()->text(), u"Press a shortcut...") << c.name;
        press(c.qtKey, c.modifiers, c.keyCode);
        EXPECT_EQ(m_recorder->note(), c.note) << c.name;
        EXPECT_EQ(m_recorder->isRecording(), !c.note.isEmpty()) << c.name << ": a refusal keeps recording";
        EXPECT_EQ(edited.count(), c.note.isEmpty() ? 1 : 0) << c.name;
        EXPECT_EQ(m_recorder->combo().has_value(), c.note.isEmpty()) << c.name << ": a refusal stores nothing";
        // A refused case is still recording here, and the next one has to start from a recorder at
        // rest.
        m_recorder->setRecording(false);
    }
    // Rests on the order of the cases: the last one is accepted, and ending the recording leaves
    // its combination on the button.
    EXPECT_EQ(m_recorder->button()->text(), u"Ctrl+Alt+K");
}

// Guards against: a conflict check that is asked but not obeyed.
TEST_F(ShortcutRecorderTest, aGivenConflictCheckReplacesTheProgramsOwnList)
{
    QList<KeyCombo> asked;
    // A returned text refuses the combination and becomes the note; nullopt accepts it.
    m_recorder->setConflictCheck([&](const KeyCombo &combo) -> std::optional<QString> {
        asked.append(combo);
        return combo.keyCode == int(keyK) ? std::optional(u"Used by a clip"_qs) : std::nullopt;
    });
    m_recorder->setRecording(true);
    press(Qt::Key_K, ctrlSuper, keyK);
    EXPECT_EQ(m_recorder->note(), u"Used by a clip");
    // Needs no new setRecording(true), since the refusal just before left the recorder listening.
    // The default list refuses this same combination in the test above.
    press(Qt::Key_V, ctrlSuper, keyV);
    EXPECT_FALSE(m_recorder->isRecording()) << "the island's own combination is for the check to refuse";
    EXPECT_EQ(m_recorder->combo(), (KeyCombo{int(keyV), KeyCombo::command | KeyCombo::control}));
    // One question for each press, the refused and the accepted.
    EXPECT_EQ(asked.size(), 2);
}

// Guards against: Esc stored as a shortcut or clearing one, Backspace clearing without a
// word, modifier presses ending the recording, keys leaking into other controls.
TEST_F(ShortcutRecorderTest, escGivesUpAndNoKeyReachesAnotherControlWhileRecording)
{
    m_recorder->setClearable(true);
    m_recorder->setCombo(KeyCombo{int(keyK), KeyCombo::command | KeyCombo::control});
    // isVisibleTo() asks whether the button would show if the window did, so the answer doesn't
    // depend on the window being on screen.
    EXPECT_TRUE(m_recorder->clearButton()->isVisibleTo(&m_window));
    QSignalSpy edited(m_recorder, &ShortcutRecorder::comboEdited);

    m_recorder->setRecording(true);
    EXPECT_FALSE(m_recorder->clearButton()->isVisibleTo(&m_window)) << "no Clear while recording";
    press(Qt::Key_Control, Qt::ControlModifier, 59);
    press(Qt::Key_Meta, ctrlSuper, 55);
    EXPECT_TRUE(m_recorder->isRecording()) << "modifiers on their way to a combination";
    EXPECT_TRUE(m_recorder->note().isEmpty());
    QTest::keyClicks(m_field, u"ab"_qs);
    EXPECT_EQ(m_field->text(), QString()) << "keys are the recorder's while it records";
    // Backspace goes in twice, first without a scan code and then with one; neither may clear the
    // combination or end the recording.
    QTest::keyClick(m_field, Qt::Key_Backspace);
    press(Qt::Key_Backspace, Qt::NoModifier, keyBackspace);
    EXPECT_EQ(m_recorder->note(), u"Use Ctrl, Alt or Super");
    EXPECT_TRUE(m_recorder->isRecording());

    // Esc has no modifier either, yet it ends the recording instead of being refused, and the note
    // from the earlier refusal stays.
    QTest::keyClick(m_field, Qt::Key_Escape);
    EXPECT_FALSE(m_recorder->isRecording());
    EXPECT_EQ(m_recorder->note(), u"Use Ctrl, Alt or Super") << "Esc keeps the note";
    EXPECT_EQ(m_recorder->button()->text(), u"Ctrl+Super+K") << "and the combination";
    EXPECT_EQ(edited.count(), 0);
    QTest::keyClicks(m_field, u"ab"_qs);
    // Exactly "ab" also shows that the letters typed during the recording were dropped, not held
    // back and delivered later.
    EXPECT_EQ(m_field->text(), u"ab") << "keys reach controls again";

    m_recorder->clearButton()->click();
    // The spy has listened since before the recording, so this one signal is the Clear button's
    // alone.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().first().value<std::optional<KeyCombo>>(), std::nullopt);
    EXPECT_EQ(m_recorder->button()->text(), u"Record Shortcut");

    m_recorder->setRecording(true);
    m_window.hide();
    EXPECT_FALSE(m_recorder->isRecording()) << "leaving the screen ends the recording";
}
