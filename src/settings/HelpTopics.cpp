// The manual's text. Shortcut names come from the default combinations, so the pages read
// "Ctrl+Super+V" (or whatever the V key types on this keyboard layout) like the menus do.
#include "HelpContent.h"

#include "paste/GlobalShortcut.h"
#include "paste/KeyCombo.h"

namespace {

using B = HelpBlock;

struct Names {
    QString island = GlobalShortcuts::defaultCombo(GlobalShortcut::island).plainName();
    QString library = GlobalShortcuts::defaultCombo(GlobalShortcut::library).plainName();
    QString queue = GlobalShortcuts::defaultCombo(GlobalShortcut::queue).plainName();
    QList<KeyCombo> quick = KeyCombo::quickPasteCombos(QuickPasteModifiers::controlCommand);
    QString quickFirst = quick.first().plainName();
    QString quickLast = quick.last().plainName();
    QString quickHeld = QuickPaste::label(QuickPasteModifiers::controlCommand);
    QString up = KeyCombo::keyName(126);
    QString down = KeyCombo::keyName(125);
    QString returnKey = KeyCombo::keyName(36);
    QString esc = KeyCombo::keyName(53);
};

HelpTopic start(const Names &n)
{
    return {u"start"_qs, u"Getting started"_qs, u"sparkles"_qs, {
        B::paragraph(u"Snipwell keeps what you copy (text with its formatting, images and files) and every new "
                     "screenshot in a history on this computer. You get clips back from the island, the Library, "
                     "the paste queue and a few shortcuts that work in every app."_qs),
        B::heading(u"The tray icon"_qs),
        B::paragraph(u"Snipwell lives in the tray of your panel. Click the icon to open the island; its menu shows "
                     "how many clips are stashed and opens the Library, Settings and this help. Desktops without a "
                     "tray (GNOME shows none unless an extension adds one) show no icon, but Snipwell runs all the "
                     "same: start it again from your app launcher to open its Library."_qs),
        B::heading(u"The island"_qs),
        B::paragraph(u"A small black panel that drops down from the top of the screen with your nine latest clips, "
                     "pinned ones first, and a search over the whole history. Press **%1** to open it and pick a "
                     "clip: it is pasted into the app you are in."_qs.arg(n.island)),
        B::heading(u"The Library"_qs),
        B::paragraph(u"A window with the whole history: filters by kind, app and Velvix project, a list of up to "
                     "1,000 clips and a preview of the one you select. Press **%1** or choose **Open Library** in "
                     "the menu."_qs.arg(n.library)),
        B::heading(u"Pasting"_qs),
        B::paragraph(u"Picking a clip puts it on the clipboard and presses Ctrl+V for you in the app you were in "
                     "(Ctrl+Shift+V in terminals, Shift+Insert in xterm and rxvt). Snipwell sends that key press through the XTEST extension of the X "
                     "display, which X11 sessions and XWayland offer; there is no permission to grant. Where it "
                     "cannot, picking a clip copies it and you press Ctrl+V yourself, and **Allow Pasting...** "
                     "appears in the menu to explain why. **Pasting, X11 and Wayland** tells more."_qs),
    }};
}

HelpTopic island(const Names &n)
{
    return {u"island"_qs, u"The island"_qs, u"island"_qs, {
        B::paragraph(u"The island is a panel in your desktop's light or dark colours at the top centre of the screen that drops down with the nine "
                     "clips you used last, pinned clips first. It never takes the focus from your app, so a clip "
                     "you pick lands where you were typing."_qs),
        B::heading(u"Opening it"_qs),
        B::paragraph(u"Press **%1** (the default, changeable in Settings > General), click the tray icon or choose "
                     "**Open Snipwell** in its menu. Opened this way it holds the keyboard: type to search at once. "
                     "The same shortcut closes it; so do %2, a click anywhere else and picking a clip."_qs
                         .arg(n.island, n.esc)),
        B::heading(u"Search"_qs),
        B::paragraph(u"Type in **Search your stash** to search the whole history. Every word you type matches the "
                     "start of a word in a clip's text, in the text read from an image, or in its title and "
                     "keywords. Up to fifty matches show, pinned clips first, then the ones you used last, with the "
                     "matched word starts highlighted; %1 clears the search."_qs.arg(n.esc)),
        B::heading(u"Keyboard"_qs),
        B::keys({
            {n.up + u" / " + n.down, u"Move the selection; past the ninth match the rows scroll"_qs},
            {n.returnKey, u"Paste the selected clip"_qs},
            {u"Ctrl+1 … Ctrl+9"_qs, u"Paste the clip with that number among the rows in view"_qs},
            {u"Ctrl+C"_qs, u"Copy the selected clip without pasting it, and close the island"_qs},
            {u"Ctrl+P"_qs, u"Pin or unpin the selected clip"_qs},
            {u"Ctrl+Q"_qs, u"Add the selected clip to the paste queue"_qs},
            {u"Delete"_qs, u"Remove the selected clip; for five seconds **Undo** (or Ctrl+Z) brings it back as it was, "
                          "pin, shortcut and image included"_qs},
            {u"Menu / Shift+F10"_qs, u"Open the selected clip's menu"_qs},
            {n.esc, u"Clear the search, or close the island when there is none"_qs},
            {n.island, u"Close the island"_qs},
        }),
        B::paragraph(u"Your other Snipwell shortcuts keep working while the island is open: %1 opens the Library, and "
                     "quick paste or a clip's own shortcut pastes at once."_qs.arg(n.library)),
        B::heading(u"Picking and managing clips"_qs),
        B::bullets({
            u"Click a row to paste it. Without a way to paste, the clip is only copied."_qs,
            u"Hover over a row for its pin and remove buttons. Pinned clips stay at the top and are never "
            "trimmed."_qs,
            u"Right-click a row for **Paste**, **Copy**, **Pin**, **Add to Paste Queue**, **Send to Velvix Agent** "
            "(while agents run in Velvix) and **Remove from Snipwell**."_qs,
            u"Drag a row into another app to drop its text, its image or its first file."_qs,
            u"The stacked squares beside the search field open the Library (%1)."_qs.arg(n.library),
        }),
        B::heading(u"Screens without a notch"_qs),
        B::paragraph(u"The island was made for screens with a camera notch. On this computer it sits at the top "
                     "centre of the primary screen, as high as the top panel, and only its shortcut, the tray icon "
                     "and the menu open it. Turn on **Also on screens without a notch** in Settings > General (with "
                     "**Open the island on hover**, which is off by default) and resting the pointer on that spot "
                     "opens it too; with **Type in the island after hovering 1 second** it then takes the keyboard "
                     "after a second."_qs),
    }};
}

HelpTopic library(const Names &n)
{
    return {u"library"_qs, u"The Library"_qs, u"stack"_qs, {
        B::paragraph(u"The Library is a window over your whole history. Open it with **%1**, with **Open Library** in "
                     "the tray menu or with the stacked squares in the island. Snipwell remembers the app you were "
                     "in, so a clip you paste from the Library goes back into it."_qs.arg(n.library)),
        B::heading(u"Three columns"_qs),
        B::bullets({
            u"**Sidebar**: All, Pinned, Text, Links, Images, Screenshots and Files; then your Velvix projects "
            "(while Velvix runs) and the apps you copied from, each with its count."_qs,
            u"**List**: up to 1,000 clips, pinned first, then the most recently used. The search field searches "
            "within the filter you chose."_qs,
            u"**Detail**: the selected clip in full (text you can select, an image with the text read from it, or "
            "its files) and a line that says where it came from, when it was first copied and how long it is."_qs,
        }),
        B::heading(u"What you can do with a clip"_qs),
        B::bullets({
            u"**Paste** (%1) hides the Library and pastes the clip into the app you came from."_qs.arg(n.returnKey),
            u"**Copy** (Ctrl+C in the list) puts it on the clipboard and leaves the window open."_qs,
            u"**Pin** or **Unpin** it, or **Remove** it from Snipwell."_qs,
            u"**Show in File Manager** for an image or a file (the file selected in its folder), **Open Link** "
            "for a link."_qs,
            u"Give it a **Shortcut** of its own: a global shortcut that pastes this clip in any app."_qs,
            u"**Send to Velvix Agent** types its text into an agent's prompt while Velvix runs."_qs,
        }),
        B::heading(u"Selecting several clips"_qs),
        B::paragraph(u"Ctrl-click and Shift-click select several clips. The detail column then offers **Add to Paste "
                     "Queue**, **Copy** and **Remove** for all of them, and so does the right-click menu. Copying "
                     "several clips puts their texts on the clipboard as one, a line each; files become their "
                     "addresses, or stay files when only files are selected."_qs),
        B::paragraph(u"**Esc** or **Ctrl+W** closes the Library. Esc also closes Settings and this help (it first "
                     "clears the help's search, and leaves Settings open while you type in a field)."_qs),
    }};
}

HelpTopic shortcuts(const Names &n)
{
    return {u"shortcuts"_qs, u"Shortcuts"_qs, u"keyboard"_qs, {
        B::paragraph(u"These shortcuts work in every app without switching to Snipwell. The defaults:"_qs),
        B::keys({
            {n.island, u"Open the island (again to close it)"_qs},
            {n.library, u"Open the Library"_qs},
            {n.queue, u"Paste the next clip in the paste queue"_qs},
            {n.quickFirst + u" … " + n.quickLast, u"Quick paste: one of your five latest copies"_qs},
        }),
        B::paragraph(u"Change them in Settings > General: click a shortcut, then press the new combination."_qs),
        B::heading(u"Quick paste"_qs),
        B::paragraph(u"Hold **%1** and press a digit from 1 to 5 to paste one of your five most recent copies: 1 is "
                     "the latest, 2 the one before, and so on. Only the time you last used a clip counts, not "
                     "pinning, and clips saved by an AI tool count once you have used them. Settings > General "
                     "offers **Ctrl+Super**, **Super+Alt** or **Ctrl+Alt** as the keys to hold."_qs.arg(n.quickHeld)),
        B::heading(u"A shortcut for one clip"_qs),
        B::paragraph(u"In the Library, give a clip a shortcut of its own; pressing it anywhere pastes that clip. A "
                     "combination belongs to one clip at a time: giving it to another clip moves it there. Clips "
                     "with a shortcut are never trimmed."_qs),
        B::heading(u"The modifier rule"_qs),
        B::paragraph(u"Apps use Ctrl for their own shortcuts, so Snipwell's must hold **Super**, or **Ctrl and Alt "
                     "together**; Shift may be added. A combination that another of Snipwell's shortcuts, quick "
                     "paste or a clip already uses is refused with a message saying which."_qs),
        B::paragraph(u"A combination another program has taken cannot be grabbed: Snipwell writes that in its log "
                     "and the shortcut does nothing until you choose another."_qs),
    }};
}

HelpTopic sessions(const Names &n)
{
    return {HelpContent::sessionsTopicId, u"Pasting, X11 and Wayland"_qs, u"display"_qs, {
        B::paragraph(u"Snipwell pastes in two steps: it puts the clip on the clipboard, then presses **Ctrl+V** for "
                     "you in the app you are in (**Ctrl+Shift+V** in terminals, where Ctrl+V types a literal ^V, and "
                     "**Shift+Insert** in xterm, uxterm and rxvt, which paste the selection the clip is also put on; "
                     "Settings > Privacy > **App paste keys** sets the key for any app). "
                     "It waits until you have let go of the shortcut's keys first."_qs),
        B::heading(u"In an X11 session"_qs),
        B::paragraph(u"The key press goes through the **XTEST** extension of the X display, which X servers offer as "
                     "a rule; there is nothing to grant. The shortcuts are key grabs on the X display and work in "
                     "every app."_qs),
        B::heading(u"In a Wayland session"_qs),
        B::paragraph(u"Wayland lets each desktop decide what an app may do with the clipboard, the keyboard and "
                     "other apps' windows. Snipwell asks the desktop what it offers when it starts and writes one "
                     "line per choice in its log (\"wayland: capture through wlr data-control v2\", \"wayland: "
                     "shortcuts through the GlobalShortcuts portal\", …); the setup window tells when something "
                     "cannot be done here."_qs),
        B::heading(u"KDE Plasma"_qs),
        B::bullets({
            u"Copies are kept without a Snipwell window in front (wlr data-control)."_qs,
            u"The shortcuts go to the desktop's shortcuts portal: %1 and the others work in every app, and "
            "Plasma's Shortcuts settings list them under snipwell, where you can change them."_qs.arg(n.island),
            u"Plasma 5.27 offers apps no virtual keyboard: picking a clip copies it and you press Ctrl+V."_qs,
        }),
        B::heading(u"sway, Hyprland and other wlroots desktops"_qs),
        B::bullets({
            u"Copies are kept without a Snipwell window in front, and picks paste through a virtual keyboard, "
            "so any keyboard layout pastes."_qs,
            u"These desktops give apps no shortcuts: bind keys in the compositor's configuration to Snipwell's "
            "commands. Settings > General shows the lines for your current shortcuts, ready to copy, for sway "
            "and i3 (`bindsym Ctrl+Mod4+v exec snipwell island`) and for Hyprland "
            "(`bind = CTRL SUPER, V, exec, snipwell island`)."_qs,
        }),
        B::paragraph(u"The commands reach the Snipwell that runs:"_qs),
        B::bullets({
            u"`snipwell island` opens or closes the island"_qs,
            u"`snipwell quick-paste 1` … `snipwell quick-paste 5` paste one of your five latest copies"_qs,
            u"`snipwell paste-next` does what %1 does"_qs.arg(n.queue),
            u"`snipwell library` and `snipwell settings` open those windows"_qs,
        }),
        B::heading(u"GNOME"_qs),
        B::paragraph(u"GNOME lets no app watch the clipboard or press keys in another app, so Snipwell runs there "
                     "through **XWayland**, the X display GNOME provides for X11 apps. Copies made in X11 apps are "
                     "kept, and those of Wayland apps as far as GNOME passes them on to X11. Pasting and the "
                     "shortcuts reach X11 apps only: a shortcut does not fire while a Wayland app has the "
                     "keyboard."_qs),
        B::paragraph(u"GNOME 48 and later offer the shortcuts portal, which Snipwell uses; on older GNOME, "
                     "**Add to GNOME Keyboard Shortcuts** in Settings > General adds Snipwell's commands to "
                     "GNOME Settings > Keyboard > Custom Shortcuts, where they work in every app. To paste "
                     "straight into an app, start it through XWayland:"_qs),
        B::bullets({
            u"GTK apps: `GDK_BACKEND=x11`"_qs,
            u"Qt apps: `QT_QPA_PLATFORM=xcb`"_qs,
            u"Chromium and Electron apps: `--ozone-platform=x11`"_qs,
        }),
        B::heading(u"When pasting does not work"_qs),
        B::bullets({
            u"The X display has no XTEST: picking a clip copies it and you press Ctrl+V. **Allow Pasting...** in "
            "the menu says so and notices when pasting becomes possible."_qs,
            u"There is neither a Wayland compositor nor an X display: Snipwell needs a desktop session."_qs,
            u"A shortcut does nothing: another program may hold the same combination. Choose another in Settings > "
            "General."_qs,
        }),
    }};
}

HelpTopic queue(const Names &n)
{
    return {u"queue"_qs, u"Paste queue"_qs, u"numbered-list"_qs, {
        B::paragraph(u"The paste queue lines up clips and pastes them one per key press, in order: handy for "
                     "filling in a form or gathering several pieces into one document."_qs),
        B::heading(u"Making a queue"_qs),
        B::bullets({
            u"In the island, right-click a clip and choose **Add to Paste Queue**."_qs,
            u"In the Library, select one or more clips and choose **Add to Paste Queue**. The Library steps aside "
            "and brings back the app you came from; nothing is pasted yet."_qs,
            u"A clip queued twice is pasted twice."_qs,
        }),
        B::heading(u"Using it"_qs),
        B::paragraph(u"Press **%1** in any app: the first clip in the queue is pasted and leaves the queue. Each "
                     "press pastes the next one; when nothing is left the press beeps. Clips removed from the "
                     "history in the meantime are skipped."_qs.arg(n.queue)),
        B::heading(u"Seeing what is left"_qs),
        B::paragraph(u"While the queue holds clips, the island shows a line such as **Paste queue: 3 left, %1 "
                     "pastes the next** with a **Clear** button, and the tray menu offers **Clear Paste Queue**."_qs
                         .arg(n.queue)),
        B::heading(u"It lasts"_qs),
        B::paragraph(u"The queue is kept in the preferences and is still there after Snipwell restarts. Clearing the "
                     "history takes the clips it removed out of the queue."_qs),
    }};
}

HelpTopic images(const Names &)
{
    return {u"images"_qs, u"Screenshots and images"_qs, u"viewfinder"_qs, {
        B::paragraph(u"Images you copy are saved like text, up to 25 MiB each, as PNG files beside the history."_qs),
        B::heading(u"Screenshots"_qs),
        B::paragraph(u"Screenshots saved as files become clips too, marked **Screenshot**. Snipwell watches the "
                     "Screenshots folder inside your Pictures folder, or Pictures itself when there is none, or the "
                     "folder named by `\"screenshotFolder\"` in the preferences. A new image file counts when its "
                     "name starts with **Screenshot**, as GNOME, KDE Spectacle and Xfce name them, or when it "
                     "carries the extended attribute `user.screenshot`. Files that were there before Snipwell "
                     "started are left alone. **Save screenshots to Snipwell** in Settings > General turns this "
                     "off."_qs),
        B::paragraph(u"Screenshots copied to the clipboard instead are saved like any copied image."_qs),
        B::heading(u"Text in images"_qs),
        B::paragraph(u"Snipwell reads the text (English) and QR codes in every image and screenshot, on this "
                     "computer, with Tesseract and ZXing, one image at a time in the background. A moment after you "
                     "copy an image you can find it by the words in it. At start, up to 200 older images that were "
                     "not read yet are caught up."_qs),
        B::heading(u"Titles from a local language model"_qs),
        B::paragraph(u"Long texts (120 characters or more) and images with text get a short title and search "
                     "keywords from a language model running on this computer, when there is one: an endpoint in "
                     "the OpenAI style such as Ollama's (Snipwell asks `http://127.0.0.1:11434/v1` by default) or "
                     "llama.cpp's server. `\"languageModelURL\"` and `\"languageModelName\"` in the preferences "
                     "choose another address and model."_qs),
        B::paragraph(u"Addresses that are not on this computer are refused, so no clip leaves it. Titles are made "
                     "one at a time; **Titles and search terms with a local language model** in Settings > General "
                     "turns them off."_qs),
    }};
}

HelpTopic ai(const Names &)
{
    return {u"ai"_qs, u"AI tools (MCP)"_qs, u"wrench"_qs, {
        B::paragraph(u"AI tools such as Claude Code and Claude Desktop can search your history, read the clips you "
                     "ask about, pin clips and save text for you to paste, through the Model Context Protocol. The "
                     "tool starts `snipwell --mcp` itself; it reads the same history as the tray app."_qs),
        B::heading(u"Turning it on"_qs),
        B::paragraph(u"Nothing is shared until you allow it: turn on **Allow AI tools to use Snipwell** in Settings "
                     "> AI Tools. Each tool must be allowed by name as well: it appears under **Apps allowed to "
                     "connect** the first time it connects, and you switch it on there."_qs),
        B::paragraph(u"**Add to Claude Code** and **Add to Claude Desktop** register Snipwell with the tool and allow "
                     "it in one step. Install Snipwell first (under `/usr`, `/opt` or `~/.local`), because the tool "
                     "keeps the path. By hand: `claude mcp add --scope user snipwell -- $HOME/.local/bin/snipwell "
                     "--mcp`."_qs),
        B::heading(u"Your controls"_qs),
        B::bullets({
            u"**Allow AI tools to set the clipboard** lets a tool put a clip on your clipboard. It is off by "
            "default and never applies to a clip that holds a secret."_qs,
            u"Switch a tool off under **Apps allowed to connect** at any time; its next call is refused."_qs,
            u"**Open Access Log** shows every call with its time, tool, client and outcome, never clip contents. "
            "The log is `~/.local/state/Snipwell/Snipwell-MCP.log`."_qs,
            u"Clips a tool saves are marked as saved by an AI tool; they do not count towards the number of clips "
            "kept, and quick paste skips them until you have used them."_qs,
        }),
        B::heading(u"What is blanked"_qs),
        B::paragraph(u"Before anything leaves, private keys, API keys and tokens in common formats, JSON web tokens, "
                     "passwords in addresses and assignments such as `password=…` are replaced by **[redacted]**, "
                     "and a value that looks like a secret on its own is blanked whole. A password copied on its own "
                     "may not be recognised. Clips copied in ignored apps are never shown to AI tools."_qs),
        B::paragraph(u"Works with Claude Code and Claude Desktop. Not affiliated with Anthropic."_qs),
    }};
}

HelpTopic velvix(const Names &)
{
    return {u"velvix"_qs, u"Velvix"_qs, u"terminal"_qs, {
        B::paragraph(u"Velvix is a terminal for coding agents from the makers of Snipwell. While it runs, Snipwell "
                     "talks to it over its local control socket, which it finds through "
                     "`~/.local/share/Velvix/control.json`."_qs),
        B::heading(u"Tags"_qs),
        B::paragraph(u"A clip you copy in Velvix notes the pane it came from and that pane's project (its folder's "
                     "name; work in your home folder has none). The island shows the pane after the clip, the "
                     "Library lists the projects in its sidebar, and AI tools can search by project."_qs),
        B::heading(u"Sending a clip to an agent"_qs),
        B::paragraph(u"Right-click a clip in the island, or use the detail column of the Library, and choose **Send "
                     "to Velvix Agent**: the clip's text is typed into that agent's prompt. Images cannot be sent, "
                     "and panes that run a plain shell are not listed."_qs),
        B::heading(u"Turning it off"_qs),
        B::paragraph(u"Turn off **Use Velvix when it is running** in Settings > Velvix. Snipwell then asks Velvix "
                     "nothing and offers no agents."_qs),
    }};
}

HelpTopic privacy(const Names &)
{
    return {u"privacy"_qs, u"Privacy"_qs, u"shield"_qs, {
        B::paragraph(u"Everything stays on this computer: there is no account and no sync. Snipwell connects only to "
                     "a language model on this computer and, in builds that have one, to the update check."_qs),
        B::heading(u"Ignored apps"_qs),
        B::paragraph(u"What you copy in an ignored app is never saved and never shown to AI tools. Password managers "
                     "(KeePassXC, Bitwarden, 1Password, Passwords and Keys, KWallet and others) are ignored by "
                     "default; add or remove apps in Settings > Privacy."_qs),
        B::paragraph(u"Snipwell also skips what its source marks as secret (password managers such as KeePassXC set "
                     "`x-kde-passwordManagerHint`) or as concealed or transient."_qs),
        B::heading(u"How many clips are kept"_qs),
        B::paragraph(u"Snipwell keeps your last 5,000 clips unless you choose 1,000, 10,000 or 25,000 under **Keep "
                     "the last** in Settings > Privacy; the oldest go first. Pinned clips, clips with a shortcut and "
                     "clips saved by an AI tool do not count and are never removed this way. Lowering the number "
                     "asks first when clips would go."_qs),
        B::heading(u"Clearing"_qs),
        B::paragraph(u"**Clear History...** in the tray menu or in Settings removes every clip; leave **Keep pinned "
                     "clips** ticked to keep those. **Clear history when Snipwell quits** removes every clip that "
                     "is not pinned each time you quit. Neither can be undone."_qs),
        B::heading(u"Where things are kept"_qs),
        B::bullets({
            u"`~/.local/share/Snipwell/`: the history (`snipwell.sqlite`) and its images (`blobs/`). "
            "`SNIPWELL_DATA_DIR` moves it."_qs,
            u"`~/.config/Snipwell/Snipwell.json`: the preferences, one JSON object you may edit."_qs,
            u"`~/.local/state/Snipwell/Snipwell.log`: the diagnostic log, which never holds what you copied; "
            "`Snipwell-MCP.log` beside it records the calls of AI tools."_qs,
            u"`XDG_DATA_HOME`, `XDG_CONFIG_HOME` and `XDG_STATE_HOME` move these as usual."_qs,
        }),
    }};
}

HelpTopic settings(const Names &)
{
    return {u"settings"_qs, u"Settings and updates"_qs, u"gear"_qs, {
        B::paragraph(u"**Settings...** in the tray menu opens the settings. A change takes effect at once and is "
                     "kept in `~/.config/Snipwell/Snipwell.json`."_qs),
        B::bullets({
            u"**General**: the shortcuts and quick paste, whether pasting works, when the island opens, launch at "
            "login, screenshots and titles."_qs,
            u"**Privacy**: ignored apps, how many clips are kept, clearing the history."_qs,
            u"**AI Tools**: access for AI tools, the apps allowed to connect, registering with Claude Code and "
            "Claude Desktop, the access log."_qs,
            u"**Velvix**: the link to the Velvix terminal."_qs,
            u"**Updates**: the version, the log and update checks."_qs,
        }),
        B::paragraph(u"**Launch at login** writes `~/.config/autostart/net.brindlecove.snipwell.desktop`, which "
                     "desktops start when you log in."_qs),
        B::heading(u"Updates"_qs),
        B::paragraph(u"**Check for Updates...** in the tray menu and **Check Now** in Settings > Updates look for a "
                     "newer Snipwell at the address this build was made with. A build without one cannot check; a "
                     "Snipwell installed from a package is updated by your package manager."_qs),
    }};
}

HelpTopic license(const Names &)
{
    return {u"license"_qs, u"License"_qs, u"seal"_qs, {
        B::paragraph(u"The terms under which you may use, copy and pass on Snipwell are those its makers publish "
                     "with its source code. This copy states no others, and this page does not replace them."_qs),
        B::paragraph(u"The open-source components Snipwell is built on come under their own licences, listed in "
                     "**Acknowledgements**; the full texts are in `/usr/share/doc/<package>/copyright`."_qs),
        B::paragraph(u"Nothing you copy is sent to the makers of Snipwell: there is no account, no sync and no "
                     "usage reporting."_qs),
    }};
}

HelpTopic acknowledgements(const Names &)
{
    return {u"acknowledgements"_qs, u"Acknowledgements"_qs, u"doc"_qs, {
        B::paragraph(u"Snipwell is built on these open-source components, as your system provides them:"_qs),
        B::bullets({
            u"**Qt 6** (Core, GUI, Widgets, D-Bus, Network, SVG): GNU LGPL version 3 or GNU GPL version 2."_qs,
            u"**SQLite**, with its FTS5 full-text index: public domain."_qs,
            u"**Tesseract OCR**: Apache License 2.0; its image library **Leptonica**: BSD 2-clause licence."_qs,
            u"**ZXing-C++**: Apache License 2.0."_qs,
            u"**XCB** with its XTEST, XInput and key symbol libraries, and **xkbcommon**: MIT/X11-style "
            "licences."_qs,
            u"**GoogleTest**, for the tests only: BSD 3-clause licence."_qs,
        }),
        B::paragraph(u"Each licence text, with the authors' copyright notices, is in "
                     "`/usr/share/doc/<package>/copyright` of the package that installed the component. Thanks to "
                     "everyone who makes and keeps them."_qs),
    }};
}

} // namespace

namespace HelpContent {

QList<HelpTopic> topics()
{
    const Names names;
    return {start(names),   island(names),  library(names), shortcuts(names), sessions(names),
            queue(names),   images(names),  ai(names),      velvix(names),    privacy(names),
            settings(names), license(names), acknowledgements(names)};
}

} // namespace HelpContent
