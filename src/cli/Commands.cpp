/*
 * Holds the lists of verbs, app flags and exit statuses and turns them into the help that the
 * command line prints. Each list is built once, on first use, and then stays in memory, so find()
 * can hand out pointers into the table. The texts are stored in English and marked for the
 * translation tools. overview() and help() translate them while they build their output, so a
 * translator has to be installed before either is called; a reader of the plain fields gets
 * English.
 */
#include "Commands.h"

#include <QCoreApplication>

namespace Commands {

namespace {

// The table keeps the English texts, which the man page and the completions are made from;
// they are translated where the command line shows them.
QString english(const char *text)
{
    return QString::fromUtf8(text);
}

// The context "Commands" has to match the one in the QT_TRANSLATE_NOOP marks, or the lookup
// misses. A miss is no error: Qt returns the source text, so the entry shows in English. The key
// is the whole string, so the argument has to be exactly one marked literal.
QString translated(const QString &text)
{
    return QCoreApplication::translate("Commands", text.toUtf8().constData());
}

// Paragraphs are translated one by one: a command's details join its own text and shared ones.
QString translatedParagraphs(const QString &text)
{
    // For `list` this separates its own sentence from listShape; glued together they would match
    // no translation. A marked literal must not hold a blank line itself, or its halves would be
    // looked up separately and stay English.
    QStringList paragraphs = text.split(u"\n\n"_qs);
    for (QString &paragraph : paragraphs)
        paragraph = translated(paragraph);
    return paragraphs.join(u"\n\n");
}

const Option jsonOption{u"--json"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "print one JSON array of objects instead of lines"))};

const Option limitOption{u"--limit"_qs, u"N"_qs, english(QT_TRANSLATE_NOOP("Commands", "list at most N clips (default 20)"))};

// The last paragraph in the details of the verbs that take REF. As a separate literal it needs
// only one translation for all of them.
const QString refText = english(QT_TRANSLATE_NOOP("Commands",
    "REF is a position in the listing of `snipwell list` (1 is the first clip) or a clip's id."));

