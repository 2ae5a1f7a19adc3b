/*
 * Checks how key combinations are parsed, stored, named and built from key events, and which ones
 * clash with one another. Combinations pair a key code with a modifier mask. Names go through the
 * installed keyboard layout, while the conflict checks also read shortcut preferences, so those
 * tests share a fixture that sets up both. The storage and modifier-rule tables need neither and
 * run as plain tests.
 */
#include "core/Defaults.h"
#include "paste/GlobalShortcut.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include <gtest/gtest.h>

namespace {

// In stored text the masks are plain sums: ctrl is 256, shift 512, alt 2048 and super 4096, so
// 4352 is Ctrl+Super, 2304 is Ctrl+Alt and 6144 is Super+Alt.
constexpr int ctrl = KeyCombo::command; // Ctrl on Linux
constexpr int super = KeyCombo::control; // Super on Linux
constexpr int alt = KeyCombo::option;
constexpr int shift = KeyCombo::shift;

// A US layout for the keys the tests name, and clean shortcut preferences.
class KeyComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Key codes don't follow digit order: 5 is code 23 and 6 is code 22, so counting up from
        // 18 would give the wrong key for the fifth quick paste.
        for (const auto &[code, character] : std::initializer_list<std::pair<quint32, const char *>>{
                 {9, "v"}, {37, "l"}, {45, "n"}, {40, "k"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {23, "5"}, {22, "6"}})
            m_layout.setCharacter(code, QString::fromLatin1(character));
        platform::Services services;
        services.keyboardLayout = &m_layout;
        platform::install(services);
        // Preferences outlive a test, and several tests write them. Removing the keys first makes
        // each test start from the default combinations that the conflict messages below rely on.
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue,
                                   PrefKey::quickPasteModifiers})
            Defaults::shared().remove(key);
    }

    // The installed service points at a member of this fixture, so it is withdrawn before that
    // member is destroyed.
    void TearDown() override { platform::install({}); }

    platform::FakeKeyboardLayout m_layout;
};

} // namespace

