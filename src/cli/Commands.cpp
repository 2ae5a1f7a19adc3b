#include "Commands.h"

namespace Commands {

namespace {

const Option jsonOption{u"--json"_qs, {}, u"print one JSON array of objects instead of lines"_qs};

Option limitOption(int byDefault)
{
    return {u"--limit"_qs, u"N"_qs, u"list at most N clips (default " + QString::number(byDefault) + u')'};
}

const QString refText = QStringLiteral(
    "REF is a position in the listing of `snipwell list` (1 is the first clip) or a clip's id.");

QList<Command> table()
{
    const QString listShape = QStringLiteral(
        "Plain output is one line per clip: the position, the kind (text, image or files), the app it was copied "
        "from and the first line of the clip (at most 80 characters), separated by tabs. With --json it is one JSON "
        "array of objects with id, position, kind, text (the whole text; for an image or files what the Library "
        "shows), app, appId, createdAt and lastUsedAt (ISO 8601, UTC), pinned and title.");
    return {
        {u"list"_qs, u"[--limit N] [--json]"_qs, u"list the clips in the island's order"_qs,
         u"Lists the clips as the island orders them: pinned clips first, then the most recently used.\n\n" +
             listShape,
         {limitOption(20), jsonOption}, 0, 0},
        {u"search"_qs, u"WORDS... [--limit N] [--json]"_qs, u"find clips by the words in them"_qs,
         u"Searches the history the way the island's search field does: every word must start a word of the clip, "
         u"its title, its app or the text read in its image.\n\n" +
             listShape,
         {limitOption(20), jsonOption}, 1, -1},
        {u"get"_qs, u"REF [--output FILE]"_qs, u"print a clip"_qs,
         u"Prints a text clip's text exactly as it was copied (no newline is added), a files clip's paths one per "
         u"line, and an image clip's PNG when standard output is not a terminal. With --output the clip is written "
         u"to FILE instead.\n\n" +
             refText,
         {{u"--output"_qs, u"FILE"_qs, u"write the clip to FILE"_qs}}, 1, 1},
        {u"add"_qs, u"[TEXT] [--type MIME]"_qs, u"add a clip"_qs,
         u"Adds TEXT to the history, or standard input when TEXT is not given, and prints the clip's id. With --type "
         u"and an image type (image/png, image/jpeg and the others Snipwell reads) the image on standard input is "
         u"added. Adding what the history already holds moves that clip to the top, as a copy does. Text over "
         u"10 MiB is refused."_qs,
         {{u"--type"_qs, u"MIME"_qs, u"what standard input holds (default text/plain)"_qs}}, 0, 1},
        {u"copy"_qs, u"REF"_qs, u"put a clip on the clipboard"_qs,
         u"Asks the running Snipwell to put the clip on the clipboard, like Copy in the Library.\n\n" + refText, {}, 1,
         1, {}, true},
        {u"paste"_qs, u"REF"_qs, u"paste a clip into the app in front"_qs,
         u"Asks the running Snipwell to paste the clip into the app you are in, like a pick in the Library.\n\n" +
             refText,
         {}, 1, 1, {}, true},
        {u"pin"_qs, u"REF"_qs, u"pin a clip"_qs,
         u"Pins the clip: it is listed first and never removed to keep the history short.\n\n" + refText, {}, 1, 1},
        {u"unpin"_qs, u"REF"_qs, u"unpin a clip"_qs, u"Takes the pin off the clip.\n\n" + refText, {}, 1, 1},
        {u"remove"_qs, u"REF..."_qs, u"remove clips"_qs,
         u"Removes the clips from the history. Positions all refer to the listing before the first removal.\n\n" +
             refText,
         {}, 1, -1},
        {u"export"_qs, u"FILE"_qs, u"write the whole history to a file"_qs,
         u"Writes every clip with every stored field, rich text and images included, to FILE (- for standard "
         u"output) as JSON Lines: a first line {\"format\": \"snipwell-export\", \"version\": 1, ...}, then one "
         u"object per clip with images in base64."_qs,
         {}, 1, 1, u"file"_qs},
        {u"import"_qs, u"FILE"_qs, u"merge an export into the history"_qs,
         u"Reads an export from FILE (- for standard input) and adds the clips the history does not hold yet. A clip "
         u"whose content is already there is not added again; it keeps the later dates and the pin of either. Lines "
         u"that are not readable, or longer than 64 MiB, are skipped and counted. It ends with a line saying how "
         u"many clips were imported and skipped."_qs,
         {}, 1, 1, u"file"_qs},
        {u"island"_qs, {}, u"open or close the island"_qs,
         u"Asks the running Snipwell to open the island, or to close it when it is open. Bind it to a key in your "
         u"desktop's or compositor's keyboard settings."_qs,
         {}, 0, 0, {}, true},
        {u"quick-paste"_qs, u"N"_qs, u"paste one of your five latest copies"_qs,
         u"Asks the running Snipwell to paste your N-th latest copy (N from 1 to 5), as its quick paste shortcut "
         u"does."_qs,
         {}, 1, 1, {}, true},
        {u"paste-next"_qs, {}, u"paste the next clip of the paste queue"_qs,
         u"Asks the running Snipwell to paste the next queued clip."_qs, {}, 0, 0, {}, true},
        {u"library"_qs, {}, u"open the Library"_qs, u"Asks the running Snipwell to open its Library window."_qs, {}, 0,
         0, {}, true},
        {u"settings"_qs, {}, u"open the settings"_qs, u"Asks the running Snipwell to open its settings window."_qs, {},
         0, 0, {}, true},
        {u"help"_qs, u"[COMMAND]"_qs, u"explain a command"_qs,
         u"Prints what the command does and takes; without one, the list of commands."_qs, {}, 0, 1, u"command"_qs},
    };
}

QString optionLine(const Option &option)
{
    const QString left = option.argument.isEmpty() ? option.name : option.name + u' ' + option.argument;
    return u"  " + left.leftJustified(16) + u' ' + option.help + u'\n';
}

} // namespace

QString Command::usage() const
{
    QString line = u"snipwell " + name;
    if (!arguments.isEmpty())
        line += u' ' + arguments;
    return line;
}

const QList<Command> &all()
{
    static const QList<Command> commands = table();
    return commands;
}

const Command *find(const QString &name)
{
    for (const Command &command : all()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

const QList<Option> &appFlags()
{
    static const QList<Option> flags{
        {u"--library"_qs, {}, u"open the Library (in the running Snipwell, else after starting)"_qs},
        {u"--settings"_qs, {}, u"open the settings (in the running Snipwell, else after starting)"_qs},
        {u"--mcp"_qs, {}, u"serve the Model Context Protocol on standard input and output"_qs},
        {u"--version"_qs, {}, u"print the version"_qs},
        {u"--help"_qs, {}, u"print this text"_qs},
    };
    return flags;
}

const QList<std::pair<int, QString>> &exitStatuses()
{
    static const QList<std::pair<int, QString>> statuses{
        {done, u"done"_qs},
        {refused, u"not found or refused (standard error says why)"_qs},
        {usageError, u"the command was not used as its usage line says"_qs},
        {noInstance, u"the command needs the running Snipwell and none runs"_qs},
    };
    return statuses;
}

QString overview()
{
    QString text = u"Usage: snipwell [--library | --settings]\n"
                   u"       snipwell --mcp\n"
                   u"       snipwell COMMAND [ARGUMENTS]\n"
                   u"\n"
                   u"A clipboard history that lives in the tray. Started without a command it runs in the tray (or\n"
                   u"opens the Library of the Snipwell already running).\n"
                   u"\n"
                   u"Commands:\n"_qs;
    for (const Command &command : all())
        text += u"  " + command.name.leftJustified(12) + u' ' + command.summary + u'\n';
    text += u"\nOptions:\n"_qs;
    for (const Option &flag : appFlags())
        text += optionLine(flag);
    text += u"\n`snipwell help COMMAND` explains a command. Exit status:"_qs;
    for (const auto &[code, meaning] : exitStatuses())
        text += u' ' + QString::number(code) + u' ' + meaning + (code == noInstance ? u"."_qs : u";"_qs);
    return text + u'\n';
}

QString help(const Command &command)
{
    QString text = u"Usage: " + command.usage() + u"\n\n" + command.details + u'\n';
    if (!command.options.isEmpty()) {
        text += u"\nOptions:\n"_qs;
        for (const Option &option : command.options)
            text += optionLine(option);
    }
    return text;
}

} // namespace Commands