QList<Command> table()
{
    const QString listShape = english(QT_TRANSLATE_NOOP("Commands",
        "Plain output is one line per clip: the position, the kind (text, image or files), the app it was copied "
        "from and the first line of the clip (at most 80 characters), separated by tabs. With --json it is one JSON "
        "array of objects with id, position, kind, text (the whole text; for an image or files what the Library "
        "shows), app, appId, createdAt and lastUsedAt (ISO 8601, UTC), pinned and title."));
    // Rows are filled by position, in the order of Command's fields. A row that stops early takes
    // the defaults, so a verb for the running app has to write an empty completes before its true:
    // `paste` ends in `{}, 1, 1, {}, true`, one argument exactly, sent to the app. `search` ends
    // in `1, -1`: at least one word and no upper bound. The row order is also that of the man page
    // and the completions.
    return {
        {u"list"_qs, u"[--limit N] [--json]"_qs, english(QT_TRANSLATE_NOOP("Commands", "list the clips in the island's order")),
         english(QT_TRANSLATE_NOOP("Commands", "Lists the clips as the island orders them: pinned clips first, then the most recently used.")) + u"\n\n" +
             listShape,
         {limitOption, jsonOption}, 0, 0},
        {u"search"_qs, u"WORDS... [--limit N] [--json]"_qs, english(QT_TRANSLATE_NOOP("Commands", "find clips by the words in them")),
         english(QT_TRANSLATE_NOOP("Commands", "Searches the history the way the island's search field does: every word must start a word of the clip, "
         "its title, its app or the text read in its image.")) + u"\n\n" +
             listShape,
         {limitOption, jsonOption}, 1, -1},
        {u"get"_qs, u"REF [--output FILE]"_qs, english(QT_TRANSLATE_NOOP("Commands", "print a clip")),
         english(QT_TRANSLATE_NOOP("Commands", "Prints a text clip's text exactly as it was copied (no newline is added), a files clip's paths one per "
         "line, and an image clip's PNG when standard output is not a terminal. With --output the clip is written "
         "to FILE instead.")) + u"\n\n" +
             refText,
         {{u"--output"_qs, u"FILE"_qs, english(QT_TRANSLATE_NOOP("Commands", "write the clip to FILE"))}}, 1, 1},
        {u"add"_qs, u"[TEXT] [--type MIME]"_qs, english(QT_TRANSLATE_NOOP("Commands", "add a clip")),
         english(QT_TRANSLATE_NOOP("Commands", "Adds TEXT to the history, or standard input when TEXT is not given, and prints the clip's id. With --type "
         "and an image type (image/png, image/jpeg and the others Snipwell reads) the image on standard input is "
         "added. Adding what the history already holds moves that clip to the top, as a copy does. Text over "
         "10 MiB is refused.")),
         {{u"--type"_qs, u"MIME"_qs, english(QT_TRANSLATE_NOOP("Commands", "what standard input holds (default text/plain)"))}}, 0, 1},
        {u"copy"_qs, u"REF"_qs, english(QT_TRANSLATE_NOOP("Commands", "put a clip on the clipboard")),
         english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to put the clip on the clipboard, like Copy in the Library.")) + u"\n\n" + refText, {}, 1,
         1, {}, true},
        {u"paste"_qs, u"REF"_qs, english(QT_TRANSLATE_NOOP("Commands", "paste a clip into the app in front")),
         english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to paste the clip into the app you are in, like a pick in the Library.")) + u"\n\n" +
             refText,
         {}, 1, 1, {}, true},
        {u"pin"_qs, u"REF"_qs, english(QT_TRANSLATE_NOOP("Commands", "pin a clip")),
         english(QT_TRANSLATE_NOOP("Commands", "Pins the clip: it is listed first and never removed to keep the history short.")) + u"\n\n" + refText, {}, 1, 1},
        {u"unpin"_qs, u"REF"_qs, english(QT_TRANSLATE_NOOP("Commands", "unpin a clip")), english(QT_TRANSLATE_NOOP("Commands", "Takes the pin off the clip.")) + u"\n\n" + refText, {}, 1, 1},
        {u"remove"_qs, u"REF..."_qs, english(QT_TRANSLATE_NOOP("Commands", "remove clips")),
         english(QT_TRANSLATE_NOOP("Commands", "Removes the clips from the history. Positions all refer to the listing before the first removal.")) + u"\n\n" +
             refText,
         {}, 1, -1},
        {u"export"_qs, u"FILE"_qs, english(QT_TRANSLATE_NOOP("Commands", "write the whole history to a file")),
         english(QT_TRANSLATE_NOOP("Commands", "Writes every clip with every stored field, rich text and images included, to FILE (- for standard "
         "output) as JSON Lines: a first line {\"format\": \"snipwell-export\", \"version\": 1, ...}, then one "
         "object per clip with images in base64.")),
         {}, 1, 1, u"file"_qs},
        {u"import"_qs, u"FILE"_qs, english(QT_TRANSLATE_NOOP("Commands", "merge an export into the history")),
         english(QT_TRANSLATE_NOOP("Commands", "Reads an export from FILE (- for standard input) and adds the clips the history does not hold yet. A clip "
         "whose content is already there is not added again; it keeps the later dates and the pin of either. Lines "
         "that are not readable, or longer than 64 MiB, are skipped and counted. It ends with a line saying how "
         "many clips were imported and skipped.")),
         {}, 1, 1, u"file"_qs},
        {u"island"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "open or close the island")),
         english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to open the island, or to close it when it is open. Bind it to a key in your "
         "desktop's or compositor's keyboard settings.")),
         {}, 0, 0, {}, true},
        {u"quick-paste"_qs, u"N"_qs, english(QT_TRANSLATE_NOOP("Commands", "paste one of your five latest copies")),
         english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to paste your N-th latest copy (N from 1 to 5), as its quick paste shortcut "
         "does.")),
         {}, 1, 1, {}, true},
        {u"paste-next"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "paste the next clip of the paste queue")),
         english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to paste the next queued clip.")), {}, 0, 0, {}, true},
        {u"library"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "open the Library")), english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to open its Library window.")), {}, 0,
         0, {}, true},
        {u"settings"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "open the settings")), english(QT_TRANSLATE_NOOP("Commands", "Asks the running Snipwell to open its settings window.")), {},
         0, 0, {}, true},
        {u"help"_qs, u"[COMMAND]"_qs, english(QT_TRANSLATE_NOOP("Commands", "explain a command")),
         english(QT_TRANSLATE_NOOP("Commands", "Prints what the command does and takes; without one, the list of commands.")), {}, 0, 1, u"command"_qs},
    };
}

