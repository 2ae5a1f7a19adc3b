// Shift with Return in the island: the paste in the other form (plain text, or formatted
// when plain text is the usual), over a real store in a temporary folder, and the row's
// tooltip telling of it.
#include "island/IslandKeys.h"
#include "island/IslandModel.h"
#include "island/IslandRow.h"
#include "core/Defaults.h"
#include "core/Prefs.h"

#include "../store/StoreFixture.h"

namespace {

class IslandPasteFormTest : public StoreFixture {};

} // namespace

// Guards against: Shift+Return taken for a plain Return (no way to paste the other form from
// the keyboard), or modifiers other than Shift turning the form around.
TEST_F(IslandPasteFormTest, shiftReturnPastesTheSelectedClipInTheOtherForm)
{
    addText(u"older"_qs);
    addText(u"newest"_qs);
    const struct {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool withOtherForm;
        QString done;
    } cases[] = {
        {"return pastes", Qt::Key_Return, Qt::NoModifier, true, u"paste older"_qs},
        {"shift+return pastes the other form", Qt::Key_Return, Qt::ShiftModifier, true, u"other form older"_qs},
        {"shift+enter on the keypad too", Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier, true,
         u"other form older"_qs},
        {"ctrl+shift+return is no other form", Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier, true,
         u"paste older"_qs},
        {"without the handler shift+return pastes", Qt::Key_Return, Qt::ShiftModifier, false, u"paste older"_qs},
    };
    for (const auto &c : cases) {
        IslandModel model(store());
        model.setSelection(1);
        QStringList done;
        IslandKeys::Handlers handlers;
        handlers.paste = [&](const Clip &clip) { done.append(u"paste " + *clip.text); };
        if (c.withOtherForm)
            handlers.pasteOtherForm = [&](const Clip &clip) { done.append(u"other form " + *clip.text); };
        EXPECT_TRUE(IslandKeys::handle(model, c.key, c.modifiers, handlers)) << c.name;
        EXPECT_EQ(done, QStringList{c.done}) << c.name;
    }
}

// Guards against: a row's tooltip that leaves Shift out, or tells the form the setting
// already gives (Shift pastes with formatting once plain text is the usual).
TEST_F(IslandPasteFormTest, theRowsTooltipSaysWhatShiftPastesWithTheSetting)
{
    const IslandRow::Geometry row = IslandRow::geometry(QRect(0, 0, 600, IslandRow::height));
    const QPointF onText = row.content.center();
    const struct {
        const char *name;
        bool alwaysPlain;
        QString line;
    } cases[] = {
        {"formatted as usual", false, u"Shift+Return or Shift+click: paste as plain text"_qs},
        {"plain text as usual", true, u"Shift+Return or Shift+click: paste with formatting"_qs},
    };
    for (const auto &c : cases) {
        Prefs::setValue(PrefKey::pasteAsPlainText, c.alwaysPlain);
        const QStringList lines = IslandRow::toolTip(textClip(u"words"_qs), row, onText).split(u'\n');
        EXPECT_TRUE(lines.contains(c.line)) << c.name << ": " << lines.join(u" | ").toStdString();
    }
    Defaults::shared().remove(PrefKey::pasteAsPlainText);
}
