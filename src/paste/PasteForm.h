#pragma once

#include "store/Clip.h"

// Whether a paste gives the app a text clip with its formatting (HTML, RTF) or as plain
// text only. "Always paste as plain text" chooses the usual form; Shift, held with Return or
// a click, asks for the other one.
namespace PasteForm {

// Whether this paste is plain text only: the setting, turned around when the other form
// was asked for.
bool plainText(bool otherForm);

// The clip as it is put on the clipboard for the paste: without its rich forms when plain
// (the stored clip keeps them); other clips as they are.
Clip forPaste(const Clip &clip, bool plainText);

} // namespace PasteForm
