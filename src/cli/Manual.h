#pragma once

#include <QString>

// The documents made at build time from the command table: the man page snipwell(1) and
// the bash and zsh completions. Made, never written by hand, so they cannot drift from
// what `snipwell help` says.
namespace Manual {

// roff source of snipwell(1).
QString manPage(const QString &version);

// A bash completion script (bash-completion's `complete -F` form).
QString bashCompletion();

// A zsh completion function (the file `_snipwell`).
QString zshCompletion();

} // namespace Manual