TEST(KeyComboStorage, parsing)
{
    // Text holds the modifiers first, KeyCombo the key first. Pieces that are not numbers are
    // dropped and exactly two numbers must remain: "x:4352:9" still parses, but in "4352: 9" the
    // piece with the space is lost and one number is too few.
    const struct {
        const char *name;
        const char *text;
        std::optional<KeyCombo> combo;
    } cases[] = {
        {"modifiers_then_key", "4352:9", KeyCombo{9, 4352}},
        {"empty_piece_dropped", "4352::9", KeyCombo{9, 4352}},
        {"unconvertible_piece_skipped", "x:4352:9", KeyCombo{9, 4352}},
        {"signs_allowed", "+256:-3", KeyCombo{-3, 256}},
        {"one_number", "9", std::nullopt},
        {"three_numbers", "4352:9:1", std::nullopt},
        {"empty", "", std::nullopt},
        {"spaces_are_not_digits", "4352: 9", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyCombo::fromStorage(QString::fromLatin1(c.text)), c.combo) << c.name;
    EXPECT_EQ((KeyCombo{9, 4352}).storage(), u"4352:9");
}

TEST_F(KeyComboTest, namesReadLikeLinuxShortcuts)
{
    EXPECT_EQ((KeyCombo{9, super | ctrl}).plainName(), u"Ctrl+Super+V");
    EXPECT_EQ((KeyCombo{9, super | ctrl}).display(), u"Ctrl+Super+V");
    // Names list modifiers as Ctrl, Alt, Shift, Super, whatever order the mask was built in.
    EXPECT_EQ((KeyCombo{96, super | alt | shift | ctrl}).display(), u"Ctrl+Alt+Shift+Super+F5");
    EXPECT_EQ((KeyCombo{36, super}).display(), u"Super+Return") << "the fixed table comes before the layout";
    EXPECT_EQ((KeyCombo{123, alt | ctrl}).display(), u"Ctrl+Alt+←");
    EXPECT_EQ(KeyCombo::keyName(99999), u"?");
    platform::install({});
    EXPECT_EQ(KeyCombo::keyName(9), u"?") << "no layout: no name";
}

TEST_F(KeyComboTest, quickPasteUsesTheDigitsOneToFive)
{
    const QList<KeyCombo> combos = KeyCombo::quickPasteCombos(QuickPasteModifiers::controlCommand);
    ASSERT_EQ(combos.size(), 5);
    EXPECT_EQ(combos[4], (KeyCombo{23, super | ctrl}));
    EXPECT_EQ(combos[4].display(), u"Ctrl+Super+5");
    EXPECT_EQ(QuickPaste::mask(QuickPasteModifiers::optionCommand), alt | ctrl);
    // The label of a quick-paste choice has its own order, Super before Alt, unlike display().
    EXPECT_EQ(QuickPaste::label(QuickPasteModifiers::controlOption), u"Super+Alt");

    Prefs::setShortcut(PrefKey::shortcutIsland, u"6144:40"_qs);
    Prefs::setValue(PrefKey::quickPasteModifiers, u"someday"_qs);
    const QList<KeyCombo> reserved = KeyCombo::reserved();
    // Three app-wide shortcuts come first, then the five quick-paste digits, so index 3 is digit
    // 1.
    ASSERT_EQ(reserved.size(), 8);
    EXPECT_EQ(reserved[0], (KeyCombo{40, 6144}));
    EXPECT_EQ(reserved[1], GlobalShortcuts::defaultCombo(GlobalShortcut::library));
    EXPECT_EQ(reserved[3], (KeyCombo{18, super | ctrl})) << "an unknown quick-paste choice reads as Ctrl+Super";
}

TEST_F(KeyComboTest, keyEventsNeedCtrlAltOrSuper)
{
    EXPECT_EQ(KeyCombo::fromEvent(40, Qt::ShiftModifier), std::nullopt);
    EXPECT_EQ(KeyCombo::fromEvent(40, Qt::NoModifier), std::nullopt);
    // Turning an event into a combination is looser than the modifier rule: Ctrl+Shift+K is
    // returned here, yet followsModifierRule() rejects it.
    const std::optional<KeyCombo> shiftCtrl = KeyCombo::fromEvent(40, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_TRUE(shiftCtrl);
    EXPECT_EQ(shiftCtrl->modifiers, shift | ctrl);
    EXPECT_FALSE(shiftCtrl->followsModifierRule());
    // The keypad flag is dropped and does not end up in the mask.
    EXPECT_EQ(KeyCombo::fromEvent(9, Qt::MetaModifier | Qt::KeypadModifier), (KeyCombo{9, super}));
}

TEST(KeyComboRule, superOrCtrlWithAlt)
{
    // Super is enough by itself; without it, Ctrl and Alt must both be held. Shift never changes
    // the outcome.
    const struct {
        const char *name;
        int modifiers;
        bool allowed;
    } cases[] = {
        {"super", super, true},          {"super_shift", super | shift, true},
        {"ctrl_alt", ctrl | alt, true},  {"ctrl_alt_shift", ctrl | alt | shift, true},
        {"super_alt", super | alt, true}, {"ctrl", ctrl, false},
        {"alt", alt, false},             {"alt_shift", alt | shift, false},
        {"ctrl_shift", ctrl | shift, false}, {"shift", shift, false},
        {"none", 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ((KeyCombo{40, c.modifiers}).followsModifierRule(), c.allowed) << c.name;
}

TEST_F(KeyComboTest, conflictsForAnAppWideShortcut)
{
    const auto check = [](GlobalShortcut shortcut, KeyCombo candidate, QuickPasteModifiers quick,
                          const QList<KeyCombo> &clips = {}) {
        return GlobalShortcuts::conflict(shortcut, candidate, clips, quick);
    };
    const QuickPasteModifiers usual = QuickPasteModifiers::controlCommand;
    EXPECT_EQ(check(GlobalShortcut::island, {40, ctrl}, usual), GlobalShortcuts::modifierRuleMessage);
    EXPECT_EQ(GlobalShortcuts::modifierRuleMessage, u"Hold Super, or Ctrl and Alt together");
    EXPECT_EQ(check(GlobalShortcut::library, {9, super | ctrl}, usual), u"Ctrl+Super+V is already \"Open the island\"");
    EXPECT_EQ(check(GlobalShortcut::island, {37, super | ctrl}, usual), u"Ctrl+Super+L is already \"Open the Library\"");
    EXPECT_EQ(check(GlobalShortcut::queue, {18, super | ctrl}, usual), u"Ctrl+Super+1 is already used for quick paste");
    // With this choice the digits sit on Ctrl+Alt, which frees Ctrl+Super+1.
    EXPECT_EQ(check(GlobalShortcut::queue, {18, super | ctrl}, QuickPasteModifiers::optionCommand), std::nullopt);
    EXPECT_EQ(check(GlobalShortcut::queue, {40, super}, usual, {{40, super}}), u"Super+K is already a clip's shortcut");
    EXPECT_EQ(check(GlobalShortcut::island, {9, super | ctrl}, usual), std::nullopt)
        << "a shortcut's own combination is no conflict";

    // First hit wins: another shortcut's combination that is also a clip's reports the shortcut.
    Prefs::setShortcut(PrefKey::shortcutLibrary, u"4096:40"_qs);
    EXPECT_EQ(check(GlobalShortcut::island, {40, super}, usual, {{40, super}}), u"Super+K is already \"Open the Library\"");
}

TEST_F(KeyComboTest, conflictsForAQuickPasteChoice)
{
    // Code 20 is digit 3, so the clip's combination equals the third of the five that this choice
    // would take.
    EXPECT_EQ(GlobalShortcuts::conflict(QuickPasteModifiers::controlOption, {{20, super | alt}}),
              u"Alt+Super+3 is already a clip's shortcut");
    EXPECT_EQ(GlobalShortcuts::conflict(QuickPasteModifiers::controlOption, {}), std::nullopt);

    Prefs::setShortcut(PrefKey::shortcutQueue, u"2304:19"_qs); // Ctrl+Alt+2
    EXPECT_EQ(GlobalShortcuts::conflict(QuickPasteModifiers::optionCommand, {{18, alt | ctrl}}),
              u"Ctrl+Alt+1 is already a clip's shortcut") << "digit 1 is reported before digit 2";
    EXPECT_EQ(GlobalShortcuts::conflict(QuickPasteModifiers::optionCommand, {}),
              u"Ctrl+Alt+2 is already \"Paste next in queue\"");

    // No number can be read from this text, so the stored value is passed over and the default
    // applies.
    Prefs::setShortcut(PrefKey::shortcutQueue, u"not a combo"_qs);
    EXPECT_EQ(GlobalShortcuts::current(GlobalShortcut::queue), GlobalShortcuts::defaultCombo(GlobalShortcut::queue));
}
