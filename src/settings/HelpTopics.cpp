// The manual's text. Shortcut names come from the default combinations, so the pages read
// "Ctrl+Super+V" (or whatever the V key types on this keyboard layout) like the menus do.
#include "HelpContent.h"

#include "paste/GlobalShortcut.h"
#include "paste/KeyCombo.h"

#include <QCoreApplication>

namespace {

using B = HelpBlock;

// The texts are translated each time the pages are made, after the translators are in place.
struct Help {
    // Gives Help a static tr() that looks texts up under the context "Help". Translations are
    // keyed by that context and the source text, so after renaming the struct or rewording a text
    // the source language shows until the translation files are updated.
    Q_DECLARE_TR_FUNCTIONS(Help)
};

// The key names that the pages insert into their texts. The member initialisers do the work: each
// new Names asks GlobalShortcuts, QuickPaste and KeyCombo afresh. Fields are initialised in
// declaration order, and two of them read an earlier one. The pages copy the strings into their
// own texts, so nothing refers to a Names once the list is built.
struct Names {
    // Taken from the defaults, so a combination the user has changed leaves the manual as it was;
    // the island page says beside it that this is the default.
    QString island = GlobalShortcuts::defaultCombo(GlobalShortcut::island).plainName();
    // Goes into running text on the start, island and library pages and into the key table of the
    // shortcuts page, so the four agree without being edited together.
    QString library = GlobalShortcuts::defaultCombo(GlobalShortcut::library).plainName();
    QString queue = GlobalShortcuts::defaultCombo(GlobalShortcut::queue).plainName();
    // Has to stay above quickFirst and quickLast, whose initialisers read it; moved below them, it
    // would be read before it was constructed. Only its two ends reach the manual, as a range.
    QList<KeyCombo> quick = KeyCombo::quickPasteCombos(QuickPasteModifiers::controlCommand);
    // first() and last() need at least one entry. The range they form stands beside the fixed
    // words "five latest copies", so a different number of combinations calls for a change to that
    // text too.
    QString quickFirst = quick.first().plainName();
    QString quickLast = quick.last().plainName();
    // The held keys without a digit, for the sentence "Hold … and press a digit". Keep the
    // enumerator equal to the one used for the list above, or the key table and that paragraph
    // name different keys.
    QString quickHeld = QuickPaste::label(QuickPasteModifiers::controlCommand);
    // This and the three names below come from KeyCombo by number and not from Help::tr(), so
    // their wording is decided there and not on the pages.
    QString up = KeyCombo::keyName(126);
    QString down = KeyCombo::keyName(125);
    // The pages put a literal "Shift+" before this name, in a table cell and inside sentences; a
    // name of "Return" makes "Shift+Return".
    QString returnKey = KeyCombo::keyName(36);
    QString esc = KeyCombo::keyName(53);
};

// The compiler joins the adjacent literals in each Help::tr() call into one string, and that whole
// string is the key for its translation. A piece therefore ends in a space wherever words would
// otherwise run together, and a blank lost at a line break changes both the page and the key. The
// same holds for the other pages.
HelpTopic start(const Names &n)
{
    // HelpTopic is filled by position: id, title, symbol, blocks. The first three are all strings,
    // so swapping two of them still compiles. Only the title is translated; the id stays the same
    // in every language. arg() runs after the translation lookup, so the lookup sees the text with
    // its %1 and a translator may move the marker. The last paragraph names another page by its
    // title, which sessions() sets separately: change both together.
    return {u"start"_qs, Help::tr("Getting started"), u"sparkles"_qs, {
        B::paragraph(Help::tr("Snipwell keeps what you copy (text with its formatting, images and files) and every new "
                     "screenshot in a history on this computer. You get clips back from the island, the Library, "
                     "the paste queue and a few shortcuts that work in every app.")),
        B::heading(Help::tr("The tray icon")),
        B::paragraph(Help::tr("Snipwell lives in the tray of your panel. Click the icon to open the island; its menu shows "
                     "how many clips are stashed and opens the Library, Settings and this help. Desktops without a "
                     "tray (GNOME shows none unless an extension adds one) show no icon, but Snipwell runs all the "
                     "same: start it again from your app launcher to open its Library.")),
        B::heading(Help::tr("The island")),
        B::paragraph(Help::tr("A small black panel that drops down from the top of the screen with your nine latest clips, "
                     "pinned ones first, and a search over the whole history. Press **%1** to open it and pick a "
                     "clip: it is pasted into the app you are in.").arg(n.island)),
        B::heading(Help::tr("The Library")),
        B::paragraph(Help::tr("A window with the whole history: filters by kind, app and Velvix project, a list of up to "
                     "1,000 clips and a preview of the one you select. Press **%1** or choose **Open Library** in "
                     "the menu.").arg(n.library)),
        B::heading(Help::tr("Pasting")),
        B::paragraph(Help::tr("Picking a clip puts it on the clipboard and presses Ctrl+V for you in the app you were in "
                     "(Ctrl+Shift+V in terminals, Shift+Insert in xterm and rxvt). Snipwell sends that key press through the XTEST extension of the X "
                     "display, which X11 sessions and XWayland offer; there is no permission to grant. Where it "
                     "cannot, picking a clip copies it and you press Ctrl+V yourself, and **Allow Pasting...** "
                     "appears in the menu to explain why. **Pasting, X11 and Wayland** tells more.")),
    }};
}

// The two strings of a key row are treated differently by the view: the description gets inline
// markup, so bold works there, while asterisks in the key text would show as typed. Key texts come
// from three sources: Names, fixed strings such as "Ctrl+C", and translated ones such as "Delete".
HelpTopic island(const Names &n)
{
    // Markers are numbered per text: %1 is the island shortcut in the paragraph on opening and the
    // Esc key in the one on search. The two-argument arg() replaces both markers in one pass, so a
    // percent sign and digit inside the first name would not be taken for a marker. Figures such
    // as nine clips, fifty matches and five seconds are plain text, to be edited here and in the
    // translations when the behaviour changes.
    return {u"island"_qs, Help::tr("The island"), u"island"_qs, {
        B::paragraph(Help::tr("The island is a panel in your desktop's light or dark colours at the top centre of the screen that drops down with the nine "
                     "clips you used last, pinned clips first. It never takes the focus from your app, so a clip "
                     "you pick lands where you were typing.")),
        B::heading(Help::tr("Opening it")),
        B::paragraph(Help::tr("Press **%1** (the default, changeable in Settings > General), click the tray icon or choose "
                     "**Open Snipwell** in its menu. Opened this way it holds the keyboard: type to search at once. "
                     "The same shortcut closes it; so do %2, a click anywhere else and picking a clip.")
                         .arg(n.island, n.esc)),
        B::heading(Help::tr("Search")),
        B::paragraph(Help::tr("Type in **Search your stash** to search the whole history. Every word you type matches the "
                     "start of a word in a clip's text, in the text read from an image, or in its title and "
                     "keywords. Up to fifty matches show, pinned clips first, then the ones you used last, with the "
                     "matched word starts highlighted; %1 clears the search.").arg(n.esc)),
        B::heading(Help::tr("Keyboard")),
        B::keys({
            {n.up + u" / " + n.down, Help::tr("Move the selection; past the ninth match the rows scroll")},
            {n.returnKey, Help::tr("Paste the selected clip")},
            {u"Shift+" + n.returnKey, Help::tr("Paste the selected clip as plain text (with its formatting when "
                                               "**Always paste as plain text** is on); Shift-click does the same")},
            {u"Ctrl+1 … Ctrl+9"_qs, Help::tr("Paste the clip with that number among the rows in view")},
            {u"Ctrl+C"_qs, Help::tr("Copy the selected clip without pasting it, and close the island")},
            {u"Ctrl+P"_qs, Help::tr("Pin or unpin the selected clip")},
            {u"Ctrl+Q"_qs, Help::tr("Add the selected clip to the paste queue")},
            {Help::tr("Delete"), Help::tr("Remove the selected clip; for five seconds **Undo** (or Ctrl+Z) brings it back as it was, "
                          "pin, shortcut and image included")},
            {Help::tr("Menu / Shift+F10"), Help::tr("Open the selected clip's menu")},
            {n.esc, Help::tr("Clear the search, or close the island when there is none")},
            {n.island, Help::tr("Close the island")},
        }),
        B::paragraph(Help::tr("Your other Snipwell shortcuts keep working while the island is open: %1 opens the Library, and "
                     "quick paste or a clip's own shortcut pastes at once.").arg(n.library)),
        B::heading(Help::tr("Picking and managing clips")),
        B::bullets({
            Help::tr("Click a row to paste it. Without a way to paste, the clip is only copied."),
            Help::tr("Hover over a row for its pin and remove buttons. Pinned clips stay at the top and are never "
            "trimmed."),
            Help::tr("Right-click a row for **Paste**, **Copy**, **Pin**, **Add to Paste Queue**, **Send to Velvix Agent** "
            "(while agents run in Velvix) and **Remove from Snipwell**."),
            Help::tr("Drag a row into another app to drop its text, its image or its first file."),
            Help::tr("The stacked squares beside the search field open the Library (%1).").arg(n.library),
        }),
        B::heading(Help::tr("Screens without a notch")),
        B::paragraph(Help::tr("The island was made for screens with a camera notch. On this computer it sits at the top "
                     "centre of the primary screen, as high as the top panel, and only its shortcut, the tray icon "
                     "and the menu open it. Turn on **Also on screens without a notch** in Settings > General (with "
                     "**Open the island on hover**, which is off by default) and resting the pointer on that spot "
                     "opens it too; with **Type in the island after hovering 1 second** it then takes the keyboard "
                     "after a second.")),
    }};
}

// Buttons and menu entries named here in bold are named again on other pages, each time in a
// literal of its own, so renaming one means editing every mention. Some names are broken over two
// literals, "**Add to Paste " and "Queue**" for example, and a source search for the whole name
// passes over those.
HelpTopic library(const Names &n)
{
    // arg() is called on single bullet items because it fills only the text it is called on. The
    // view also renders each item separately, so a bold or code pair has to open and close within
    // one item.
    return {u"library"_qs, Help::tr("The Library"), u"stack"_qs, {
        B::paragraph(Help::tr("The Library is a window over your whole history. Open it with **%1**, with **Open Library** in "
                     "the tray menu or with the stacked squares in the island. Snipwell remembers the app you were "
                     "in, so a clip you paste from the Library goes back into it.").arg(n.library)),
        B::heading(Help::tr("Three columns")),
        B::bullets({
            Help::tr("**Sidebar**: All, Pinned, Text, Links, Images, Screenshots and Files; then your Velvix projects "
            "(while Velvix runs) and the apps you copied from, each with its count."),
            Help::tr("**List**: up to 1,000 clips, pinned first, then the most recently used. The search field searches "
            "within the filter you chose."),
            Help::tr("**Detail**: the selected clip in full (text you can select, an image with the text read from it, or "
            "its files) and a line that says where it came from, when it was first copied and how long it is."),
        }),
        B::heading(Help::tr("What you can do with a clip")),
        B::bullets({
            Help::tr("**Paste** (%1) hides the Library and pastes the clip into the app you came from.").arg(n.returnKey),
            Help::tr("Shift+%1 pastes it as plain text, or with its formatting when **Always paste as plain text** is "
            "on.").arg(n.returnKey),
            Help::tr("**Copy** (Ctrl+C in the list) puts it on the clipboard and leaves the window open."),
            Help::tr("**Pin** or **Unpin** it, or **Remove** it from Snipwell."),
            Help::tr("**Show in File Manager** for an image or a file (the file selected in its folder), **Open Link** "
            "for a link."),
            Help::tr("Give it a **Shortcut** of its own: a global shortcut that pastes this clip in any app."),
            Help::tr("**Send to Velvix Agent** types its text into an agent's prompt while Velvix runs."),
        }),
        B::heading(Help::tr("Selecting several clips")),
        B::paragraph(Help::tr("Ctrl-click and Shift-click select several clips. The detail column then offers **Add to Paste "
                     "Queue**, **Copy** and **Remove** for all of them, and so does the right-click menu. Copying "
                     "several clips puts their texts on the clipboard as one, a line each; files become their "
                     "addresses, or stay files when only files are selected.")),
        B::paragraph(Help::tr("**Esc** or **Ctrl+W** closes the Library. Esc also closes Settings and this help (it first "
                     "clears the help's search, and leaves Settings open while you type in a field).")),
    }};
}

// The quick paste row joins its two ends outside Help::tr(), so the ellipsis and its spaces are
// the same in every language. Ends of "Ctrl+1" and "Ctrl+5", say, would give "Ctrl+1 … Ctrl+5",
// which the view keeps on one line.
HelpTopic shortcuts(const Names &n)
{
    // The held keys are filled in from Names, but the three choices offered in the settings and
    // the rule on required modifiers are fixed text. A change to either in the program needs an
    // edit here.
    return {u"shortcuts"_qs, Help::tr("Shortcuts"), u"keyboard"_qs, {
        B::paragraph(Help::tr("These shortcuts work in every app without switching to Snipwell. The defaults:")),
        B::keys({
            {n.island, Help::tr("Open the island (again to close it)")},
            {n.library, Help::tr("Open the Library")},
            {n.queue, Help::tr("Paste the next clip in the paste queue")},
            {n.quickFirst + u" … " + n.quickLast, Help::tr("Quick paste: one of your five latest copies")},
        }),
        B::paragraph(Help::tr("Change them in Settings > General: click a shortcut, then press the new combination.")),
        B::heading(Help::tr("Quick paste")),
        B::paragraph(Help::tr("Hold **%1** and press a digit from 1 to 5 to paste one of your five most recent copies: 1 is "
                     "the latest, 2 the one before, and so on. Only the time you last used a clip counts, not "
                     "pinning, and clips saved by an AI tool count once you have used them. Settings > General "
                     "offers **Ctrl+Super**, **Super+Alt** or **Ctrl+Alt** as the keys to hold.").arg(n.quickHeld)),
        B::heading(Help::tr("A shortcut for one clip")),
        B::paragraph(Help::tr("In the Library, give a clip a shortcut of its own; pressing it anywhere pastes that clip. A "
                     "combination belongs to one clip at a time: giving it to another clip moves it there. Clips "
                     "with a shortcut are never trimmed.")),
        B::heading(Help::tr("The modifier rule")),
        B::paragraph(Help::tr("Apps use Ctrl for their own shortcuts, so Snipwell's must hold **Super**, or **Ctrl and Alt "
                     "together**; Shift may be added. A combination that another of Snipwell's shortcuts, quick "
                     "paste or a clip already uses is refused with a message saying which.")),
        B::paragraph(Help::tr("A combination another program has taken cannot be grabbed: Snipwell writes that in its log "
                     "and the shortcut does nothing until you choose another.")),
    }};
}

// The page does not look at the running session: the sections for all desktops are always shown.
// In "**Shift+%1**" the marker stands inside the bold pair, and since arg() runs before the view
// renders the markup, the whole combination comes out bold.
HelpTopic sessions(const Names &n)
{
    // The id is the shared constant and not a literal, so code that opens this page through the
    // constant stays in step with it. Commands and variables are in backquotes: a span without a
    // space, such as `GDK_BACKEND=x11`, is kept on one line, and one with spaces may wrap between
    // words. Commands, log lines and configuration lines are quoted by hand and have to be edited
    // when the program's own change.
    return {HelpContent::sessionsTopicId, Help::tr("Pasting, X11 and Wayland"), u"display"_qs, {
        B::paragraph(Help::tr("Snipwell pastes in two steps: it puts the clip on the clipboard, then presses **Ctrl+V** for "
                     "you in the app you are in (**Ctrl+Shift+V** in terminals, where Ctrl+V types a literal ^V, and "
                     "**Shift+Insert** in xterm, uxterm and rxvt, which paste the selection the clip is also put on; "
                     "Settings > Privacy > **App paste keys** sets the key for any app). "
                     "It waits until you have let go of the shortcut's keys first.")),
        B::paragraph(Help::tr("A text clip is pasted with its formatting (HTML or RTF) where it has some. **Shift+%1** in the "
                     "island or the Library, or Shift-click in the island, pastes it as plain text instead. With "
                     "**Always paste as plain text** on (Settings > General > Pasting), every paste is plain text and "
                     "Shift brings the formatting back; the clip you keep is unchanged either way.").arg(n.returnKey)),
        B::heading(Help::tr("In an X11 session")),
        B::paragraph(Help::tr("The key press goes through the **XTEST** extension of the X display, which X servers offer as "
                     "a rule; there is nothing to grant. The shortcuts are key grabs on the X display and work in "
                     "every app.")),
        B::heading(Help::tr("In a Wayland session")),
        B::paragraph(Help::tr("Wayland lets each desktop decide what an app may do with the clipboard, the keyboard and "
                     "other apps' windows. Snipwell asks the desktop what it offers when it starts and writes one "
                     "line per choice in its log (\"wayland: capture through wlr data-control v2\", \"wayland: "
                     "shortcuts through the GlobalShortcuts portal\", …); the setup window tells when something "
                     "cannot be done here.")),
        B::heading(Help::tr("KDE Plasma")),
        B::bullets({
            Help::tr("Copies are kept without a Snipwell window in front (wlr data-control)."),
            Help::tr("The shortcuts go to the desktop's shortcuts portal: %1 and the others work in every app, and "
            "Plasma's Shortcuts settings list them under snipwell, where you can change them.").arg(n.island),
            Help::tr("Picking a clip pastes it: Plasma lets Snipwell press the keys because its installed launcher "
            "entry asks for that (fake input). Started some other way, for instance from a build folder, Snipwell "
            "asks the desktop's remote desktop portal instead, and Plasma shows a notification that Snipwell may "
            "control the keyboard. Where neither works, picking a clip copies it and you press Ctrl+V."),
            Help::tr("The same entry lets Snipwell see which app is in front, so the apps you ignore (password "
            "managers) and the paste key chosen per app work as on X11. Without it the app a copy came from is "
            "unknown."),
        }),
        B::heading(Help::tr("sway, Hyprland and other wlroots desktops")),
        B::bullets({
            Help::tr("Copies are kept without a Snipwell window in front, and picks paste through a virtual keyboard, "
            "so any keyboard layout pastes."),
            Help::tr("These desktops give apps no shortcuts: bind keys in the compositor's configuration to Snipwell's "
            "commands. Settings > General shows the lines for your current shortcuts, ready to copy, for sway "
            "and i3 (`bindsym Ctrl+Mod4+v exec snipwell island`) and for Hyprland "
            "(`bind = CTRL SUPER, V, exec, snipwell island`)."),
        }),
        B::paragraph(Help::tr("The commands reach the Snipwell that runs:")),
        B::bullets({
            Help::tr("`snipwell island` opens or closes the island"),
            Help::tr("`snipwell quick-paste 1` … `snipwell quick-paste 5` paste one of your five latest copies"),
            Help::tr("`snipwell paste-next` does what %1 does").arg(n.queue),
            Help::tr("`snipwell library` and `snipwell settings` open those windows"),
        }),
        B::heading(Help::tr("GNOME")),
        B::paragraph(Help::tr("GNOME lets no app watch the clipboard or press keys in another app, so Snipwell runs there "
                     "through **XWayland**, the X display GNOME provides for X11 apps. Copies made in X11 apps are "
                     "kept, and those of Wayland apps as far as GNOME passes them on to X11. Pasting and the "
                     "shortcuts reach X11 apps only: a shortcut does not fire while a Wayland app has the "
                     "keyboard.")),
        B::paragraph(Help::tr("GNOME 48 and later offer the shortcuts portal, which Snipwell uses; on older GNOME, "
                     "**Add to GNOME Keyboard Shortcuts** in Settings > General adds Snipwell's commands to "
                     "GNOME Settings > Keyboard > Custom Shortcuts, where they work in every app. To paste "
                     "straight into an app, start it through XWayland:")),
        B::bullets({
            Help::tr("GTK apps: `GDK_BACKEND=x11`"),
            Help::tr("Qt apps: `QT_QPA_PLATFORM=xcb`"),
            Help::tr("Chromium and Electron apps: `--ozone-platform=x11`"),
        }),
        B::paragraph(Help::tr("A GNOME session without XWayland leaves Snipwell only what any Wayland app may do: it "
                     "cannot see copies made in other apps or press keys in them. The island opens as an ordinary "
                     "window from its shortcut or `snipwell island`; picking a clip copies it and the island says "
                     "**Copied: press Ctrl+V**, so you paste it yourself.")),
        B::heading(Help::tr("When pasting does not work")),
        B::bullets({
            Help::tr("The X display has no XTEST: picking a clip copies it and you press Ctrl+V. **Allow Pasting...** in "
            "the menu says so and notices when pasting becomes possible."),
            Help::tr("There is neither a Wayland compositor nor an X display: Snipwell needs a desktop session."),
            Help::tr("A shortcut does nothing: another program may hold the same combination. Choose another in Settings > "
            "General."),
        }),
    }};
}

// The line about three clips left is a sample of what the island shows and not a live count: the 3
// is part of the text, and only the marker after it is replaced, with the queue shortcut.
HelpTopic queue(const Names &n)
{
    // Id and symbol differ here and do different jobs. The id is compared when a selection is
    // kept, so after changing it a selection held under the old id falls to the first match;
    // changing the symbol affects no selection.
    return {u"queue"_qs, Help::tr("Paste queue"), u"numbered-list"_qs, {
        B::paragraph(Help::tr("The paste queue lines up clips and pastes them one per key press, in order: handy for "
                     "filling in a form or gathering several pieces into one document.")),
        B::heading(Help::tr("Making a queue")),
        B::bullets({
            Help::tr("In the island, right-click a clip and choose **Add to Paste Queue**."),
            Help::tr("In the Library, select one or more clips and choose **Add to Paste Queue**. The Library steps aside "
            "and brings back the app you came from; nothing is pasted yet."),
            Help::tr("A clip queued twice is pasted twice."),
        }),
        B::heading(Help::tr("Using it")),
        B::paragraph(Help::tr("Press **%1** in any app: the first clip in the queue is pasted and leaves the queue. Each "
                     "press pastes the next one; when nothing is left the press beeps. Clips removed from the "
                     "history in the meantime are skipped.").arg(n.queue)),
        B::heading(Help::tr("Seeing what is left")),
        B::paragraph(Help::tr("While the queue holds clips, the island shows a line such as **Paste queue: 3 left, %1 "
                     "pastes the next** with a **Clear** button, and the tray menu offers **Clear Paste Queue**.")
                         .arg(n.queue)),
        B::heading(Help::tr("It lasts")),
        B::paragraph(Help::tr("The queue is kept in the preferences and is still there after Snipwell restarts. Clearing the "
                     "history takes the clips it removed out of the queue.")),
    }};
}

// The parameter has no name because no text here holds a marker; it is there so that topics() can
// call all page functions alike. Before adding a %1, name it and call arg() on that text, or the
// marker shows on the page.
HelpTopic images(const Names &)
{
    // Preference keys keep their JSON quotes inside the code span, so the reader sees them as they
    // are typed in the file. The limits of 25 MiB, 200 older images and 120 characters are written
    // out and not read from the code that applies them.
    return {u"images"_qs, Help::tr("Screenshots and images"), u"viewfinder"_qs, {
        B::paragraph(Help::tr("Images you copy are saved like text, up to 25 MiB each, as PNG files beside the history.")),
        B::heading(Help::tr("Screenshots")),
        B::paragraph(Help::tr("Screenshots saved as files become clips too, marked **Screenshot**. Snipwell watches the "
                     "Screenshots folder inside your Pictures folder, or Pictures itself when there is none, or the "
                     "folder named by `\"screenshotFolder\"` in the preferences. A new image file counts when its "
                     "name starts with **Screenshot**, as GNOME, KDE Spectacle and Xfce name them, or when it "
                     "carries the extended attribute `user.screenshot`. Files that were there before Snipwell "
                     "started are left alone. **Save screenshots to Snipwell** in Settings > General turns this "
                     "off.")),
        B::paragraph(Help::tr("Screenshots copied to the clipboard instead are saved like any copied image.")),
        B::heading(Help::tr("Text in images")),
        B::paragraph(Help::tr("Snipwell reads the text (English) and QR codes in every image and screenshot, on this "
                     "computer, with Tesseract and ZXing, one image at a time in the background. A moment after you "
                     "copy an image you can find it by the words in it. At start, up to 200 older images that were "
                     "not read yet are caught up.")),
        B::heading(Help::tr("Titles from a local language model")),
        B::paragraph(Help::tr("Long texts (120 characters or more) and images with text get a short title and search "
                     "keywords from a language model running on this computer, when there is one: an endpoint in "
                     "the OpenAI style such as Ollama's (Snipwell asks `http://127.0.0.1:11434/v1` by default) or "
                     "llama.cpp's server. `\"languageModelURL\"` and `\"languageModelName\"` in the preferences "
                     "choose another address and model.")),
        B::paragraph(Help::tr("Addresses that are not on this computer are refused, so no clip leaves it. Titles are made "
                     "one at a time; **Titles and search terms with a local language model** in Settings > General "
                     "turns them off.")),
    }};
}

// Readers use this page to decide whether to give a tool access. Keep it in step with the
// behaviour it describes, above all the defaults, the two permissions needed and the list of what
// is blanked.
HelpTopic ai(const Names &)
{
    // The command given for doing it by hand is split over two literals inside its code span. They
    // are joined before Help::tr() sees them, so the code pattern still finds one span, and the
    // blank ending the first piece separates the path from the last option. Nothing expands the
    // $HOME in it.
    return {u"ai"_qs, Help::tr("AI tools (MCP)"), u"wrench"_qs, {
        B::paragraph(Help::tr("AI tools such as Claude Code and Claude Desktop can search your history, read the clips you "
                     "ask about, pin clips and save text for you to paste, through the Model Context Protocol. The "
                     "tool starts `snipwell --mcp` itself; it reads the same history as the tray app.")),
        B::heading(Help::tr("Turning it on")),
        B::paragraph(Help::tr("Nothing is shared until you allow it: turn on **Allow AI tools to use Snipwell** in Settings "
                     "> AI Tools. Each tool must be allowed by name as well: it appears under **Apps allowed to "
                     "connect** the first time it connects, and you switch it on there.")),
        B::paragraph(Help::tr("**Add to Claude Code** and **Add to Claude Desktop** register Snipwell with the tool and allow "
                     "it in one step. Install Snipwell first (under `/usr`, `/opt` or `~/.local`), because the tool "
                     "keeps the path. By hand: `claude mcp add --scope user snipwell -- $HOME/.local/bin/snipwell "
                     "--mcp`.")),
        B::heading(Help::tr("Your controls")),
        B::bullets({
            Help::tr("**Allow AI tools to set the clipboard** lets a tool put a clip on your clipboard. It is off by "
            "default and never applies to a clip that holds a secret."),
            Help::tr("Switch a tool off under **Apps allowed to connect** at any time; its next call is refused."),
            Help::tr("**Open Access Log** shows every call with its time, tool, client and outcome, never clip contents. "
            "The log is `~/.local/state/Snipwell/Snipwell-MCP.log`."),
            Help::tr("Clips a tool saves are marked as saved by an AI tool; they do not count towards the number of clips "
            "kept, and quick paste skips them until you have used them."),
        }),
        B::heading(Help::tr("What is blanked")),
        B::paragraph(Help::tr("Before anything leaves, private keys, API keys and tokens in common formats, JSON web tokens, "
                     "passwords in addresses and assignments such as `password=…` are replaced by **[redacted]**, "
                     "and a value that looks like a secret on its own is blanked whole. A password copied on its own "
                     "may not be recognised. Clips copied in ignored apps are never shown to AI tools.")),
        B::paragraph(Help::tr("Works with Claude Code and Claude Desktop. Not affiliated with Anthropic.")),
    }};
}

HelpTopic velvix(const Names &)
{
    // searchText() reads the title and the blocks, not the id or symbol, so a word has to be in
    // the visible text to be found: "terminal" finds this page through its first sentence, not
    // through its symbol of the same name.
    return {u"velvix"_qs, Help::tr("Velvix"), u"terminal"_qs, {
        B::paragraph(Help::tr("Velvix is a terminal for coding agents from the makers of Snipwell. While it runs, Snipwell "
                     "talks to it over its local control socket, which it finds through "
                     "`~/.local/share/Velvix/control.json`.")),
        B::heading(Help::tr("Tags")),
        B::paragraph(Help::tr("A clip you copy in Velvix notes the pane it came from and that pane's project (its folder's "
                     "name; work in your home folder has none). The island shows the pane after the clip, the "
                     "Library lists the projects in its sidebar, and AI tools can search by project.")),
        B::heading(Help::tr("Sending a clip to an agent")),
        B::paragraph(Help::tr("Right-click a clip in the island, or use the detail column of the Library, and choose **Send "
                     "to Velvix Agent**: the clip's text is typed into that agent's prompt. Images cannot be sent, "
                     "and panes that run a plain shell are not listed.")),
        B::heading(Help::tr("Turning it off")),
        B::paragraph(Help::tr("Turn off **Use Velvix when it is running** in Settings > Velvix. Snipwell then asks Velvix "
                     "nothing and offers no agents.")),
    }};
}

// Some rules stated here are repeated elsewhere: the ai page says that clips from ignored apps are
// withheld from AI tools, the shortcuts page that clips with a shortcut are not trimmed, and the
// island page says the same of pinned clips. A changed rule has to reach those pages too.
HelpTopic privacy(const Names &)
{
    // The items on file locations begin with a code span, which leaves an empty stretch before it
    // that adds nothing to the HTML. The paths are the usual ones and are not worked out from the
    // environment, so a reader who has set one of the variables named there still sees the default
    // path.
    return {u"privacy"_qs, Help::tr("Privacy"), u"shield"_qs, {
        B::paragraph(Help::tr("Everything stays on this computer: there is no account and no sync. Snipwell connects only to "
                     "a language model on this computer and, in builds that have one, to the update check.")),
        B::heading(Help::tr("Ignored apps")),
        B::paragraph(Help::tr("What you copy in an ignored app is never saved and never shown to AI tools. Password managers "
                     "(KeePassXC, Bitwarden, 1Password, Passwords and Keys, KWallet and others) are ignored by "
                     "default; add or remove apps in Settings > Privacy.")),
        B::paragraph(Help::tr("Snipwell also skips what its source marks as secret (password managers such as KeePassXC set "
                     "`x-kde-passwordManagerHint`) or as concealed or transient.")),
        B::heading(Help::tr("How many clips are kept")),
        B::paragraph(Help::tr("Snipwell keeps your last 5,000 clips unless you choose 1,000, 10,000 or 25,000 under **Keep "
                     "the last** in Settings > Privacy; the oldest go first. Pinned clips, clips with a shortcut and "
                     "clips saved by an AI tool do not count and are never removed this way. Lowering the number "
                     "asks first when clips would go.")),
        B::heading(Help::tr("Clearing")),
        B::paragraph(Help::tr("**Clear History...** in the tray menu or in Settings removes every clip; leave **Keep pinned "
                     "clips** ticked to keep those. **Clear history when Snipwell quits** removes every clip that "
                     "is not pinned each time you quit. Neither can be undone.")),
        B::heading(Help::tr("Where things are kept")),
        B::bullets({
            Help::tr("`~/.local/share/Snipwell/`: the history (`snipwell.sqlite`) and its images (`blobs/`). "
            "`SNIPWELL_DATA_DIR` moves it."),
            Help::tr("`~/.config/Snipwell/Snipwell.json`: the preferences, one JSON object you may edit."),
            Help::tr("`~/.local/state/Snipwell/Snipwell.log`: the diagnostic log, which never holds what you copied; "
            "`Snipwell-MCP.log` beside it records the calls of AI tools."),
            Help::tr("`XDG_DATA_HOME`, `XDG_CONFIG_HOME` and `XDG_STATE_HOME` move these as usual."),
        }),
    }};
}

// Other pages point into the settings window with phrases such as "Settings > General". Those mean
// the sections listed here and not this help page, so a renamed section has to be followed up on
// each of them.
HelpTopic settings(const Names &)
{
    // The ">" in "Settings > Updates" is typed bare because the view escapes it when it builds the
    // HTML; an entity written here would show its ampersand. The path of the preferences file also
    // stands on the privacy page, so a move of the file needs both edited.
    return {u"settings"_qs, Help::tr("Settings and updates"), u"gear"_qs, {
        B::paragraph(Help::tr("**Settings...** in the tray menu opens the settings. A change takes effect at once and is "
                     "kept in `~/.config/Snipwell/Snipwell.json`.")),
        B::bullets({
            Help::tr("**General**: the shortcuts and quick paste, whether pasting works, when the island opens, launch at "
            "login, screenshots and titles."),
            Help::tr("**Privacy**: ignored apps, how many clips are kept, clearing the history."),
            Help::tr("**AI Tools**: access for AI tools, the apps allowed to connect, registering with Claude Code and "
            "Claude Desktop, the access log."),
            Help::tr("**Velvix**: the link to the Velvix terminal."),
            Help::tr("**Updates**: the version, the log and update checks."),
        }),
        B::paragraph(Help::tr("**Launch at login** writes `~/.config/autostart/net.brindlecove.snipwell.desktop`, which "
                     "desktops start when you log in.")),
        B::heading(Help::tr("Updates")),
        B::paragraph(Help::tr("**Check for Updates...** in the tray menu and **Check Now** in Settings > Updates look for a "
                     "newer Snipwell at the address this build was made with. A build without one cannot check; a "
                     "Snipwell installed from a package is updated by your package manager.")),
    }};
}

// The page refers to the acknowledgements by title. The bold name is plain text and not a link, as
// the view writes no anchors, so nothing breaks visibly when the other title changes; edit both,
// in the translations as well.
HelpTopic license(const Names &)
{
    // The angle brackets in the path stay visible because the view escapes code spans; put into
    // the HTML as they are, they would be read as a tag and not shown.
    return {u"license"_qs, Help::tr("License"), u"seal"_qs, {
        B::paragraph(Help::tr("The terms under which you may use, copy and pass on Snipwell are those its makers publish "
                     "with its source code. This copy states no others, and this page does not replace them.")),
        B::paragraph(Help::tr("The open-source components Snipwell is built on come under their own licences, listed in "
                     "**Acknowledgements**; the full texts are in `/usr/share/doc/<package>/copyright`.")),
        B::paragraph(Help::tr("Nothing you copy is sent to the makers of Snipwell: there is no account, no sync and no "
                     "usage reporting.")),
    }};
}

// The component list is kept by hand, so adding or dropping a library, or moving to one under
// other terms, means editing these items.
HelpTopic acknowledgements(const Names &)
{
    // Where an item names two components, each has its own bold pair, and the terms between them
    // stay in normal weight. Being last in the list, this page is the fallback of
    // selectionAfterFilter() only when it is the sole match.
    return {u"acknowledgements"_qs, Help::tr("Acknowledgements"), u"doc"_qs, {
        B::paragraph(Help::tr("Snipwell is built on these open-source components, as your system provides them:")),
        B::bullets({
            Help::tr("**Qt 6** (Core, GUI, Widgets, D-Bus, Network, SVG): GNU LGPL version 3 or GNU GPL version 2."),
            Help::tr("**SQLite**, with its FTS5 full-text index: public domain."),
            Help::tr("**Tesseract OCR**: Apache License 2.0; its image library **Leptonica**: BSD 2-clause licence."),
            Help::tr("**ZXing-C++**: Apache License 2.0."),
            Help::tr("**XCB** with its XTEST, XInput and key symbol libraries, and **xkbcommon**: MIT/X11-style "
            "licences."),
            Help::tr("**GoogleTest**, for the tests only: BSD 3-clause licence."),
        }),
        B::paragraph(Help::tr("Each licence text, with the authors' copyright notices, is in "
                     "`/usr/share/doc/<package>/copyright` of the package that installed the component. Thanks to "
                     "everyone who makes and keeps them.")),
    }};
}

} // namespace

namespace HelpContent {

// Builds the whole manual anew on each call and keeps no copy. Translations and key names are
// fixed as they are at that moment, so after a change of language or keyboard layout a new list
// has to be taken. The ids do not vary between calls, which lets selectionAfterFilter() find a
// selection from an old list in a new one.
QList<HelpTopic> topics()
{
    // One object serves all pages, so the shortcuts are looked up once per call and a combination
    // reads the same throughout the manual.
    const Names names;
    // filtered() keeps this order, and it also sets the fallback page: with no selection and an
    // empty query, filtered() returns all topics and selectionAfterFilter() takes the first,
    // "start". A new page appears only once its function is called here. Its id must differ from
    // the others, because two pages with one id could not be told apart when a selection is
    // checked.
    return {start(names),   island(names),  library(names), shortcuts(names), sessions(names),
            queue(names),   images(names),  ai(names),      velvix(names),    privacy(names),
            settings(names), license(names), acknowledgements(names)};
}

} // namespace HelpContent
