#pragma once

#include <QString>

// Counting and cutting text in user-perceived characters (grapheme clusters): "é" written
// as e + combining accent is one character, so is a flag emoji.

qsizetype graphemeCount(const QString &text);

// The first `count` characters of the text (all of it when it has no more).
QString graphemePrefix(const QString &text, qsizetype count);
