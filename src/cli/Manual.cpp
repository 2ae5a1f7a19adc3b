/*
 * Builds the man page and the bash and zsh completion scripts as strings from the command table,
 * so a verb or option added there appears in all three. Each public function walks the table
 * afresh and keeps no state, so they can be called in any order. The texts are used untranslated,
 * in English. What differs is the escaping: roff() for the page, quoted() for zsh, and none for
 * bash, which takes only names from the table.
 */
#include "Manual.h"

#include "Commands.h"

namespace Manual {

namespace {

// Text as roff shows it: backslashes and hyphens escaped, no line starting a request.
QString roff(const QString &text)
{
    QString escaped = text;
    // Backslashes go first, because the next step adds its own: the other way round `-` would
    // become `\-` and then `\e-`. As it is, `a\b-c` gives `a\eb\-c`.
    escaped.replace(u'\\', u"\\e"_qs);
    escaped.replace(u'-', u"\\-"_qs);
    QStringList lines = escaped.split(u'\n');
    for (QString &line : lines) {
        // `\&` prints nothing but keeps the dot or quote from being first on the line. It is added
        // after the escaping, so its own backslash stays intact.
        if (line.startsWith(u'.') || line.startsWith(u'\''))
            line.prepend(u"\\&"_qs);
    }
    return lines.join(u'\n');
}

QString paragraphs(const QString &text)
{
    // .IP is put in after the escaping, since roff() would turn its leading dot into text. It
    // keeps the new paragraph at the indent of the .TP item it belongs to.
    return roff(text).replace(u"\n\n"_qs, u"\n.IP\n"_qs);
}

QString optionItem(const Commands::Option &option)
{
    // .TP takes the next line as the item's label, so the name and its argument have to share one
    // line: `\fB\-\-limit\fR \fIN\fR`.
    QString left = u"\\fB" + roff(option.name) + u"\\fR";
    if (!option.argument.isEmpty())
        left += u" \\fI" + option.argument + u"\\fR";
    return u".TP\n" + left + u'\n' + roff(option.help) + u'\n';
}

QStringList optionNames(const Commands::Command &command)
{
    // Starts with `--help`, so a verb without options, such as `pin`, still has something to
    // complete.
    QStringList names{u"--help"_qs};
    for (const Commands::Option &option : command.options)
        names.append(option.name);
    return names;
}

QStringList commandNames()
{
    QStringList names;
    for (const Commands::Command &command : Commands::all())
        names.append(command.name);
    return names;
}

} // namespace

QString manPage(const QString &version)
{
    // The fixed parts are roff already, with their hyphens escaped by hand; passing them through
    // roff() would print the markup as text.
    QString page = u".TH SNIPWELL 1 \"\" \"snipwell " + version + u"\" \"User Commands\"\n"
                   u".SH NAME\n"
                   u"snipwell \\- clipboard history that lives in the tray\n"
                   u".SH SYNOPSIS\n"
                   u".B snipwell\n"
                   u"[\\fB\\-\\-library\\fR | \\fB\\-\\-settings\\fR]\n"
                   u".br\n"
                   u".B snipwell \\-\\-mcp\n"
                   u".br\n"
                   u".B snipwell\n"
                   u"\\fICOMMAND\\fR [\\fIARGUMENTS\\fR]\n"
                   u".SH DESCRIPTION\n"
                   u"Snipwell keeps what you copy (text with its rich text, images, files) and new screenshots in a "
                   u"local history and gives it back through a panel, a Library window, a paste queue and global "
                   u"shortcuts. Started without a command it runs in the tray; started again, it opens the Library "
                   u"of the one already running.\n"
                   u".PP\n"
                   u"The commands that read or change the history work whether or not Snipwell runs, and without a "
                   u"display. The commands that need the clipboard or the keyboard ask the running Snipwell over the "
                   u"session bus.\n"
                   u".SH OPTIONS\n"_qs;
    for (const Commands::Option &flag : Commands::appFlags())
        page += optionItem(flag);
    page += u".SH COMMANDS\n"_qs;
    for (const Commands::Command &command : Commands::all()) {
        page += u".TP\n\\fBsnipwell " + roff(command.name) + u"\\fR " + roff(command.arguments) + u'\n' +
                paragraphs(command.details) + u'\n';
        if (!command.options.isEmpty()) {
            // Indents the options under their verb. The .RE below has to undo it, or the verbs
            // that follow would be set deeper and deeper.
            page += u".RS\n"_qs;
            for (const Commands::Option &option : command.options)
                page += optionItem(option);
            page += u".RE\n"_qs;
        }
    }
    page += u".SH EXIT STATUS\n"_qs;
    for (const auto &[code, meaning] : Commands::exitStatuses())
        page += u".TP\n.B " + QString::number(code) + u'\n' + roff(meaning) + u'\n';
    page += u".SH FILES\n"
            u".TP\n.I ~/.local/share/Snipwell/\n"
            u"the history (snipwell.sqlite) and its images; \\fBSNIPWELL_DATA_DIR\\fR names another folder\n"
            u".TP\n.I ~/.config/Snipwell/Snipwell.json\n"
            u"the preferences\n"
            u".TP\n.I ~/.local/state/Snipwell/Snipwell.log\n"
            u"the log\n"_qs;
    return page;
}

QString bashCompletion()
{
    // The order of the checks matters. Word 1 gets verbs and flags; then the previous word is
    // looked at, so that a value after `--output`, `--limit` or `--type` is not answered with
    // option names; only then does the verb's own branch run. Names go in unescaped, also as case
    // patterns, so they must hold no spaces or shell characters.
    QString script = u"# bash completion for snipwell\n"
                     u"_snipwell()\n"
                     u"{\n"
                     u"    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                     u"    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
                     u"        COMPREPLY=($(compgen -W \"" +
                     (commandNames() + QStringList{u"--library"_qs, u"--settings"_qs, u"--mcp"_qs, u"--version"_qs,
                                                   u"--help"_qs})
                         .join(u' ') +
                     u"\" -- \"$cur\"))\n"
                     u"        return\n"
                     u"    fi\n"
                     u"    case $prev in\n"
                     u"        --output) COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n"
                     u"        --limit|--type) return ;;\n"
                     u"    esac\n"
                     u"    case ${COMP_WORDS[1]} in\n"_qs;
    for (const Commands::Command &command : Commands::all()) {
        script += u"        " + command.name + u") COMPREPLY=($(compgen -W \"" + optionNames(command).join(u' ') +
                  u"\" -- \"$cur\"))";
        // Paths are offered only while the word does not start with `-`, so `export --h` completes
        // to `--help` alone.
        if (command.completes == u"file")
            script += u"\n            [[ $cur != -* ]] && COMPREPLY+=($(compgen -f -- \"$cur\"))"_qs;
        else if (command.completes == u"command")
            script += u"\n            COMPREPLY+=($(compgen -W \"" + commandNames().join(u' ') + u"\" -- \"$cur\"))";
        script += u" ;;\n"_qs;
    }
    script += u"    esac\n"
              u"}\n"
              u"complete -o filenames -F _snipwell snipwell\n"_qs;
    return script;
}

QString zshCompletion()
{
    // For text inside single quotes: `'` closes the string, adds an escaped quote and opens it
    // again, and `:` gets a backslash because a bare one separates fields. `clip's id: x` becomes
    // `clip'\''s id\: x`.
    const auto quoted = [](QString text) { return text.replace(u'\'', u"'\\''"_qs).replace(u':', u"\\:"_qs); };
    QString script = u"#compdef snipwell\n"
                     u"# zsh completion for snipwell\n"
                     u"local -a commands\n"
                     u"commands=(\n"_qs;
    for (const Commands::Command &command : Commands::all())
        script += u"    '" + command.name + u':' + quoted(command.summary) + u"'\n";
    // CURRENT and words have to move together: for `snipwell list --l`, CURRENT goes from 3 to 2
    // while words becomes `list --l`, so it still points at the word being typed.
    script += u")\n"
              u"if (( CURRENT == 2 )); then\n"
              u"    _describe -t commands 'snipwell command' commands\n"
              u"    _arguments '--library[open the Library]' '--settings[open the settings]' "
              u"'--mcp[serve the Model Context Protocol]' '--version[print the version]' '--help[print the help]'\n"
              u"    return\n"
              u"fi\n"
              // From here on the command's own arguments are completed: it is word 1.
              u"(( CURRENT-- ))\n"
              u"shift words\n"
              u"case $words[1] in\n"_qs;
    for (const Commands::Command &command : Commands::all()) {
        QStringList specs{u"'--help[explain this command]'"_qs};
        for (const Commands::Option &option : command.options) {
            // Nothing for a switch, `:file:_files` for FILE, and `:n: ` for `--limit`, where the
            // lone space says that a value is due but none can be suggested.
            const QString value = option.argument.isEmpty()
                                      ? QString()
                                      : u':' + option.argument.toLower() + (option.argument == u"FILE" ? u":_files"_qs
                                                                                                          : u": "_qs);
            specs.append(u"'" + option.name + u'[' + quoted(option.help) + u']' + value + u'\'');
        }
        // `*` applies to every remaining argument, the `1` below only to the first, as `help`
        // takes a single verb.
        if (command.completes == u"file")
            specs.append(u"'*:file:_files'"_qs);
        else if (command.completes == u"command")
            specs.append(u"'1:command:(" + commandNames().join(u' ') + u")'");
        script += u"    " + command.name + u") _arguments -s " + specs.join(u' ') + u" ;;\n";
    }
    script += u"esac\n"_qs;
    return script;
}

} // namespace Manual
