#pragma once

#include <QString>

// The number of user-perceived characters (grapheme clusters) in the text: "é" written as
// e + combining accent counts once, a flag emoji counts once.
qsizetype graphemeCount(const QString &text);