// `--limit N` has 9 characters and is padded to 16; with the two spaces before and the one after,
// its help starts at the 20th character, as it does for the 13 of `--output FILE`. leftJustified()
// does not cut, so a longer option only pushes its own help to the right.
QString optionLine(const Option &option)
{
    const QString left = option.argument.isEmpty() ? option.name : option.name + u' ' + option.argument;
    return u"  " + left.leftJustified(16) + u' ' + translated(option.help) + u'\n';
}

} // namespace

QString Command::usage() const
{
    QString line = u"snipwell " + name;
    // The space comes with the arguments, so a verb without them gives `snipwell island` and no
    // trailing blank.
    if (!arguments.isEmpty())
        line += u' ' + arguments;
    return line;
}

const QList<Command> &all()
{
    // Built by the first call, even when several threads make it at once. table() reads the
    // constants above, which are themselves set up at program start, so a global in another source
    // file must not call all() from its initialiser: it might run before they are ready.
    static const QList<Command> commands = table();
    return commands;
}

// Compares the whole name, case included: `List`, `lis` and an empty string all give null. The
// pointer leads into the list of all(), so the caller does not own it and it stays valid while the
// program runs.
const Command *find(const QString &name)
{
    for (const Command &command : all()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// The completion scripts in Manual spell these flags out themselves, so a new flag reaches
// `--help` and the man page from here but has to be added there by hand.
const QList<Option> &appFlags()
{
    static const QList<Option> flags{
        {u"--library"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "open the Library (in the running Snipwell, else after starting)"))},
        {u"--settings"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "open the settings (in the running Snipwell, else after starting)"))},
        {u"--mcp"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "serve the Model Context Protocol on standard input and output"))},
        {u"--version"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "print the version"))},
        {u"--help"_qs, {}, english(QT_TRANSLATE_NOOP("Commands", "print this text"))},
    };
    return flags;
}

const QList<std::pair<int, QString>> &exitStatuses()
{
    // noInstance has to stay last: overview() runs the entries together as one sentence and puts
    // the full stop after that code.
    static const QList<std::pair<int, QString>> statuses{
        {done, english(QT_TRANSLATE_NOOP("Commands", "done"))},
        {refused, english(QT_TRANSLATE_NOOP("Commands", "not found or refused (standard error says why)"))},
        {usageError, english(QT_TRANSLATE_NOOP("Commands", "the command was not used as its usage line says"))},
        {noInstance, english(QT_TRANSLATE_NOOP("Commands", "the command needs the running Snipwell and none runs"))},
    };
    return statuses;
}

QString overview()
{
    // The whole block is one translation key. Changing anything in it, even a line break, loses
    // its translation until the translation files follow.
    QString text = QCoreApplication::translate("Commands",
                                               "Usage: snipwell [--library | --settings]\n"
                                               "       snipwell --mcp\n"
                                               "       snipwell COMMAND [ARGUMENTS]\n"
                                               "\n"
                                               "A clipboard history that lives in the tray. Started without a command it runs in the tray (or\n"
                                               "opens the Library of the Snipwell already running).\n"
                                               "\n"
                                               "Commands:\n");
    // The longest verb, `quick-paste`, has 11 characters, so a column of 12 lines all summaries
    // up. A name of more than 12 would push its own summary out of line.
    for (const Command &command : all())
        text += u"  " + command.name.leftJustified(12) + u' ' + translated(command.summary) + u'\n';
    text += u'\n' + QCoreApplication::translate("Commands", "Options:") + u'\n';
    for (const Option &flag : appFlags())
        text += optionLine(flag);
    text += u'\n' + QCoreApplication::translate("Commands", "`snipwell help COMMAND` explains a command. Exit status:");
    // Each entry brings its own leading space and stays on the line begun above: ` 0 done;`, then
    // ` 1 ` with its meaning, and so on.
    for (const auto &[code, meaning] : exitStatuses())
        text += u' ' + QString::number(code) + u' ' + translated(meaning) + (code == noInstance ? u"."_qs : u";"_qs);
    return text + u'\n';
}

QString help(const Command &command)
{
    // Only the frame around %1 is translated; the usage line goes in as it is. The details end
    // with a single newline, so the options put a blank line before their heading, and a verb
    // without options, such as `pin`, ends right after its details.
    QString text = QCoreApplication::translate("Commands", "Usage: %1").arg(command.usage()) + u"\n\n" +
                   translatedParagraphs(command.details) + u'\n';
    if (!command.options.isEmpty()) {
        text += u'\n' + QCoreApplication::translate("Commands", "Options:") + u'\n';
        for (const Option &option : command.options)
            text += optionLine(option);
    }
    return text;
}

} // namespace Commands
