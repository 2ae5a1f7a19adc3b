/*
 * Finds the keysym name of a portable key code and writes a whole combination as a portal trigger.
 * name() searches a table of US positions, then, for letters and digits, lets the current keyboard
 * layout replace the name. portalTrigger() puts the modifiers in front of that name. Nothing is
 * kept between calls, so after a layout change callers have to ask again.
 */
#include "KeySymNames.h"

#include "platform/KeyboardLayout.h"
#include "platform/Services.h"

namespace {

struct Named {
    int keyCode;
    const char *name;
};

// Keys by position, as a US layout names them.
constexpr Named positions[] = {
    {0, "a"},           {1, "s"},          {2, "d"},      {3, "f"},         {4, "h"},          {5, "g"},
    {6, "z"},           {7, "x"},          {8, "c"},      {9, "v"},         {11, "b"},         {12, "q"},
    {13, "w"},          {14, "e"},         {15, "r"},     {16, "y"},        {17, "t"},         {18, "1"},
    {19, "2"},          {20, "3"},         {21, "4"},     {22, "6"},        {23, "5"},         {24, "equal"},
    {25, "9"},          {26, "7"},         {27, "minus"}, {28, "8"},        {29, "0"},         {30, "bracketright"},
    {31, "o"},          {32, "u"},         {33, "bracketleft"}, {34, "i"},  {35, "p"},         {36, "Return"},
    {37, "l"},          {38, "j"},         {39, "apostrophe"}, {40, "k"},   {41, "semicolon"}, {42, "backslash"},
    {43, "comma"},      {44, "slash"},     {45, "n"},     {46, "m"},        {47, "period"},    {48, "Tab"},
    {49, "space"},      {50, "grave"},     {51, "BackSpace"}, {53, "Escape"}, {96, "F5"},      {97, "F6"},
    {98, "F7"},         {99, "F3"},        {100, "F8"},   {101, "F9"},      {103, "F11"},      {109, "F10"},
    {111, "F12"},       {115, "Home"},     {116, "Prior"}, {117, "Delete"}, {118, "F4"},       {119, "End"},
    {120, "F2"},        {121, "Next"},     {122, "F1"},   {123, "Left"},    {124, "Right"},    {125, "Down"},
    {126, "Up"},
};

// Takes exactly one ASCII letter or digit. isLetterOrNumber() is also true for letters such as
// "é", whose keysym name is not the character itself, so the 0x80 bound keeps them out; names such
// as "comma" or "F5" fail on their length.
bool isLetterOrDigit(const QString &text)
{
    return text.size() == 1 && text[0].isLetterOrNumber() && text[0].unicode() < 0x80;
}

} // namespace

namespace KeySymNames {

std::optional<QString> name(int keyCode)
{
    for (const Named &key : positions) {
        if (key.keyCode != keyCode)
            continue;
        const QString byPosition = QString::fromLatin1(key.name);
        // Only a letter or digit position can type another letter on another layout.
        if (isLetterOrDigit(byPosition)) {
            if (const platform::KeyboardLayout *layout = platform::services().keyboardLayout) {
                const QString typed = layout->characterForKeyCode(quint32(keyCode));
                // Key code 12 is "q" in the table; where the layout types "a" there, the name
                // becomes "a". If it types anything but an ASCII letter or digit, the US name
                // stays. Lower case matters, since "V" and "v" are different keysyms.
                if (isLetterOrDigit(typed))
                    return typed.toLower();
            }
        }
        return byPosition;
    }
    return std::nullopt;
}

QString portalTrigger(const KeyCombo &combo)
{
    const std::optional<QString> key = name(combo.keyCode);
    // Modifiers without a key make no usable trigger, so the whole text stays empty.
    if (!key)
        return {};
    // The modifiers come in a fixed order whatever was pressed first: 0x1300 with key code 9 gives
    // "CTRL+SHIFT+LOGO+v" where that key types v.
    QString trigger;
    if (combo.modifiers & KeyCombo::command)
        trigger += u"CTRL+";
    if (combo.modifiers & KeyCombo::option)
        trigger += u"ALT+";
    if (combo.modifiers & KeyCombo::shift)
        trigger += u"SHIFT+";
    if (combo.modifiers & KeyCombo::control)
        trigger += u"LOGO+";
    return trigger + *key;
}

} // namespace KeySymNames
