/*
 * Decides between formatted and plain paste, and strips the rich forms from a copy.
 */
#include "PasteForm.h"

#include "core/Prefs.h"

namespace PasteForm {

bool plainText(bool otherForm)
{
    // With both true the two cancel out and the formatting stays.
    return Prefs::pasteAsPlainText() != otherForm;
}

Clip forPaste(const Clip &clip, bool plainText)
{
    if (!plainText || clip.kind != Clip::Kind::text)
        return clip;
    Clip plain = clip;
    plain.rtf.reset();
    plain.html.reset();
    return plain;
}

} // namespace PasteForm
