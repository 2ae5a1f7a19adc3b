<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AIToolsTab</name>
    <message>
        <source>Allow AI tools to use Snipwell</source>
        <translation>KI-Werkzeugen den Zugriff auf Snipwell erlauben</translation>
    </message>
    <message>
        <source>Allow AI tools to set the clipboard</source>
        <translation>KI-Werkzeugen erlauben, die Zwischenablage zu setzen</translation>
    </message>
    <message>
        <source>An app shows up here the first time it connects.</source>
        <translation>Eine Anwendung erscheint hier, sobald sie sich zum ersten Mal verbindet.</translation>
    </message>
    <message>
        <source>AI tools can search your clips and read the ones you ask for. Common key and password formats are blanked out; a password copied on its own may not be. Clips from ignored apps are never shared.</source>
        <translation>KI-Werkzeuge können Ihre Einträge durchsuchen und die lesen, nach denen Sie fragen. Gängige Schlüssel- und Passwortformate werden geschwärzt; ein einzeln kopiertes Passwort womöglich nicht. Einträge aus ignorierten Anwendungen werden nie weitergegeben.</translation>
    </message>
    <message>
        <source>Apps allowed to connect</source>
        <translation>Anwendungen, die sich verbinden dürfen</translation>
    </message>
    <message>
        <source>Set up</source>
        <translation>Einrichten</translation>
    </message>
    <message>
        <source>Add to Claude Code</source>
        <translation>Zu Claude Code hinzufügen</translation>
    </message>
    <message>
        <source>Add to Claude Desktop</source>
        <translation>Zu Claude Desktop hinzufügen</translation>
    </message>
    <message>
        <source>Open Access Log</source>
        <translation>Zugriffsprotokoll öffnen</translation>
    </message>
    <message>
        <source>Works with Claude Code and Claude Desktop. Not affiliated with Anthropic.</source>
        <translation>Funktioniert mit Claude Code und Claude Desktop. Keine Verbindung zu Anthropic.</translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation>Claude Code</translation>
    </message>
    <message>
        <source>Claude Desktop</source>
        <translation>Claude Desktop</translation>
    </message>
    <message>
        <source>Adding to Claude Code...</source>
        <translation>Wird zu Claude Code hinzugefügt …</translation>
    </message>
</context>
<context>
    <name>AppChooser</name>
    <message>
        <source>Choose an app to ignore</source>
        <translation>Zu ignorierende Anwendung wählen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Could not read that app</source>
        <translation>Diese Anwendung konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Its desktop entry gives no app id Snipwell can use.</source>
        <translation>Ihr Desktop-Eintrag nennt keine Anwendungskennung, die Snipwell verwenden kann.</translation>
    </message>
    <message>
        <source>Search apps</source>
        <translation>Anwendungen suchen</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Anwendungen</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Snipwell could not open its history</source>
        <translation>Snipwell konnte seinen Verlauf nicht öffnen</translation>
    </message>
    <message>
        <source>%1

Snipwell will quit.</source>
        <translation>%1

Snipwell wird beendet.</translation>
    </message>
    <message>
        <source>Could not send the clip to %1</source>
        <translation>Der Eintrag konnte nicht an %1 gesendet werden</translation>
    </message>
    <message>
        <source>Clear your Snipwell history?</source>
        <translation>Snipwell-Verlauf leeren?</translation>
    </message>
    <message>
        <source>Every clip is removed. This can&apos;t be undone.</source>
        <translation>Alle Einträge werden entfernt. Das kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Verlauf leeren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Keep pinned clips</source>
        <translation>Angeheftete Einträge behalten</translation>
    </message>
    <message numerus="yes">
        <source>Keep only the last %Ln clip(s)?</source>
        <translation>
            <numerusform>Nur den letzten %Ln Eintrag behalten?</numerusform>
            <numerusform>Nur die letzten %Ln Einträge behalten?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln older clip(s) are removed now. Pinned clips stay. This can&apos;t be undone.</source>
        <translation>
            <numerusform>%Ln älterer Eintrag wird jetzt entfernt. Angeheftete Einträge bleiben. Das kann nicht rückgängig gemacht werden.</numerusform>
            <numerusform>%Ln ältere Einträge werden jetzt entfernt. Angeheftete Einträge bleiben. Das kann nicht rückgängig gemacht werden.</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Added to %1</source>
        <translation>Zu %1 hinzugefügt</translation>
    </message>
    <message>
        <source>Could not add Snipwell to %1</source>
        <translation>Snipwell konnte nicht zu %1 hinzugefügt werden</translation>
    </message>
</context>
<context>
    <name>ClipAccessibility</name>
    <message>
        <source>screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>from %1</source>
        <translation>aus %1</translation>
    </message>
    <message>
        <source>pinned</source>
        <translation>angeheftet</translation>
    </message>
    <message>
        <source>No clips match</source>
        <translation>Keine passenden Einträge</translation>
    </message>
    <message>
        <source>No clips</source>
        <translation>Keine Einträge</translation>
    </message>
    <message>
        <source>1 clip matches</source>
        <translation>1 passender Eintrag</translation>
    </message>
    <message>
        <source>1 clip</source>
        <translation>1 Eintrag</translation>
    </message>
    <message>
        <source>%1 clips match</source>
        <translation>%1 passende Einträge</translation>
    </message>
    <message>
        <source>%1 clips</source>
        <translation>%1 Einträge</translation>
    </message>
</context>
<context>
    <name>ClipDetail</name>
    <message>
        <source>Text in this image</source>
        <translation>Text in diesem Bild</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation>Im Dateimanager anzeigen</translation>
    </message>
    <message>
        <source>Open Link</source>
        <translation>Link öffnen</translation>
    </message>
    <message>
        <source>Send to Velvix Agent</source>
        <translation>An Velvix-Agent senden</translation>
    </message>
    <message>
        <source>Remove from Snipwell</source>
        <translation>Aus Snipwell entfernen</translation>
    </message>
    <message>
        <source>Shortcut:</source>
        <translation>Tastenkürzel:</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Aus %1</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannter Quelle</translation>
    </message>
    <message>
        <source>first copied %1 %2</source>
        <translation>zuerst kopiert am %1 um %2</translation>
    </message>
    <message>
        <source>project %1</source>
        <translation>Projekt %1</translation>
    </message>
    <message numerus="yes">
        <source>%n character(s)</source>
        <translation>
            <numerusform>%n Zeichen</numerusform>
            <numerusform>%n Zeichen</numerusform>
        </translation>
    </message>
    <message>
        <source>formatted</source>
        <translation>formatiert</translation>
    </message>
    <message>
        <source>Clip shortcut</source>
        <translation>Tastenkürzel des Eintrags</translation>
    </message>
    <message>
        <source>Clip text</source>
        <translation>Text des Eintrags</translation>
    </message>
    <message>
        <source>Text read in the image</source>
        <translation>Im Bild gelesener Text</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Edit the text (F2)</source>
        <translation>Text bearbeiten (F2)</translation>
    </message>
    <message>
        <source>Edit the clip&apos;s text</source>
        <translation>Text des Eintrags bearbeiten</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Save the text (Ctrl+Return)</source>
        <translation>Text speichern (Ctrl+Eingabetaste)</translation>
    </message>
    <message>
        <source>Save the edited text</source>
        <translation>Bearbeiteten Text speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Leave the text as it was (Esc)</source>
        <translation>Text unverändert lassen (Esc)</translation>
    </message>
    <message>
        <source>Cancel editing</source>
        <translation>Bearbeiten abbrechen</translation>
    </message>
    <message>
        <source>A new clip</source>
        <translation>Ein neuer Eintrag</translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation>Nicht gespeichert: %1</translation>
    </message>
</context>
<context>
    <name>ClipPreview</name>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Image %1 x %2</source>
        <translation>Bild %1 × %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>%1 nimmt keinen Wert</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 braucht %2</translation>
    </message>
    <message>
        <source>missing %1</source>
        <translation>%1 fehlt</translation>
    </message>
    <message>
        <source>unexpected %1</source>
        <translation>unerwartet: %1</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
    <message>
        <source>could not open the history: %1</source>
        <translation>Verlauf konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>there is no clip at position %1 (the history lists %2)</source>
        <translation>an Position %1 gibt es keinen Eintrag (der Verlauf umfasst %2)</translation>
    </message>
    <message>
        <source>%1 is neither a position (1, 2, ...) nor a clip id</source>
        <translation>%1 ist weder eine Position (1, 2, …) noch die Kennung eines Eintrags</translation>
    </message>
    <message>
        <source>there is no clip with the id %1</source>
        <translation>es gibt keinen Eintrag mit der Kennung %1</translation>
    </message>
    <message>
        <source>--limit needs a whole number from 1 up</source>
        <translation>--limit braucht eine ganze Zahl ab 1</translation>
    </message>
    <message>
        <source>the image file of this clip cannot be read</source>
        <translation>die Bilddatei dieses Eintrags kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>an image is not printed to a terminal: give --output FILE or redirect the output</source>
        <translation>ein Bild wird nicht in ein Terminal ausgegeben: geben Sie --output FILE an oder leiten Sie die Ausgabe um</translation>
    </message>
    <message>
        <source>could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Snipwell does not read images of the type %1</source>
        <translation>Snipwell liest keine Bilder vom Typ %1</translation>
    </message>
    <message>
        <source>--type takes text/plain or an image type, not %1</source>
        <translation>--type nimmt text/plain oder einen Bildtyp, nicht %1</translation>
    </message>
    <message>
        <source>an image is read from standard input, not given as TEXT</source>
        <translation>ein Bild wird von der Standardeingabe gelesen, nicht als TEXT angegeben</translation>
    </message>
    <message>
        <source>standard input does not hold an image Snipwell can read</source>
        <translation>die Standardeingabe enthält kein Bild, das Snipwell lesen kann</translation>
    </message>
    <message>
        <source>the image cannot be stored as PNG</source>
        <translation>das Bild kann nicht als PNG gespeichert werden</translation>
    </message>
    <message>
        <source>the image is larger than 25 MiB as PNG, which Snipwell does not keep</source>
        <translation>das Bild ist als PNG größer als 25 MiB; so große Bilder behält Snipwell nicht</translation>
    </message>
    <message>
        <source>the text is larger than 10 MiB, which Snipwell does not keep</source>
        <translation>der Text ist größer als 10 MiB; so große Texte behält Snipwell nicht</translation>
    </message>
    <message>
        <source>there is no text to add</source>
        <translation>es gibt keinen Text zum Hinzufügen</translation>
    </message>
    <message>
        <source>could not add the clip: %1</source>
        <translation>der Eintrag konnte nicht hinzugefügt werden: %1</translation>
    </message>
    <message numerus="yes">
        <source>exported %n clip(s)</source>
        <translation>
            <numerusform>%n Eintrag exportiert</numerusform>
            <numerusform>%n Einträge exportiert</numerusform>
        </translation>
    </message>
    <message>
        <source>could not read %1: %2</source>
        <translation>%1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>N is a number from 1 to 5</source>
        <translation>N ist eine Zahl von 1 bis 5</translation>
    </message>
    <message>
        <source>Snipwell is not running; start it first</source>
        <translation>Snipwell läuft nicht; starten Sie es zuerst</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>print one JSON array of objects instead of lines</source>
        <translation>ein JSON-Array von Objekten statt Zeilen ausgeben</translation>
    </message>
    <message>
        <source>list at most N clips (default 20)</source>
        <translation>höchstens N Einträge auflisten (Standard: 20)</translation>
    </message>
    <message>
        <source>REF is a position in the listing of `snipwell list` (1 is the first clip) or a clip&apos;s id.</source>
        <translation>REF ist eine Position in der Auflistung von `snipwell list` (1 ist der erste Eintrag) oder die Kennung eines Eintrags.</translation>
    </message>
    <message>
        <source>Plain output is one line per clip: the position, the kind (text, image or files), the app it was copied from and the first line of the clip (at most 80 characters), separated by tabs. With --json it is one JSON array of objects with id, position, kind, text (the whole text; for an image or files what the Library shows), app, appId, createdAt and lastUsedAt (ISO 8601, UTC), pinned and title.</source>
        <translation>Die einfache Ausgabe ist eine Zeile je Eintrag: die Position, die Art (text, image oder files), die Anwendung, aus der er kopiert wurde, und die erste Zeile des Eintrags (höchstens 80 Zeichen), durch Tabulatoren getrennt. Mit --json ist sie ein JSON-Array von Objekten mit id, position, kind, text (der ganze Text; bei einem Bild oder Dateien das, was die Bibliothek zeigt), app, appId, createdAt und lastUsedAt (ISO 8601, UTC), pinned und title.</translation>
    </message>
    <message>
        <source>list the clips in the island&apos;s order</source>
        <translation>die Einträge in der Reihenfolge der Insel auflisten</translation>
    </message>
    <message>
        <source>Lists the clips as the island orders them: pinned clips first, then the most recently used.</source>
        <translation>Listet die Einträge so auf, wie die Insel sie ordnet: zuerst die angehefteten, dann die zuletzt verwendeten.</translation>
    </message>
    <message>
        <source>find clips by the words in them</source>
        <translation>Einträge anhand der enthaltenen Wörter finden</translation>
    </message>
    <message>
        <source>Searches the history the way the island&apos;s search field does: every word must start a word of the clip, its title, its app or the text read in its image.</source>
        <translation>Durchsucht den Verlauf wie das Suchfeld der Insel: Jedes Wort muss ein Wort des Eintrags, seines Titels, seiner Anwendung oder des in seinem Bild gelesenen Texts beginnen.</translation>
    </message>
    <message>
        <source>print a clip</source>
        <translation>einen Eintrag ausgeben</translation>
    </message>
    <message>
        <source>Prints a text clip&apos;s text exactly as it was copied (no newline is added), a files clip&apos;s paths one per line, and an image clip&apos;s PNG when standard output is not a terminal. With --output the clip is written to FILE instead.</source>
        <translation>Gibt den Text eines Texteintrags genau so aus, wie er kopiert wurde (ohne angehängten Zeilenumbruch), die Pfade eines Dateieintrags je Zeile einen und das PNG eines Bildeintrags, wenn die Standardausgabe kein Terminal ist. Mit --output wird der Eintrag stattdessen in FILE geschrieben.</translation>
    </message>
    <message>
        <source>write the clip to FILE</source>
        <translation>den Eintrag in FILE schreiben</translation>
    </message>
    <message>
        <source>add a clip</source>
        <translation>einen Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Adds TEXT to the history, or standard input when TEXT is not given, and prints the clip&apos;s id. With --type and an image type (image/png, image/jpeg and the others Snipwell reads) the image on standard input is added. Adding what the history already holds moves that clip to the top, as a copy does. Text over 10 MiB is refused.</source>
        <translation>Fügt TEXT zum Verlauf hinzu, ohne TEXT die Standardeingabe, und gibt die Kennung des Eintrags aus. Mit --type und einem Bildtyp (image/png, image/jpeg und die anderen, die Snipwell liest) wird das Bild auf der Standardeingabe hinzugefügt. Was der Verlauf schon enthält, rückt beim Hinzufügen nach oben, wie beim Kopieren. Text über 10 MiB wird abgelehnt.</translation>
    </message>
    <message>
        <source>what standard input holds (default text/plain)</source>
        <translation>was die Standardeingabe enthält (Standard: text/plain)</translation>
    </message>
    <message>
        <source>put a clip on the clipboard</source>
        <translation>einen Eintrag in die Zwischenablage legen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to put the clip on the clipboard, like Copy in the Library.</source>
        <translation>Bittet das laufende Snipwell, den Eintrag in die Zwischenablage zu legen, wie „Kopieren“ in der Bibliothek.</translation>
    </message>
    <message>
        <source>paste a clip into the app in front</source>
        <translation>einen Eintrag in die Anwendung im Vordergrund einfügen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to paste the clip into the app you are in, like a pick in the Library.</source>
        <translation>Bittet das laufende Snipwell, den Eintrag in die Anwendung einzufügen, in der Sie gerade sind, wie eine Auswahl in der Bibliothek.</translation>
    </message>
    <message>
        <source>pin a clip</source>
        <translation>einen Eintrag anheften</translation>
    </message>
    <message>
        <source>Pins the clip: it is listed first and never removed to keep the history short.</source>
        <translation>Heftet den Eintrag an: Er steht zuerst in der Liste und wird nie entfernt, um den Verlauf kurz zu halten.</translation>
    </message>
    <message>
        <source>unpin a clip</source>
        <translation>einen Eintrag lösen</translation>
    </message>
    <message>
        <source>Takes the pin off the clip.</source>
        <translation>Löst den angehefteten Eintrag.</translation>
    </message>
    <message>
        <source>remove clips</source>
        <translation>Einträge entfernen</translation>
    </message>
    <message>
        <source>Removes the clips from the history. Positions all refer to the listing before the first removal.</source>
        <translation>Entfernt die Einträge aus dem Verlauf. Alle Positionen beziehen sich auf die Auflistung vor dem ersten Entfernen.</translation>
    </message>
    <message>
        <source>write the whole history to a file</source>
        <translation>den ganzen Verlauf in eine Datei schreiben</translation>
    </message>
    <message>
        <source>Writes every clip with every stored field, rich text and images included, to FILE (- for standard output) as JSON Lines: a first line {&quot;format&quot;: &quot;snipwell-export&quot;, &quot;version&quot;: 1, ...}, then one object per clip with images in base64.</source>
        <translation>Schreibt jeden Eintrag mit allen gespeicherten Feldern, formatierten Text und Bilder eingeschlossen, als JSON Lines in FILE (- für die Standardausgabe): eine erste Zeile {&quot;format&quot;: &quot;snipwell-export&quot;, &quot;version&quot;: 1, ...}, dann ein Objekt je Eintrag, Bilder in Base64.</translation>
    </message>
    <message>
        <source>merge an export into the history</source>
        <translation>einen Export in den Verlauf übernehmen</translation>
    </message>
    <message>
        <source>Reads an export from FILE (- for standard input) and adds the clips the history does not hold yet. A clip whose content is already there is not added again; it keeps the later dates and the pin of either. Lines that are not readable, or longer than 64 MiB, are skipped and counted. It ends with a line saying how many clips were imported and skipped.</source>
        <translation>Liest einen Export aus FILE (- für die Standardeingabe) und fügt die Einträge hinzu, die der Verlauf noch nicht enthält. Ein Eintrag, dessen Inhalt schon vorhanden ist, wird nicht erneut hinzugefügt; er behält die späteren Daten und die Anheftung von beiden. Unlesbare Zeilen oder solche über 64 MiB werden übersprungen und gezählt. Zum Schluss sagt eine Zeile, wie viele Einträge importiert und übersprungen wurden.</translation>
    </message>
    <message>
        <source>open or close the island</source>
        <translation>die Insel öffnen oder schließen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to open the island, or to close it when it is open. Bind it to a key in your desktop&apos;s or compositor&apos;s keyboard settings.</source>
        <translation>Bittet das laufende Snipwell, die Insel zu öffnen oder, wenn sie offen ist, zu schließen. Legen Sie es in den Tastatureinstellungen Ihrer Arbeitsumgebung oder Ihres Compositors auf eine Taste.</translation>
    </message>
    <message>
        <source>paste one of your five latest copies</source>
        <translation>eine Ihrer fünf letzten Kopien einfügen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to paste your N-th latest copy (N from 1 to 5), as its quick paste shortcut does.</source>
        <translation>Bittet das laufende Snipwell, Ihre N-letzte Kopie einzufügen (N von 1 bis 5), wie es das Tastenkürzel für Schnelleinfügen tut.</translation>
    </message>
    <message>
        <source>paste the next clip of the paste queue</source>
        <translation>den nächsten Eintrag der Warteschlange einfügen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to paste the next queued clip.</source>
        <translation>Bittet das laufende Snipwell, den nächsten Eintrag der Warteschlange einzufügen.</translation>
    </message>
    <message>
        <source>open the Library</source>
        <translation>die Bibliothek öffnen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to open its Library window.</source>
        <translation>Bittet das laufende Snipwell, sein Bibliotheksfenster zu öffnen.</translation>
    </message>
    <message>
        <source>open the settings</source>
        <translation>die Einstellungen öffnen</translation>
    </message>
    <message>
        <source>Asks the running Snipwell to open its settings window.</source>
        <translation>Bittet das laufende Snipwell, sein Einstellungsfenster zu öffnen.</translation>
    </message>
    <message>
        <source>explain a command</source>
        <translation>einen Befehl erklären</translation>
    </message>
    <message>
        <source>Prints what the command does and takes; without one, the list of commands.</source>
        <translation>Gibt aus, was der Befehl tut und welche Angaben er nimmt; ohne Befehl die Liste der Befehle.</translation>
    </message>
    <message>
        <source>open the Library (in the running Snipwell, else after starting)</source>
        <translation>die Bibliothek öffnen (im laufenden Snipwell, sonst nach dem Start)</translation>
    </message>
    <message>
        <source>open the settings (in the running Snipwell, else after starting)</source>
        <translation>die Einstellungen öffnen (im laufenden Snipwell, sonst nach dem Start)</translation>
    </message>
    <message>
        <source>serve the Model Context Protocol on standard input and output</source>
        <translation>das Model Context Protocol auf Standardein- und -ausgabe bereitstellen</translation>
    </message>
    <message>
        <source>print the version</source>
        <translation>die Version ausgeben</translation>
    </message>
    <message>
        <source>print this text</source>
        <translation>diesen Text ausgeben</translation>
    </message>
    <message>
        <source>done</source>
        <translation>erledigt</translation>
    </message>
    <message>
        <source>not found or refused (standard error says why)</source>
        <translation>nicht gefunden oder abgelehnt (die Standardfehlerausgabe sagt, warum)</translation>
    </message>
    <message>
        <source>the command was not used as its usage line says</source>
        <translation>der Befehl wurde nicht so verwendet, wie seine Aufrufzeile sagt</translation>
    </message>
    <message>
        <source>the command needs the running Snipwell and none runs</source>
        <translation>der Befehl braucht das laufende Snipwell, und keines läuft</translation>
    </message>
    <message>
        <source>Usage: snipwell [--library | --settings]
       snipwell --mcp
       snipwell COMMAND [ARGUMENTS]

A clipboard history that lives in the tray. Started without a command it runs in the tray (or
opens the Library of the Snipwell already running).

Commands:
</source>
        <translation>Aufruf: snipwell [--library | --settings]
        snipwell --mcp
        snipwell COMMAND [ARGUMENTS]

Ein Verlauf der Zwischenablage, der im Systemabschnitt der Kontrollleiste wohnt. Ohne Befehl
gestartet läuft er dort (oder öffnet die Bibliothek des bereits laufenden Snipwell).

Befehle:
</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>`snipwell help COMMAND` explains a command. Exit status:</source>
        <translation>`snipwell help COMMAND` erklärt einen Befehl. Rückgabewert:</translation>
    </message>
    <message>
        <source>Usage: %1</source>
        <translation>Aufruf: %1</translation>
    </message>
</context>
<context>
    <name>CompositorBindingsView</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Add to GNOME Keyboard Shortcuts</source>
        <translation>Zu GNOME-Tastenkürzeln hinzufügen</translation>
    </message>
    <message>
        <source>This desktop does not let Snipwell register its shortcuts. Add these lines to your compositor&apos;s configuration, or bind the same commands in your desktop&apos;s keyboard settings.</source>
        <translation>Diese Arbeitsumgebung lässt Snipwell keine Tastenkürzel anmelden. Fügen Sie diese Zeilen in die Konfiguration Ihres Compositors ein oder legen Sie dieselben Befehle in den Tastatureinstellungen Ihrer Arbeitsumgebung fest.</translation>
    </message>
    <message>
        <source>sway and i3</source>
        <translation>sway und i3</translation>
    </message>
    <message>
        <source>Hyprland</source>
        <translation>Hyprland</translation>
    </message>
    <message>
        <source>Compositor configuration lines</source>
        <translation>Zeilen für die Compositor-Konfiguration</translation>
    </message>
    <message>
        <source>Added. GNOME Settings lists them under Keyboard &gt; Custom Shortcuts.</source>
        <translation>Hinzugefügt. Die GNOME-Einstellungen führen sie unter Tastatur &gt; Eigene Tastenkürzel.</translation>
    </message>
    <message>
        <source>GNOME&apos;s shortcuts could not be changed: %1</source>
        <translation>Die Tastenkürzel von GNOME ließen sich nicht ändern: %1</translation>
    </message>
</context>
<context>
    <name>GeneralTab</name>
    <message>
        <source>Allowed</source>
        <translation>Erlaubt</translation>
    </message>
    <message>
        <source>Allow Pasting...</source>
        <translation>Einfügen erlauben …</translation>
    </message>
    <message>
        <source>Snipwell needs an X display with the XTEST extension to paste into the app you were in.</source>
        <translation>Snipwell braucht eine X-Anzeige mit der XTEST-Erweiterung, um in die Anwendung einzufügen, in der Sie waren.</translation>
    </message>
    <message>
        <source>Open the island on hover</source>
        <translation>Insel beim Darüberfahren öffnen</translation>
    </message>
    <message>
        <source>Also on screens without a notch</source>
        <translation>Auch auf Bildschirmen ohne Notch</translation>
    </message>
    <message>
        <source>Type in the island after hovering 1 second</source>
        <translation>Nach 1 Sekunde Darüberfahren in der Insel tippen</translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>The autostart entry starts a Snipwell that is no longer there. Turn this on to start this one.</source>
        <translation>Der Autostart-Eintrag startet ein Snipwell, das es nicht mehr gibt. Schalten Sie dies ein, um dieses zu starten.</translation>
    </message>
    <message>
        <source>Save screenshots to Snipwell</source>
        <translation>Bildschirmfotos in Snipwell speichern</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>Quick paste 1 to 5</source>
        <translation>Schnelleinfügen 1 bis 5</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Paste permission</source>
        <translation>Einfügeberechtigung</translation>
    </message>
    <message>
        <source>Island</source>
        <translation>Insel</translation>
    </message>
    <message>
        <source>On a screen with a notch the island opens when you hover over it. Turn this off to open it only with its shortcut.</source>
        <translation>Auf einem Bildschirm mit Notch öffnet sich die Insel, wenn Sie mit dem Mauszeiger darüberfahren. Schalten Sie dies aus, um sie nur mit ihrem Tastenkürzel zu öffnen.</translation>
    </message>
    <message>
        <source>Startup</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Clips</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Titles and search terms with a local language model</source>
        <translation>Titel und Suchbegriffe mit einem lokalen Sprachmodell</translation>
    </message>
    <message>
        <source>Done on this computer only. Nothing is sent anywhere.</source>
        <translation>Geschieht nur auf diesem Computer. Nichts wird irgendwohin gesendet.</translation>
    </message>
    <message>
        <source>the first one it lists</source>
        <translation>das erste, das es anbietet</translation>
    </message>
    <message>
        <source>Language model address</source>
        <translation>Adresse des Sprachmodells</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modell</translation>
    </message>
    <message>
        <source>No language model answers at this address now.</source>
        <translation>Unter dieser Adresse antwortet zurzeit kein Sprachmodell.</translation>
    </message>
    <message>
        <source>Hold these with 1 to 5 to paste one of your last five clips.</source>
        <translation>Halten Sie diese Tasten mit 1 bis 5, um einen Ihrer letzten fünf Einträge einzufügen.</translation>
    </message>
    <message>
        <source>Always paste as plain text</source>
        <translation>Immer als reinen Text einfügen</translation>
    </message>
    <message>
        <source>Shift+Return or Shift+click pastes the other way: as plain text, or with its formatting when this is on.</source>
        <translation>Umschalt+Eingabetaste oder Umschalt+Klick fügt auf die andere Art ein: als reinen Text oder, wenn dies eingeschaltet ist, mit Formatierung.</translation>
    </message>
</context>
<context>
    <name>GlobalShortcut</name>
    <message>
        <source>%1 is already &quot;%2&quot;</source>
        <translation>%1 ist bereits „%2“</translation>
    </message>
    <message>
        <source>%1 is already a clip&apos;s shortcut</source>
        <translation>%1 ist bereits das Tastenkürzel eines Eintrags</translation>
    </message>
    <message>
        <source>Open the island</source>
        <translation>Insel öffnen</translation>
    </message>
    <message>
        <source>Open the Library</source>
        <translation>Bibliothek öffnen</translation>
    </message>
    <message>
        <source>Paste next in queue</source>
        <translation>Nächsten aus der Warteschlange einfügen</translation>
    </message>
    <message>
        <source>%1 is already used for quick paste</source>
        <translation>%1 wird bereits für das Schnelleinfügen verwendet</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Getting started</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Snipwell keeps what you copy (text with its formatting, images and files) and every new screenshot in a history on this computer. You get clips back from the island, the Library, the paste queue and a few shortcuts that work in every app.</source>
        <translation>Snipwell bewahrt auf, was Sie kopieren (Text mit seiner Formatierung, Bilder und Dateien), und jedes neue Bildschirmfoto in einem Verlauf auf diesem Computer. Die Einträge bekommen Sie über die Insel, die Bibliothek, die Warteschlange und einige Tastenkürzel zurück, die in jeder Anwendung funktionieren.</translation>
    </message>
    <message>
        <source>The tray icon</source>
        <translation>Das Symbol im Systemabschnitt</translation>
    </message>
    <message>
        <source>Snipwell lives in the tray of your panel. Click the icon to open the island; its menu shows how many clips are stashed and opens the Library, Settings and this help. Desktops without a tray (GNOME shows none unless an extension adds one) show no icon, but Snipwell runs all the same: start it again from your app launcher to open its Library.</source>
        <translation>Snipwell wohnt im Systemabschnitt Ihrer Kontrollleiste. Ein Klick auf das Symbol öffnet die Insel; sein Menü zeigt, wie viele Einträge in der Ablage liegen, und öffnet die Bibliothek, die Einstellungen und diese Hilfe. Arbeitsumgebungen ohne Systemabschnitt (GNOME zeigt keinen, sofern keine Erweiterung ihn nachrüstet) zeigen kein Symbol, doch Snipwell läuft trotzdem: Starten Sie es erneut aus Ihrem Anwendungsstarter, um seine Bibliothek zu öffnen.</translation>
    </message>
    <message>
        <source>The island</source>
        <translation>Die Insel</translation>
    </message>
    <message>
        <source>A small black panel that drops down from the top of the screen with your nine latest clips, pinned ones first, and a search over the whole history. Press **%1** to open it and pick a clip: it is pasted into the app you are in.</source>
        <translation>Eine kleine schwarze Leiste, die vom oberen Bildschirmrand herunterklappt, mit Ihren neun neuesten Einträgen, angeheftete zuerst, und einer Suche über den ganzen Verlauf. Drücken Sie **%1**, um sie zu öffnen, und wählen Sie einen Eintrag: Er wird in die Anwendung eingefügt, in der Sie gerade sind.</translation>
    </message>
    <message>
        <source>The Library</source>
        <translation>Die Bibliothek</translation>
    </message>
    <message>
        <source>A window with the whole history: filters by kind, app and Velvix project, a list of up to 1,000 clips and a preview of the one you select. Press **%1** or choose **Open Library** in the menu.</source>
        <translation>Ein Fenster mit dem ganzen Verlauf: Filter nach Art, Anwendung und Velvix-Projekt, eine Liste mit bis zu 1.000 Einträgen und eine Vorschau des ausgewählten. Drücken Sie **%1** oder wählen Sie **Bibliothek öffnen** im Menü.</translation>
    </message>
    <message>
        <source>Pasting</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Picking a clip puts it on the clipboard and presses Ctrl+V for you in the app you were in (Ctrl+Shift+V in terminals, Shift+Insert in xterm and rxvt). Snipwell sends that key press through the XTEST extension of the X display, which X11 sessions and XWayland offer; there is no permission to grant. Where it cannot, picking a clip copies it and you press Ctrl+V yourself, and **Allow Pasting...** appears in the menu to explain why. **Pasting, X11 and Wayland** tells more.</source>
        <translation>Ein gewählter Eintrag kommt in die Zwischenablage, und Snipwell drückt für Sie Ctrl+V in der Anwendung, in der Sie waren (Ctrl+Umschalt+V in Terminals, Umschalt+Einfg in xterm und rxvt). Diesen Tastendruck sendet Snipwell über die XTEST-Erweiterung der X-Anzeige, die X11-Sitzungen und XWayland anbieten; eine Berechtigung ist nicht zu erteilen. Wo das nicht geht, wird ein gewählter Eintrag nur kopiert, Sie drücken Ctrl+V selbst, und im Menü erscheint **Einfügen erlauben …** mit einer Erklärung. Mehr dazu unter **Einfügen, X11 und Wayland**.</translation>
    </message>
    <message>
        <source>The island is a panel in your desktop&apos;s light or dark colours at the top centre of the screen that drops down with the nine clips you used last, pinned clips first. It never takes the focus from your app, so a clip you pick lands where you were typing.</source>
        <translation>Die Insel ist eine Leiste in den hellen oder dunklen Farben Ihrer Arbeitsumgebung oben in der Bildschirmmitte, die mit den neun zuletzt verwendeten Einträgen herunterklappt, angeheftete zuerst. Sie nimmt Ihrer Anwendung nie den Fokus, daher landet ein gewählter Eintrag dort, wo Sie getippt haben.</translation>
    </message>
    <message>
        <source>Opening it</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Press **%1** (the default, changeable in Settings &gt; General), click the tray icon or choose **Open Snipwell** in its menu. Opened this way it holds the keyboard: type to search at once. The same shortcut closes it; so do %2, a click anywhere else and picking a clip.</source>
        <translation>Drücken Sie **%1** (die Voreinstellung, änderbar unter Einstellungen &gt; Allgemein), klicken Sie auf das Symbol im Systemabschnitt oder wählen Sie **Snipwell öffnen** in seinem Menü. So geöffnet erhält sie die Tastatur: Tippen Sie, um sofort zu suchen. Dasselbe Tastenkürzel schließt sie wieder, ebenso %2, ein Klick woandershin und die Wahl eines Eintrags.</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Type in **Search your stash** to search the whole history. Every word you type matches the start of a word in a clip&apos;s text, in the text read from an image, or in its title and keywords. Up to fifty matches show, pinned clips first, then the ones you used last, with the matched word starts highlighted; %1 clears the search.</source>
        <translation>Tippen Sie in **Ablage durchsuchen**, um den ganzen Verlauf zu durchsuchen. Jedes getippte Wort passt auf den Anfang eines Worts im Text eines Eintrags, im aus einem Bild gelesenen Text oder in seinem Titel und seinen Stichwörtern. Bis zu fünfzig Treffer werden gezeigt, angeheftete zuerst, dann die zuletzt verwendeten, die passenden Wortanfänge hervorgehoben; %1 leert die Suche.</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Tastatur</translation>
    </message>
    <message>
        <source>Move the selection; past the ninth match the rows scroll</source>
        <translation>Auswahl bewegen; nach dem neunten Treffer rollen die Zeilen</translation>
    </message>
    <message>
        <source>Paste the selected clip</source>
        <translation>Ausgewählten Eintrag einfügen</translation>
    </message>
    <message>
        <source>Paste the clip with that number among the rows in view</source>
        <translation>Den Eintrag mit dieser Nummer unter den sichtbaren Zeilen einfügen</translation>
    </message>
    <message>
        <source>Copy the selected clip without pasting it, and close the island</source>
        <translation>Ausgewählten Eintrag kopieren, ohne ihn einzufügen, und die Insel schließen</translation>
    </message>
    <message>
        <source>Pin or unpin the selected clip</source>
        <translation>Ausgewählten Eintrag anheften oder lösen</translation>
    </message>
    <message>
        <source>Add the selected clip to the paste queue</source>
        <translation>Ausgewählten Eintrag zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Remove the selected clip; for five seconds **Undo** (or Ctrl+Z) brings it back as it was, pin, shortcut and image included</source>
        <translation>Ausgewählten Eintrag entfernen; fünf Sekunden lang holt **Rückgängig** (oder Ctrl+Z) ihn unverändert zurück, samt Anheftung, Tastenkürzel und Bild</translation>
    </message>
    <message>
        <source>Menu / Shift+F10</source>
        <translation>Menü / Umschalt+F10</translation>
    </message>
    <message>
        <source>Open the selected clip&apos;s menu</source>
        <translation>Menü des ausgewählten Eintrags öffnen</translation>
    </message>
    <message>
        <source>Clear the search, or close the island when there is none</source>
        <translation>Suche leeren oder, wenn es keine gibt, die Insel schließen</translation>
    </message>
    <message>
        <source>Close the island</source>
        <translation>Insel schließen</translation>
    </message>
    <message>
        <source>Your other Snipwell shortcuts keep working while the island is open: %1 opens the Library, and quick paste or a clip&apos;s own shortcut pastes at once.</source>
        <translation>Ihre anderen Snipwell-Tastenkürzel funktionieren weiter, während die Insel offen ist: %1 öffnet die Bibliothek, und Schnelleinfügen oder das eigene Tastenkürzel eines Eintrags fügt sofort ein.</translation>
    </message>
    <message>
        <source>Picking and managing clips</source>
        <translation>Einträge wählen und verwalten</translation>
    </message>
    <message>
        <source>Click a row to paste it. Without a way to paste, the clip is only copied.</source>
        <translation>Klicken Sie auf eine Zeile, um sie einzufügen. Ohne Möglichkeit zum Einfügen wird der Eintrag nur kopiert.</translation>
    </message>
    <message>
        <source>Hover over a row for its pin and remove buttons. Pinned clips stay at the top and are never trimmed.</source>
        <translation>Fahren Sie über eine Zeile, um ihre Knöpfe zum Anheften und Entfernen zu sehen. Angeheftete Einträge bleiben oben und werden nie gekürzt.</translation>
    </message>
    <message>
        <source>Right-click a row for **Paste**, **Copy**, **Pin**, **Add to Paste Queue**, **Send to Velvix Agent** (while agents run in Velvix) and **Remove from Snipwell**.</source>
        <translation>Ein Rechtsklick auf eine Zeile bietet **Einfügen**, **Kopieren**, **Anheften**, **Zur Warteschlange hinzufügen**, **An Velvix-Agent senden** (während Agenten in Velvix laufen) und **Aus Snipwell entfernen**.</translation>
    </message>
    <message>
        <source>Drag a row into another app to drop its text, its image or its first file.</source>
        <translation>Ziehen Sie eine Zeile in eine andere Anwendung, um dort ihren Text, ihr Bild oder ihre erste Datei abzulegen.</translation>
    </message>
    <message>
        <source>The stacked squares beside the search field open the Library (%1).</source>
        <translation>Die gestapelten Quadrate neben dem Suchfeld öffnen die Bibliothek (%1).</translation>
    </message>
    <message>
        <source>Screens without a notch</source>
        <translation>Bildschirme ohne Notch</translation>
    </message>
    <message>
        <source>The island was made for screens with a camera notch. On this computer it sits at the top centre of the primary screen, as high as the top panel, and only its shortcut, the tray icon and the menu open it. Turn on **Also on screens without a notch** in Settings &gt; General (with **Open the island on hover**, which is off by default) and resting the pointer on that spot opens it too; with **Type in the island after hovering 1 second** it then takes the keyboard after a second.</source>
        <translation>Die Insel wurde für Bildschirme mit Kamera-Notch gemacht. Auf diesem Computer sitzt sie oben in der Mitte des Hauptbildschirms, so hoch wie die obere Leiste, und nur ihr Tastenkürzel, das Symbol im Systemabschnitt und das Menü öffnen sie. Schalten Sie unter Einstellungen &gt; Allgemein **Auch auf Bildschirmen ohne Notch** ein (zusammen mit **Insel beim Darüberfahren öffnen**, das anfangs aus ist), dann öffnet sie sich auch, wenn der Mauszeiger an dieser Stelle ruht; mit **Nach 1 Sekunde Darüberfahren in der Insel tippen** erhält sie nach einer Sekunde die Tastatur.</translation>
    </message>
    <message>
        <source>The Library is a window over your whole history. Open it with **%1**, with **Open Library** in the tray menu or with the stacked squares in the island. Snipwell remembers the app you were in, so a clip you paste from the Library goes back into it.</source>
        <translation>Die Bibliothek ist ein Fenster über Ihren ganzen Verlauf. Öffnen Sie sie mit **%1**, mit **Bibliothek öffnen** im Menü des Systemabschnitts oder mit den gestapelten Quadraten in der Insel. Snipwell merkt sich die Anwendung, in der Sie waren, daher geht ein Eintrag, den Sie aus der Bibliothek einfügen, dorthin zurück.</translation>
    </message>
    <message>
        <source>Three columns</source>
        <translation>Drei Spalten</translation>
    </message>
    <message>
        <source>**Sidebar**: All, Pinned, Text, Links, Images, Screenshots and Files; then your Velvix projects (while Velvix runs) and the apps you copied from, each with its count.</source>
        <translation>**Seitenleiste**: Alle, Angeheftet, Text, Links, Bilder, Bildschirmfotos und Dateien; dann Ihre Velvix-Projekte (während Velvix läuft) und die Anwendungen, aus denen Sie kopiert haben, jeweils mit ihrer Anzahl.</translation>
    </message>
    <message>
        <source>**List**: up to 1,000 clips, pinned first, then the most recently used. The search field searches within the filter you chose.</source>
        <translation>**Liste**: bis zu 1.000 Einträge, angeheftete zuerst, dann die zuletzt verwendeten. Das Suchfeld sucht innerhalb des gewählten Filters.</translation>
    </message>
    <message>
        <source>**Detail**: the selected clip in full (text you can select, an image with the text read from it, or its files) and a line that says where it came from, when it was first copied and how long it is.</source>
        <translation>**Details**: der ausgewählte Eintrag vollständig (Text zum Markieren, ein Bild mit dem daraus gelesenen Text oder seine Dateien) und eine Zeile, die sagt, woher er stammt, wann er zuerst kopiert wurde und wie lang er ist.</translation>
    </message>
    <message>
        <source>What you can do with a clip</source>
        <translation>Was Sie mit einem Eintrag tun können</translation>
    </message>
    <message>
        <source>**Paste** (%1) hides the Library and pastes the clip into the app you came from.</source>
        <translation>**Einfügen** (%1) blendet die Bibliothek aus und fügt den Eintrag in die Anwendung ein, aus der Sie kamen.</translation>
    </message>
    <message>
        <source>**Copy** (Ctrl+C in the list) puts it on the clipboard and leaves the window open.</source>
        <translation>**Kopieren** (Ctrl+C in der Liste) legt ihn in die Zwischenablage und lässt das Fenster offen.</translation>
    </message>
    <message>
        <source>**Pin** or **Unpin** it, or **Remove** it from Snipwell.</source>
        <translation>**Anheften** oder **Lösen** oder mit **Entfernen** aus Snipwell löschen.</translation>
    </message>
    <message>
        <source>**Show in File Manager** for an image or a file (the file selected in its folder), **Open Link** for a link.</source>
        <translation>**Im Dateimanager anzeigen** für ein Bild oder eine Datei (die Datei in ihrem Ordner ausgewählt), **Link öffnen** für einen Link.</translation>
    </message>
    <message>
        <source>Give it a **Shortcut** of its own: a global shortcut that pastes this clip in any app.</source>
        <translation>Ihm ein eigenes **Tastenkürzel** geben: ein globales Tastenkürzel, das diesen Eintrag in jeder Anwendung einfügt.</translation>
    </message>
    <message>
        <source>**Send to Velvix Agent** types its text into an agent&apos;s prompt while Velvix runs.</source>
        <translation>**An Velvix-Agent senden** tippt seinen Text in die Eingabe eines Agenten, während Velvix läuft.</translation>
    </message>
    <message>
        <source>Selecting several clips</source>
        <translation>Mehrere Einträge auswählen</translation>
    </message>
    <message>
        <source>Ctrl-click and Shift-click select several clips. The detail column then offers **Add to Paste Queue**, **Copy** and **Remove** for all of them, and so does the right-click menu. Copying several clips puts their texts on the clipboard as one, a line each; files become their addresses, or stay files when only files are selected.</source>
        <translation>Ctrl-Klick und Umschalt-Klick wählen mehrere Einträge aus. Die Detailspalte bietet dann **Zur Warteschlange hinzufügen**, **Kopieren** und **Entfernen** für alle an, ebenso das Kontextmenü. Mehrere kopierte Einträge kommen als ein Text in die Zwischenablage, je eine Zeile; Dateien werden zu ihren Adressen oder bleiben Dateien, wenn nur Dateien ausgewählt sind.</translation>
    </message>
    <message>
        <source>**Esc** or **Ctrl+W** closes the Library. Esc also closes Settings and this help (it first clears the help&apos;s search, and leaves Settings open while you type in a field).</source>
        <translation>**Esc** oder **Ctrl+W** schließt die Bibliothek. Esc schließt auch die Einstellungen und diese Hilfe (es leert zuerst die Suche der Hilfe und lässt die Einstellungen offen, während Sie in ein Feld tippen).</translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>These shortcuts work in every app without switching to Snipwell. The defaults:</source>
        <translation>Diese Tastenkürzel funktionieren in jeder Anwendung, ohne zu Snipwell zu wechseln. Die Voreinstellungen:</translation>
    </message>
    <message>
        <source>Open the island (again to close it)</source>
        <translation>Insel öffnen (erneut drücken zum Schließen)</translation>
    </message>
    <message>
        <source>Open the Library</source>
        <translation>Bibliothek öffnen</translation>
    </message>
    <message>
        <source>Paste the next clip in the paste queue</source>
        <translation>Den nächsten Eintrag der Warteschlange einfügen</translation>
    </message>
    <message>
        <source>Quick paste: one of your five latest copies</source>
        <translation>Schnelleinfügen: eine Ihrer fünf letzten Kopien</translation>
    </message>
    <message>
        <source>Change them in Settings &gt; General: click a shortcut, then press the new combination.</source>
        <translation>Ändern Sie sie unter Einstellungen &gt; Allgemein: Klicken Sie auf ein Tastenkürzel und drücken Sie dann die neue Kombination.</translation>
    </message>
    <message>
        <source>Quick paste</source>
        <translation>Schnelleinfügen</translation>
    </message>
    <message>
        <source>Hold **%1** and press a digit from 1 to 5 to paste one of your five most recent copies: 1 is the latest, 2 the one before, and so on. Only the time you last used a clip counts, not pinning, and clips saved by an AI tool count once you have used them. Settings &gt; General offers **Ctrl+Super**, **Super+Alt** or **Ctrl+Alt** as the keys to hold.</source>
        <translation>Halten Sie **%1** und drücken Sie eine Ziffer von 1 bis 5, um eine Ihrer fünf letzten Kopien einzufügen: 1 ist die neueste, 2 die davor und so weiter. Es zählt nur, wann Sie einen Eintrag zuletzt verwendet haben, nicht das Anheften, und von einem KI-Werkzeug gespeicherte Einträge zählen, sobald Sie sie verwendet haben. Unter Einstellungen &gt; Allgemein stehen **Ctrl+Super**, **Super+Alt** oder **Ctrl+Alt** als zu haltende Tasten zur Wahl.</translation>
    </message>
    <message>
        <source>A shortcut for one clip</source>
        <translation>Ein Tastenkürzel für einen Eintrag</translation>
    </message>
    <message>
        <source>In the Library, give a clip a shortcut of its own; pressing it anywhere pastes that clip. A combination belongs to one clip at a time: giving it to another clip moves it there. Clips with a shortcut are never trimmed.</source>
        <translation>Geben Sie einem Eintrag in der Bibliothek ein eigenes Tastenkürzel; wo immer Sie es drücken, wird dieser Eintrag eingefügt. Eine Kombination gehört immer nur einem Eintrag: Geben Sie sie einem anderen, wandert sie dorthin. Einträge mit Tastenkürzel werden nie gekürzt.</translation>
    </message>
    <message>
        <source>The modifier rule</source>
        <translation>Die Regel für Zusatztasten</translation>
    </message>
    <message>
        <source>Apps use Ctrl for their own shortcuts, so Snipwell&apos;s must hold **Super**, or **Ctrl and Alt together**; Shift may be added. A combination that another of Snipwell&apos;s shortcuts, quick paste or a clip already uses is refused with a message saying which.</source>
        <translation>Anwendungen verwenden Ctrl für ihre eigenen Tastenkürzel, daher müssen die von Snipwell **Super** enthalten oder **Ctrl und Alt zusammen**; Umschalt darf hinzukommen. Eine Kombination, die schon ein anderes Snipwell-Tastenkürzel, das Schnelleinfügen oder ein Eintrag verwendet, wird mit einer Meldung abgelehnt, die sagt, welches.</translation>
    </message>
    <message>
        <source>A combination another program has taken cannot be grabbed: Snipwell writes that in its log and the shortcut does nothing until you choose another.</source>
        <translation>Eine Kombination, die ein anderes Programm belegt hat, lässt sich nicht übernehmen: Snipwell schreibt das in sein Protokoll, und das Tastenkürzel tut nichts, bis Sie ein anderes wählen.</translation>
    </message>
    <message>
        <source>Pasting, X11 and Wayland</source>
        <translation>Einfügen, X11 und Wayland</translation>
    </message>
    <message>
        <source>Snipwell pastes in two steps: it puts the clip on the clipboard, then presses **Ctrl+V** for you in the app you are in (**Ctrl+Shift+V** in terminals, where Ctrl+V types a literal ^V, and **Shift+Insert** in xterm, uxterm and rxvt, which paste the selection the clip is also put on; Settings &gt; Privacy &gt; **App paste keys** sets the key for any app). It waits until you have let go of the shortcut&apos;s keys first.</source>
        <translation>Snipwell fügt in zwei Schritten ein: Es legt den Eintrag in die Zwischenablage und drückt dann für Sie **Ctrl+V** in der Anwendung, in der Sie sind (**Ctrl+Umschalt+V** in Terminals, wo Ctrl+V ein wörtliches ^V tippt, und **Umschalt+Einfg** in xterm, uxterm und rxvt, die die Auswahl einfügen, in die der Eintrag ebenfalls kommt; Einstellungen &gt; Datenschutz &gt; **Einfügetasten der Anwendungen** legt die Taste für jede Anwendung fest). Vorher wartet es, bis Sie die Tasten des Tastenkürzels losgelassen haben.</translation>
    </message>
    <message>
        <source>In an X11 session</source>
        <translation>In einer X11-Sitzung</translation>
    </message>
    <message>
        <source>The key press goes through the **XTEST** extension of the X display, which X servers offer as a rule; there is nothing to grant. The shortcuts are key grabs on the X display and work in every app.</source>
        <translation>Der Tastendruck geht über die **XTEST**-Erweiterung der X-Anzeige, die X-Server in aller Regel anbieten; es ist nichts zu erlauben. Die Tastenkürzel sind Tastenbelegungen auf der X-Anzeige und funktionieren in jeder Anwendung.</translation>
    </message>
    <message>
        <source>In a Wayland session</source>
        <translation>In einer Wayland-Sitzung</translation>
    </message>
    <message>
        <source>GTK apps: `GDK_BACKEND=x11`</source>
        <translation>GTK-Anwendungen: `GDK_BACKEND=x11`</translation>
    </message>
    <message>
        <source>Qt apps: `QT_QPA_PLATFORM=xcb`</source>
        <translation>Qt-Anwendungen: `QT_QPA_PLATFORM=xcb`</translation>
    </message>
    <message>
        <source>Chromium and Electron apps: `--ozone-platform=x11`</source>
        <translation>Chromium- und Electron-Anwendungen: `--ozone-platform=x11`</translation>
    </message>
    <message>
        <source>When pasting does not work</source>
        <translation>Wenn das Einfügen nicht funktioniert</translation>
    </message>
    <message>
        <source>The X display has no XTEST: picking a clip copies it and you press Ctrl+V. **Allow Pasting...** in the menu says so and notices when pasting becomes possible.</source>
        <translation>Die X-Anzeige hat kein XTEST: Ein gewählter Eintrag wird kopiert, und Sie drücken Ctrl+V. **Einfügen erlauben …** im Menü sagt das und bemerkt, sobald Einfügen möglich wird.</translation>
    </message>
    <message>
        <source>A shortcut does nothing: another program may hold the same combination. Choose another in Settings &gt; General.</source>
        <translation>Ein Tastenkürzel tut nichts: Ein anderes Programm belegt womöglich dieselbe Kombination. Wählen Sie unter Einstellungen &gt; Allgemein eine andere.</translation>
    </message>
    <message>
        <source>Paste queue</source>
        <translation>Warteschlange</translation>
    </message>
    <message>
        <source>The paste queue lines up clips and pastes them one per key press, in order: handy for filling in a form or gathering several pieces into one document.</source>
        <translation>Die Warteschlange reiht Einträge auf und fügt sie der Reihe nach ein, einen je Tastendruck: praktisch, um ein Formular auszufüllen oder mehrere Stücke in einem Dokument zu sammeln.</translation>
    </message>
    <message>
        <source>Making a queue</source>
        <translation>Eine Warteschlange anlegen</translation>
    </message>
    <message>
        <source>In the island, right-click a clip and choose **Add to Paste Queue**.</source>
        <translation>Klicken Sie in der Insel mit der rechten Maustaste auf einen Eintrag und wählen Sie **Zur Warteschlange hinzufügen**.</translation>
    </message>
    <message>
        <source>In the Library, select one or more clips and choose **Add to Paste Queue**. The Library steps aside and brings back the app you came from; nothing is pasted yet.</source>
        <translation>Wählen Sie in der Bibliothek einen oder mehrere Einträge aus und wählen Sie **Zur Warteschlange hinzufügen**. Die Bibliothek tritt zur Seite und holt die Anwendung zurück, aus der Sie kamen; eingefügt wird noch nichts.</translation>
    </message>
    <message>
        <source>A clip queued twice is pasted twice.</source>
        <translation>Ein zweimal eingereihter Eintrag wird zweimal eingefügt.</translation>
    </message>
    <message>
        <source>Using it</source>
        <translation>Verwenden</translation>
    </message>
    <message>
        <source>Press **%1** in any app: the first clip in the queue is pasted and leaves the queue. Each press pastes the next one; when nothing is left the press beeps. Clips removed from the history in the meantime are skipped.</source>
        <translation>Drücken Sie **%1** in einer beliebigen Anwendung: Der erste Eintrag der Warteschlange wird eingefügt und verlässt sie. Jeder weitere Druck fügt den nächsten ein; ist nichts mehr übrig, piept es. Einträge, die inzwischen aus dem Verlauf entfernt wurden, werden übersprungen.</translation>
    </message>
    <message>
        <source>Seeing what is left</source>
        <translation>Sehen, was übrig ist</translation>
    </message>
    <message>
        <source>While the queue holds clips, the island shows a line such as **Paste queue: 3 left, %1 pastes the next** with a **Clear** button, and the tray menu offers **Clear Paste Queue**.</source>
        <translation>Solange die Warteschlange Einträge enthält, zeigt die Insel eine Zeile wie **Warteschlange: noch 3, %1 fügt den nächsten ein** mit einem Knopf **Leeren**, und das Menü des Systemabschnitts bietet **Warteschlange leeren** an.</translation>
    </message>
    <message>
        <source>It lasts</source>
        <translation>Sie bleibt erhalten</translation>
    </message>
    <message>
        <source>The queue is kept in the preferences and is still there after Snipwell restarts. Clearing the history takes the clips it removed out of the queue.</source>
        <translation>Die Warteschlange wird in den Einstellungen gespeichert und ist nach einem Neustart von Snipwell noch da. Wird der Verlauf geleert, verlassen die dabei entfernten Einträge auch die Warteschlange.</translation>
    </message>
    <message>
        <source>Screenshots and images</source>
        <translation>Bildschirmfotos und Bilder</translation>
    </message>
    <message>
        <source>Images you copy are saved like text, up to 25 MiB each, as PNG files beside the history.</source>
        <translation>Kopierte Bilder werden wie Text gespeichert, bis zu 25 MiB je Bild, als PNG-Dateien neben dem Verlauf.</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>Screenshots saved as files become clips too, marked **Screenshot**. Snipwell watches the Screenshots folder inside your Pictures folder, or Pictures itself when there is none, or the folder named by `&quot;screenshotFolder&quot;` in the preferences. A new image file counts when its name starts with **Screenshot**, as GNOME, KDE Spectacle and Xfce name them, or when it carries the extended attribute `user.screenshot`. Files that were there before Snipwell started are left alone. **Save screenshots to Snipwell** in Settings &gt; General turns this off.</source>
        <translation>Als Dateien gespeicherte Bildschirmfotos werden ebenfalls zu Einträgen, markiert als **Bildschirmfoto**. Snipwell beobachtet den Ordner „Screenshots“ in Ihrem Bilderordner, ohne ihn den Bilderordner selbst, oder den Ordner, den `&quot;screenshotFolder&quot;` in den Einstellungen nennt. Eine neue Bilddatei zählt, wenn ihr Name mit **Screenshot** beginnt, wie GNOME, KDE Spectacle und Xfce sie benennen, oder wenn sie das erweiterte Attribut `user.screenshot` trägt. Dateien, die schon vor dem Start von Snipwell da waren, bleiben unberührt. **Bildschirmfotos in Snipwell speichern** unter Einstellungen &gt; Allgemein schaltet das ab.</translation>
    </message>
    <message>
        <source>Screenshots copied to the clipboard instead are saved like any copied image.</source>
        <translation>Bildschirmfotos, die stattdessen in die Zwischenablage kopiert werden, werden wie jedes kopierte Bild gespeichert.</translation>
    </message>
    <message>
        <source>Text in images</source>
        <translation>Text in Bildern</translation>
    </message>
    <message>
        <source>Snipwell reads the text (English) and QR codes in every image and screenshot, on this computer, with Tesseract and ZXing, one image at a time in the background. A moment after you copy an image you can find it by the words in it. At start, up to 200 older images that were not read yet are caught up.</source>
        <translation>Snipwell liest den Text (Englisch) und QR-Codes in jedem Bild und Bildschirmfoto auf diesem Computer mit Tesseract und ZXing, ein Bild nach dem anderen im Hintergrund. Kurz nachdem Sie ein Bild kopiert haben, finden Sie es über die Wörter darin. Beim Start werden bis zu 200 ältere, noch nicht gelesene Bilder nachgeholt.</translation>
    </message>
    <message>
        <source>Titles from a local language model</source>
        <translation>Titel von einem lokalen Sprachmodell</translation>
    </message>
    <message>
        <source>Long texts (120 characters or more) and images with text get a short title and search keywords from a language model running on this computer, when there is one: an endpoint in the OpenAI style such as Ollama&apos;s (Snipwell asks `http://127.0.0.1:11434/v1` by default) or llama.cpp&apos;s server. `&quot;languageModelURL&quot;` and `&quot;languageModelName&quot;` in the preferences choose another address and model.</source>
        <translation>Lange Texte (ab 120 Zeichen) und Bilder mit Text erhalten einen kurzen Titel und Suchbegriffe von einem Sprachmodell, das auf diesem Computer läuft, sofern es eines gibt: ein Endpunkt im Stil von OpenAI wie der von Ollama (Snipwell fragt standardmäßig `http://127.0.0.1:11434/v1`) oder der Server von llama.cpp. `&quot;languageModelURL&quot;` und `&quot;languageModelName&quot;` in den Einstellungen wählen eine andere Adresse und ein anderes Modell.</translation>
    </message>
    <message>
        <source>Addresses that are not on this computer are refused, so no clip leaves it. Titles are made one at a time; **Titles and search terms with a local language model** in Settings &gt; General turns them off.</source>
        <translation>Adressen, die nicht auf diesem Computer liegen, werden abgelehnt, damit kein Eintrag ihn verlässt. Titel entstehen einer nach dem anderen; **Titel und Suchbegriffe mit einem lokalen Sprachmodell** unter Einstellungen &gt; Allgemein schaltet sie ab.</translation>
    </message>
    <message>
        <source>AI tools (MCP)</source>
        <translation>KI-Werkzeuge (MCP)</translation>
    </message>
    <message>
        <source>AI tools such as Claude Code and Claude Desktop can search your history, read the clips you ask about, pin clips and save text for you to paste, through the Model Context Protocol. The tool starts `snipwell --mcp` itself; it reads the same history as the tray app.</source>
        <translation>KI-Werkzeuge wie Claude Code und Claude Desktop können über das Model Context Protocol Ihren Verlauf durchsuchen, die Einträge lesen, nach denen Sie fragen, Einträge anheften und Text zum Einfügen für Sie speichern. Das Werkzeug startet `snipwell --mcp` selbst; es liest denselben Verlauf wie die Anwendung im Systemabschnitt.</translation>
    </message>
    <message>
        <source>Turning it on</source>
        <translation>Einschalten</translation>
    </message>
    <message>
        <source>Nothing is shared until you allow it: turn on **Allow AI tools to use Snipwell** in Settings &gt; AI Tools. Each tool must be allowed by name as well: it appears under **Apps allowed to connect** the first time it connects, and you switch it on there.</source>
        <translation>Nichts wird geteilt, bevor Sie es erlauben: Schalten Sie **KI-Werkzeugen den Zugriff auf Snipwell erlauben** unter Einstellungen &gt; KI-Werkzeuge ein. Jedes Werkzeug muss außerdem einzeln erlaubt werden: Es erscheint bei seiner ersten Verbindung unter **Anwendungen, die sich verbinden dürfen**, und Sie schalten es dort ein.</translation>
    </message>
    <message>
        <source>**Add to Claude Code** and **Add to Claude Desktop** register Snipwell with the tool and allow it in one step. Install Snipwell first (under `/usr`, `/opt` or `~/.local`), because the tool keeps the path. By hand: `claude mcp add --scope user snipwell -- $HOME/.local/bin/snipwell --mcp`.</source>
        <translation>**Zu Claude Code hinzufügen** und **Zu Claude Desktop hinzufügen** melden Snipwell bei dem Werkzeug an und erlauben es in einem Schritt. Installieren Sie Snipwell vorher (unter `/usr`, `/opt` oder `~/.local`), denn das Werkzeug merkt sich den Pfad. Von Hand: `claude mcp add --scope user snipwell -- $HOME/.local/bin/snipwell --mcp`.</translation>
    </message>
    <message>
        <source>Your controls</source>
        <translation>Ihre Kontrolle</translation>
    </message>
    <message>
        <source>**Allow AI tools to set the clipboard** lets a tool put a clip on your clipboard. It is off by default and never applies to a clip that holds a secret.</source>
        <translation>**KI-Werkzeugen erlauben, die Zwischenablage zu setzen** lässt ein Werkzeug einen Eintrag in Ihre Zwischenablage legen. Das ist anfangs aus und gilt nie für einen Eintrag, der ein Geheimnis enthält.</translation>
    </message>
    <message>
        <source>Switch a tool off under **Apps allowed to connect** at any time; its next call is refused.</source>
        <translation>Schalten Sie ein Werkzeug jederzeit unter **Anwendungen, die sich verbinden dürfen** ab; sein nächster Aufruf wird abgelehnt.</translation>
    </message>
    <message>
        <source>**Open Access Log** shows every call with its time, tool, client and outcome, never clip contents. The log is `~/.local/state/Snipwell/Snipwell-MCP.log`.</source>
        <translation>**Zugriffsprotokoll öffnen** zeigt jeden Aufruf mit Zeit, Werkzeug, Client und Ergebnis, nie den Inhalt von Einträgen. Das Protokoll ist `~/.local/state/Snipwell/Snipwell-MCP.log`.</translation>
    </message>
    <message>
        <source>Clips a tool saves are marked as saved by an AI tool; they do not count towards the number of clips kept, and quick paste skips them until you have used them.</source>
        <translation>Von einem Werkzeug gespeicherte Einträge sind als von einem KI-Werkzeug gespeichert markiert; sie zählen nicht zur Zahl der behaltenen Einträge, und das Schnelleinfügen überspringt sie, bis Sie sie verwendet haben.</translation>
    </message>
    <message>
        <source>What is blanked</source>
        <translation>Was geschwärzt wird</translation>
    </message>
    <message>
        <source>Before anything leaves, private keys, API keys and tokens in common formats, JSON web tokens, passwords in addresses and assignments such as `password=…` are replaced by **[redacted]**, and a value that looks like a secret on its own is blanked whole. A password copied on its own may not be recognised. Clips copied in ignored apps are never shown to AI tools.</source>
        <translation>Bevor etwas hinausgeht, werden private Schlüssel, API-Schlüssel und Tokens in gängigen Formaten, JSON Web Tokens, Passwörter in Adressen und Zuweisungen wie `password=…` durch **[redacted]** ersetzt, und ein Wert, der für sich allein wie ein Geheimnis aussieht, wird ganz geschwärzt. Ein einzeln kopiertes Passwort wird womöglich nicht erkannt. In ignorierten Anwendungen kopierte Einträge werden KI-Werkzeugen nie gezeigt.</translation>
    </message>
    <message>
        <source>Works with Claude Code and Claude Desktop. Not affiliated with Anthropic.</source>
        <translation>Funktioniert mit Claude Code und Claude Desktop. Keine Verbindung zu Anthropic.</translation>
    </message>
    <message>
        <source>Velvix</source>
        <translation>Velvix</translation>
    </message>
    <message>
        <source>Velvix is a terminal for coding agents from the makers of Snipwell. While it runs, Snipwell talks to it over its local control socket, which it finds through `~/.local/share/Velvix/control.json`.</source>
        <translation>Velvix ist ein Terminal für Programmieragenten von den Machern von Snipwell. Während es läuft, spricht Snipwell über seinen lokalen Steuer-Socket mit ihm, den es über `~/.local/share/Velvix/control.json` findet.</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Markierungen</translation>
    </message>
    <message>
        <source>A clip you copy in Velvix notes the pane it came from and that pane&apos;s project (its folder&apos;s name; work in your home folder has none). The island shows the pane after the clip, the Library lists the projects in its sidebar, and AI tools can search by project.</source>
        <translation>Ein in Velvix kopierter Eintrag vermerkt den Bereich, aus dem er stammt, und dessen Projekt (den Namen seines Ordners; Arbeit in Ihrem persönlichen Ordner hat keines). Die Insel zeigt den Bereich hinter dem Eintrag, die Bibliothek listet die Projekte in ihrer Seitenleiste, und KI-Werkzeuge können nach Projekt suchen.</translation>
    </message>
    <message>
        <source>Sending a clip to an agent</source>
        <translation>Einen Eintrag an einen Agenten senden</translation>
    </message>
    <message>
        <source>Right-click a clip in the island, or use the detail column of the Library, and choose **Send to Velvix Agent**: the clip&apos;s text is typed into that agent&apos;s prompt. Images cannot be sent, and panes that run a plain shell are not listed.</source>
        <translation>Klicken Sie in der Insel mit der rechten Maustaste auf einen Eintrag oder nutzen Sie die Detailspalte der Bibliothek und wählen Sie **An Velvix-Agent senden**: Der Text des Eintrags wird in die Eingabe dieses Agenten getippt. Bilder lassen sich nicht senden, und Bereiche mit einer einfachen Shell werden nicht aufgeführt.</translation>
    </message>
    <message>
        <source>Turning it off</source>
        <translation>Ausschalten</translation>
    </message>
    <message>
        <source>Turn off **Use Velvix when it is running** in Settings &gt; Velvix. Snipwell then asks Velvix nothing and offers no agents.</source>
        <translation>Schalten Sie **Velvix verwenden, wenn es läuft** unter Einstellungen &gt; Velvix aus. Snipwell fragt Velvix dann nichts mehr und bietet keine Agenten an.</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>Everything stays on this computer: there is no account and no sync. Snipwell connects only to a language model on this computer and, in builds that have one, to the update check.</source>
        <translation>Alles bleibt auf diesem Computer: Es gibt kein Konto und keinen Abgleich. Snipwell verbindet sich nur mit einem Sprachmodell auf diesem Computer und, in Versionen, die sie haben, mit der Suche nach Aktualisierungen.</translation>
    </message>
    <message>
        <source>Ignored apps</source>
        <translation>Ignorierte Anwendungen</translation>
    </message>
    <message>
        <source>What you copy in an ignored app is never saved and never shown to AI tools. Password managers (KeePassXC, Bitwarden, 1Password, Passwords and Keys, KWallet and others) are ignored by default; add or remove apps in Settings &gt; Privacy.</source>
        <translation>Was Sie in einer ignorierten Anwendung kopieren, wird nie gespeichert und KI-Werkzeugen nie gezeigt. Passwortverwaltungen (KeePassXC, Bitwarden, 1Password, Passwörter und Schlüssel, KWallet und andere) werden standardmäßig ignoriert; Anwendungen fügen Sie unter Einstellungen &gt; Datenschutz hinzu oder entfernen sie dort.</translation>
    </message>
    <message>
        <source>Snipwell also skips what its source marks as secret (password managers such as KeePassXC set `x-kde-passwordManagerHint`) or as concealed or transient.</source>
        <translation>Snipwell überspringt auch, was seine Quelle als geheim markiert (Passwortverwaltungen wie KeePassXC setzen `x-kde-passwordManagerHint`) oder als verborgen oder flüchtig.</translation>
    </message>
    <message>
        <source>How many clips are kept</source>
        <translation>Wie viele Einträge behalten werden</translation>
    </message>
    <message>
        <source>Snipwell keeps your last 5,000 clips unless you choose 1,000, 10,000 or 25,000 under **Keep the last** in Settings &gt; Privacy; the oldest go first. Pinned clips, clips with a shortcut and clips saved by an AI tool do not count and are never removed this way. Lowering the number asks first when clips would go.</source>
        <translation>Snipwell behält Ihre letzten 5.000 Einträge, sofern Sie unter Einstellungen &gt; Datenschutz bei **Die letzten** nicht 1.000, 10.000 oder 25.000 wählen; die ältesten gehen zuerst. Angeheftete Einträge, Einträge mit Tastenkürzel und von einem KI-Werkzeug gespeicherte Einträge zählen nicht mit und werden so nie entfernt. Wird die Zahl gesenkt und würden dabei Einträge gehen, fragt Snipwell vorher.</translation>
    </message>
    <message>
        <source>Clearing</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>**Clear History...** in the tray menu or in Settings removes every clip; leave **Keep pinned clips** ticked to keep those. **Clear history when Snipwell quits** removes every clip that is not pinned each time you quit. Neither can be undone.</source>
        <translation>**Verlauf leeren …** im Menü des Systemabschnitts oder in den Einstellungen entfernt alle Einträge; lassen Sie **Angeheftete Einträge behalten** angekreuzt, um diese zu behalten. **Verlauf beim Beenden von Snipwell leeren** entfernt bei jedem Beenden alle nicht angehefteten Einträge. Beides kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Where things are kept</source>
        <translation>Wo was gespeichert wird</translation>
    </message>
    <message>
        <source>`~/.local/share/Snipwell/`: the history (`snipwell.sqlite`) and its images (`blobs/`). `SNIPWELL_DATA_DIR` moves it.</source>
        <translation>`~/.local/share/Snipwell/`: der Verlauf (`snipwell.sqlite`) und seine Bilder (`blobs/`). `SNIPWELL_DATA_DIR` verlegt ihn.</translation>
    </message>
    <message>
        <source>`~/.config/Snipwell/Snipwell.json`: the preferences, one JSON object you may edit.</source>
        <translation>`~/.config/Snipwell/Snipwell.json`: die Einstellungen, ein JSON-Objekt, das Sie bearbeiten dürfen.</translation>
    </message>
    <message>
        <source>`~/.local/state/Snipwell/Snipwell.log`: the diagnostic log, which never holds what you copied; `Snipwell-MCP.log` beside it records the calls of AI tools.</source>
        <translation>`~/.local/state/Snipwell/Snipwell.log`: das Diagnoseprotokoll, das nie enthält, was Sie kopiert haben; `Snipwell-MCP.log` daneben verzeichnet die Aufrufe von KI-Werkzeugen.</translation>
    </message>
    <message>
        <source>`XDG_DATA_HOME`, `XDG_CONFIG_HOME` and `XDG_STATE_HOME` move these as usual.</source>
        <translation>`XDG_DATA_HOME`, `XDG_CONFIG_HOME` und `XDG_STATE_HOME` verlegen sie wie üblich.</translation>
    </message>
    <message>
        <source>Settings and updates</source>
        <translation>Einstellungen und Updates</translation>
    </message>
    <message>
        <source>**Settings...** in the tray menu opens the settings. A change takes effect at once and is kept in `~/.config/Snipwell/Snipwell.json`.</source>
        <translation>**Einstellungen …** im Menü des Systemabschnitts öffnet die Einstellungen. Eine Änderung wirkt sofort und wird in `~/.config/Snipwell/Snipwell.json` gespeichert.</translation>
    </message>
    <message>
        <source>**General**: the shortcuts and quick paste, whether pasting works, when the island opens, launch at login, screenshots and titles.</source>
        <translation>**Allgemein**: die Tastenkürzel und das Schnelleinfügen, ob Einfügen funktioniert, wann sich die Insel öffnet, Start bei der Anmeldung, Bildschirmfotos und Titel.</translation>
    </message>
    <message>
        <source>**Privacy**: ignored apps, how many clips are kept, clearing the history.</source>
        <translation>**Datenschutz**: ignorierte Anwendungen, wie viele Einträge behalten werden, Leeren des Verlaufs.</translation>
    </message>
    <message>
        <source>**AI Tools**: access for AI tools, the apps allowed to connect, registering with Claude Code and Claude Desktop, the access log.</source>
        <translation>**KI-Werkzeuge**: Zugriff für KI-Werkzeuge, die Anwendungen, die sich verbinden dürfen, Anmeldung bei Claude Code und Claude Desktop, das Zugriffsprotokoll.</translation>
    </message>
    <message>
        <source>**Velvix**: the link to the Velvix terminal.</source>
        <translation>**Velvix**: die Verbindung zum Terminal Velvix.</translation>
    </message>
    <message>
        <source>**Updates**: the version, the log and update checks.</source>
        <translation>**Aktualisierungen**: die Version, das Protokoll und die Suche nach Aktualisierungen.</translation>
    </message>
    <message>
        <source>**Launch at login** writes `~/.config/autostart/net.brindlecove.snipwell.desktop`, which desktops start when you log in.</source>
        <translation>**Bei der Anmeldung starten** schreibt `~/.config/autostart/net.brindlecove.snipwell.desktop`, das Arbeitsumgebungen bei der Anmeldung starten.</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
    <message>
        <source>**Check for Updates...** in the tray menu and **Check Now** in Settings &gt; Updates look for a newer Snipwell at the address this build was made with. A build without one cannot check; a Snipwell installed from a package is updated by your package manager.</source>
        <translation>**Nach Aktualisierungen suchen …** im Menü des Systemabschnitts und **Jetzt suchen** unter Einstellungen &gt; Aktualisierungen suchen unter der Adresse, mit der diese Version gebaut wurde, nach einem neueren Snipwell. Eine Version ohne Adresse kann nicht suchen; ein aus einem Paket installiertes Snipwell aktualisiert Ihre Paketverwaltung.</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>The terms under which you may use, copy and pass on Snipwell are those its makers publish with its source code. This copy states no others, and this page does not replace them.</source>
        <translation>Die Bedingungen, unter denen Sie Snipwell verwenden, kopieren und weitergeben dürfen, sind die, die seine Macher mit seinem Quellcode veröffentlichen. Diese Kopie nennt keine anderen, und diese Seite ersetzt sie nicht.</translation>
    </message>
    <message>
        <source>The open-source components Snipwell is built on come under their own licences, listed in **Acknowledgements**; the full texts are in `/usr/share/doc/&lt;package&gt;/copyright`.</source>
        <translation>Die Open-Source-Komponenten, auf denen Snipwell aufbaut, stehen unter eigenen Lizenzen, aufgeführt unter **Danksagungen**; die vollständigen Texte stehen in `/usr/share/doc/&lt;Paket&gt;/copyright`.</translation>
    </message>
    <message>
        <source>Nothing you copy is sent to the makers of Snipwell: there is no account, no sync and no usage reporting.</source>
        <translation>Nichts, was Sie kopieren, wird an die Macher von Snipwell gesendet: Es gibt kein Konto, keinen Abgleich und keine Nutzungsberichte.</translation>
    </message>
    <message>
        <source>Acknowledgements</source>
        <translation>Danksagungen</translation>
    </message>
    <message>
        <source>Snipwell is built on these open-source components, as your system provides them:</source>
        <translation>Snipwell baut auf diesen Open-Source-Komponenten auf, so wie Ihr System sie bereitstellt:</translation>
    </message>
    <message>
        <source>**Qt 6** (Core, GUI, Widgets, D-Bus, Network, SVG): GNU LGPL version 3 or GNU GPL version 2.</source>
        <translation>**Qt 6** (Core, GUI, Widgets, D-Bus, Network, SVG): GNU LGPL Version 3 oder GNU GPL Version 2.</translation>
    </message>
    <message>
        <source>**SQLite**, with its FTS5 full-text index: public domain.</source>
        <translation>**SQLite** mit seinem Volltextindex FTS5: gemeinfrei.</translation>
    </message>
    <message>
        <source>**Tesseract OCR**: Apache License 2.0; its image library **Leptonica**: BSD 2-clause licence.</source>
        <translation>**Tesseract OCR**: Apache License 2.0; seine Bildbibliothek **Leptonica**: BSD-Lizenz mit 2 Klauseln.</translation>
    </message>
    <message>
        <source>**ZXing-C++**: Apache License 2.0.</source>
        <translation>**ZXing-C++**: Apache License 2.0.</translation>
    </message>
    <message>
        <source>**XCB** with its XTEST, XInput and key symbol libraries, and **xkbcommon**: MIT/X11-style licences.</source>
        <translation>**XCB** mit seinen Bibliotheken für XTEST, XInput und Tastensymbole sowie **xkbcommon**: Lizenzen im Stil von MIT/X11.</translation>
    </message>
    <message>
        <source>**GoogleTest**, for the tests only: BSD 3-clause licence.</source>
        <translation>**GoogleTest**, nur für die Tests: BSD-Lizenz mit 3 Klauseln.</translation>
    </message>
    <message>
        <source>Each licence text, with the authors&apos; copyright notices, is in `/usr/share/doc/&lt;package&gt;/copyright` of the package that installed the component. Thanks to everyone who makes and keeps them.</source>
        <translation>Jeder Lizenztext steht mit den Urheberrechtsvermerken der Autoren in `/usr/share/doc/&lt;Paket&gt;/copyright` des Pakets, das die Komponente installiert hat. Danke an alle, die sie schaffen und pflegen.</translation>
    </message>
    <message>
        <source>Wayland lets each desktop decide what an app may do with the clipboard, the keyboard and other apps&apos; windows. Snipwell asks the desktop what it offers when it starts and writes one line per choice in its log (&quot;wayland: capture through wlr data-control v2&quot;, &quot;wayland: shortcuts through the GlobalShortcuts portal&quot;, …); the setup window tells when something cannot be done here.</source>
        <translation>Unter Wayland entscheidet jede Arbeitsumgebung, was eine Anwendung mit der Zwischenablage, der Tastatur und den Fenstern anderer Anwendungen tun darf. Snipwell fragt beim Start, was die Arbeitsumgebung anbietet, und schreibt je Entscheidung eine Zeile in sein Protokoll („wayland: capture through wlr data-control v2“, „wayland: shortcuts through the GlobalShortcuts portal“, …); das Einrichtungsfenster sagt, wenn hier etwas nicht möglich ist.</translation>
    </message>
    <message>
        <source>KDE Plasma</source>
        <translation>KDE Plasma</translation>
    </message>
    <message>
        <source>Copies are kept without a Snipwell window in front (wlr data-control).</source>
        <translation>Kopien werden aufbewahrt, ohne dass ein Snipwell-Fenster im Vordergrund ist (wlr data-control).</translation>
    </message>
    <message>
        <source>The shortcuts go to the desktop&apos;s shortcuts portal: %1 and the others work in every app, and Plasma&apos;s Shortcuts settings list them under snipwell, where you can change them.</source>
        <translation>Die Tastenkürzel gehen an das Tastenkürzel-Portal der Arbeitsumgebung: %1 und die anderen wirken in jeder Anwendung, und die Kurzbefehl-Einstellungen von Plasma führen sie unter snipwell, wo Sie sie ändern können.</translation>
    </message>
    <message>
        <source>sway, Hyprland and other wlroots desktops</source>
        <translation>sway, Hyprland und andere wlroots-Arbeitsumgebungen</translation>
    </message>
    <message>
        <source>Copies are kept without a Snipwell window in front, and picks paste through a virtual keyboard, so any keyboard layout pastes.</source>
        <translation>Kopien werden aufbewahrt, ohne dass ein Snipwell-Fenster im Vordergrund ist, und gewählte Einträge werden über eine virtuelle Tastatur eingefügt, mit jeder Tastaturbelegung.</translation>
    </message>
    <message>
        <source>These desktops give apps no shortcuts: bind keys in the compositor&apos;s configuration to Snipwell&apos;s commands. Settings &gt; General shows the lines for your current shortcuts, ready to copy, for sway and i3 (`bindsym Ctrl+Mod4+v exec snipwell island`) and for Hyprland (`bind = CTRL SUPER, V, exec, snipwell island`).</source>
        <translation>Diese Arbeitsumgebungen geben Anwendungen keine Tastenkürzel: Legen Sie in der Konfiguration des Compositors Tasten auf die Befehle von Snipwell. Einstellungen &gt; Allgemein zeigt die Zeilen für Ihre aktuellen Tastenkürzel zum Kopieren, für sway und i3 (`bindsym Ctrl+Mod4+v exec snipwell island`) und für Hyprland (`bind = CTRL SUPER, V, exec, snipwell island`).</translation>
    </message>
    <message>
        <source>The commands reach the Snipwell that runs:</source>
        <translation>Die Befehle erreichen das laufende Snipwell:</translation>
    </message>
    <message>
        <source>`snipwell island` opens or closes the island</source>
        <translation>`snipwell island` öffnet oder schließt die Insel</translation>
    </message>
    <message>
        <source>`snipwell quick-paste 1` … `snipwell quick-paste 5` paste one of your five latest copies</source>
        <translation>`snipwell quick-paste 1` … `snipwell quick-paste 5` fügen einen Ihrer fünf letzten kopierten Einträge ein</translation>
    </message>
    <message>
        <source>`snipwell paste-next` does what %1 does</source>
        <translation>`snipwell paste-next` tut, was %1 tut</translation>
    </message>
    <message>
        <source>`snipwell library` and `snipwell settings` open those windows</source>
        <translation>`snipwell library` und `snipwell settings` öffnen diese Fenster</translation>
    </message>
    <message>
        <source>GNOME</source>
        <translation>GNOME</translation>
    </message>
    <message>
        <source>GNOME lets no app watch the clipboard or press keys in another app, so Snipwell runs there through **XWayland**, the X display GNOME provides for X11 apps. Copies made in X11 apps are kept, and those of Wayland apps as far as GNOME passes them on to X11. Pasting and the shortcuts reach X11 apps only: a shortcut does not fire while a Wayland app has the keyboard.</source>
        <translation>GNOME lässt keine Anwendung die Zwischenablage beobachten oder Tasten in einer anderen Anwendung drücken, daher läuft Snipwell dort über **XWayland**, die X-Anzeige, die GNOME für X11-Anwendungen bereitstellt. Kopien aus X11-Anwendungen werden aufbewahrt, die aus Wayland-Anwendungen, soweit GNOME sie an X11 weitergibt. Einfügen und Tastenkürzel erreichen nur X11-Anwendungen: Ein Tastenkürzel wirkt nicht, solange eine Wayland-Anwendung die Tastatur hat.</translation>
    </message>
    <message>
        <source>GNOME 48 and later offer the shortcuts portal, which Snipwell uses; on older GNOME, **Add to GNOME Keyboard Shortcuts** in Settings &gt; General adds Snipwell&apos;s commands to GNOME Settings &gt; Keyboard &gt; Custom Shortcuts, where they work in every app. To paste straight into an app, start it through XWayland:</source>
        <translation>GNOME 48 und neuer bieten das Tastenkürzel-Portal an, das Snipwell nutzt; bei älterem GNOME fügt **Zu GNOME-Tastenkürzeln hinzufügen** unter Einstellungen &gt; Allgemein die Befehle von Snipwell in GNOME-Einstellungen &gt; Tastatur &gt; Eigene Tastenkürzel ein, wo sie in jeder Anwendung wirken. Um direkt in eine Anwendung einzufügen, starten Sie sie über XWayland:</translation>
    </message>
    <message>
        <source>There is neither a Wayland compositor nor an X display: Snipwell needs a desktop session.</source>
        <translation>Es gibt weder einen Wayland-Compositor noch eine X-Anzeige: Snipwell braucht eine Desktop-Sitzung.</translation>
    </message>
    <message>
        <source>Paste the selected clip as plain text (with its formatting when **Always paste as plain text** is on); Shift-click does the same</source>
        <translation>Ausgewählten Eintrag als reinen Text einfügen (mit seiner Formatierung, wenn **Immer als reinen Text einfügen** an ist); ein Klick mit Umschalt tut dasselbe</translation>
    </message>
    <message>
        <source>Shift+%1 pastes it as plain text, or with its formatting when **Always paste as plain text** is on.</source>
        <translation>Umschalt+%1 fügt ihn als reinen Text ein, oder mit seiner Formatierung, wenn **Immer als reinen Text einfügen** an ist.</translation>
    </message>
    <message>
        <source>A text clip is pasted with its formatting (HTML or RTF) where it has some. **Shift+%1** in the island or the Library, or Shift-click in the island, pastes it as plain text instead. With **Always paste as plain text** on (Settings &gt; General &gt; Pasting), every paste is plain text and Shift brings the formatting back; the clip you keep is unchanged either way.</source>
        <translation>Ein Texteintrag wird mit seiner Formatierung (HTML oder RTF) eingefügt, wo er eine hat. **Umschalt+%1** in der Insel oder der Bibliothek, oder ein Klick mit Umschalt in der Insel, fügt ihn stattdessen als reinen Text ein. Mit **Immer als reinen Text einfügen** (Einstellungen &gt; Allgemein &gt; Einfügen) wird jedes Einfügen reiner Text, und Umschalt bringt die Formatierung zurück; der aufbewahrte Eintrag bleibt in beiden Fällen unverändert.</translation>
    </message>
    <message>
        <source>Picking a clip pastes it: Plasma lets Snipwell press the keys because its installed launcher entry asks for that (fake input). Started some other way, for instance from a build folder, Snipwell asks the desktop&apos;s remote desktop portal instead, and Plasma shows a notification that Snipwell may control the keyboard. Where neither works, picking a clip copies it and you press Ctrl+V.</source>
        <translation>Ein gewählter Eintrag wird eingefügt: Plasma lässt Snipwell die Tasten drücken, weil sein installierter Starter-Eintrag darum bittet (Fake Input). Anders gestartet, etwa aus einem Build-Ordner, fragt Snipwell stattdessen das Fernsteuerungs-Portal der Arbeitsumgebung, und Plasma zeigt eine Benachrichtigung, dass Snipwell die Tastatur steuern darf. Wo beides nicht geht, wird ein gewählter Eintrag kopiert, und Sie drücken Ctrl+V.</translation>
    </message>
    <message>
        <source>The same entry lets Snipwell see which app is in front, so the apps you ignore (password managers) and the paste key chosen per app work as on X11. Without it the app a copy came from is unknown.</source>
        <translation>Derselbe Eintrag lässt Snipwell sehen, welche Anwendung im Vordergrund ist, sodass ignorierte Anwendungen (Passwortverwaltungen) und die je Anwendung gewählte Einfügetaste wie unter X11 funktionieren. Ohne ihn ist unbekannt, aus welcher Anwendung eine Kopie stammt.</translation>
    </message>
    <message>
        <source>A GNOME session without XWayland leaves Snipwell only what any Wayland app may do: it cannot see copies made in other apps or press keys in them. The island opens as an ordinary window from its shortcut or `snipwell island`; picking a clip copies it and the island says **Copied: press Ctrl+V**, so you paste it yourself.</source>
        <translation>Eine GNOME-Sitzung ohne XWayland lässt Snipwell nur, was jede Wayland-Anwendung darf: Es sieht keine Kopien aus anderen Anwendungen und kann dort keine Tasten drücken. Die Insel öffnet sich als gewöhnliches Fenster über ihr Tastenkürzel oder `snipwell island`; ein gewählter Eintrag wird kopiert, und die Insel sagt **Kopiert: Ctrl+V drücken**, sodass Sie ihn selbst einfügen.</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>Search help</source>
        <translation>Hilfe durchsuchen</translation>
    </message>
    <message>
        <source>Pick a topic</source>
        <translation>Wählen Sie ein Thema</translation>
    </message>
    <message>
        <source>No topics match</source>
        <translation>Keine passenden Themen</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Hilfethemen</translation>
    </message>
</context>
<context>
    <name>HelpWindow</name>
    <message>
        <source>Snipwell Help</source>
        <translation>Snipwell-Hilfe</translation>
    </message>
</context>
<context>
    <name>Island</name>
    <message>
        <source>Removed “%1”</source>
        <translation>„%1“ entfernt</translation>
    </message>
    <message>
        <source>Copied: press Ctrl+V</source>
        <translation>Kopiert: Ctrl+V drücken</translation>
    </message>
</context>
<context>
    <name>IslandRow</name>
    <message>
        <source>Unpin (Ctrl+P)</source>
        <translation>Lösen (Ctrl+P)</translation>
    </message>
    <message>
        <source>Pin (Ctrl+P)</source>
        <translation>Anheften (Ctrl+P)</translation>
    </message>
    <message>
        <source>Remove from Snipwell (Delete; Ctrl+Z brings it back)</source>
        <translation>Aus Snipwell entfernen (Entf; Ctrl+Z holt es zurück)</translation>
    </message>
    <message>
        <source>Click or Return to paste
Ctrl+C copies without pasting
Ctrl+P pins, Ctrl+Q adds to the paste queue
Delete removes, Ctrl+Z brings it back
Menu key or Shift+F10: more</source>
        <translation>Klicken oder Eingabetaste zum Einfügen
Ctrl+C kopiert ohne Einfügen
Ctrl+P heftet an, Ctrl+Q fügt zur Warteschlange hinzu
Entf entfernt, Ctrl+Z holt es zurück
Menütaste oder Umschalt+F10: mehr</translation>
    </message>
    <message>
        <source>Shift+Return or Shift+click: paste as plain text</source>
        <translation>Umschalt+Eingabetaste oder Klick mit Umschalt: als reinen Text einfügen</translation>
    </message>
    <message>
        <source>Shift+Return or Shift+click: paste with formatting</source>
        <translation>Umschalt+Eingabetaste oder Klick mit Umschalt: mit Formatierung einfügen</translation>
    </message>
</context>
<context>
    <name>IslandView</name>
    <message>
        <source>Search your stash</source>
        <translation>Ablage durchsuchen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Bring the clip back (Ctrl+Z)</source>
        <translation>Eintrag zurückholen (Ctrl+Z)</translation>
    </message>
    <message>
        <source>Click to paste</source>
        <translation>Zum Einfügen klicken</translation>
    </message>
    <message>
        <source>Click to copy</source>
        <translation>Zum Kopieren klicken</translation>
    </message>
    <message>
        <source>Up/Down, Return to paste, Ctrl 1-9</source>
        <translation>Auf/Ab, Eingabe fügt ein, Ctrl 1–9</translation>
    </message>
    <message>
        <source>Open the Library (%1)</source>
        <translation>Bibliothek öffnen (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Paste queue: %n left, %1 pastes the next</source>
        <translation>
            <numerusform>Warteschlange: noch %n, %1 fügt den nächsten ein</numerusform>
            <numerusform>Warteschlange: noch %n, %1 fügt den nächsten ein</numerusform>
        </translation>
    </message>
    <message>
        <source>No clips match</source>
        <translation>Keine passenden Einträge</translation>
    </message>
    <message>
        <source>Nothing copied yet</source>
        <translation>Noch nichts kopiert</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Add to Paste Queue</source>
        <translation>Zur Warteschlange hinzufügen</translation>
    </message>
    <message>
        <source>Send to Velvix Agent</source>
        <translation>An Velvix-Agent senden</translation>
    </message>
    <message>
        <source>Remove from Snipwell</source>
        <translation>Aus Snipwell entfernen</translation>
    </message>
    <message>
        <source>Search clips</source>
        <translation>Einträge suchen</translation>
    </message>
    <message>
        <source>Open the Library</source>
        <translation>Bibliothek öffnen</translation>
    </message>
    <message>
        <source>Clear the paste queue</source>
        <translation>Warteschlange leeren</translation>
    </message>
    <message>
        <source>Undo the removal</source>
        <translation>Entfernen rückgängig machen</translation>
    </message>
    <message>
        <source>Clips</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Return pastes, Ctrl+C copies, Ctrl+P pins, Ctrl+Q queues, Delete removes, the Menu key lists every action</source>
        <translation>Eingabetaste fügt ein, Ctrl+C kopiert, Ctrl+P heftet an, Ctrl+Q reiht ein, Entf entfernt, die Menütaste zeigt alle Aktionen</translation>
    </message>
    <message>
        <source>Up/Down, Return to copy, Ctrl 1-9</source>
        <translation>Auf/Ab, Eingabe kopiert, Ctrl 1–9</translation>
    </message>
</context>
<context>
    <name>LibraryModel</name>
    <message>
        <source>Nothing here yet</source>
        <translation>Hier ist noch nichts</translation>
    </message>
    <message>
        <source>No clips match</source>
        <translation>Keine passenden Einträge</translation>
    </message>
</context>
<context>
    <name>LibrarySidebar</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Pinned</source>
        <translation>Angeheftet</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation>Bildschirmfotos</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Stash</source>
        <translation>Ablage</translation>
    </message>
    <message>
        <source>Velvix Projects</source>
        <translation>Velvix-Projekte</translation>
    </message>
    <message>
        <source>Apps</source>
        <translation>Anwendungen</translation>
    </message>
    <message>
        <source>%1 clips</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>Selections</source>
        <translation>Markierungen</translation>
    </message>
</context>
<context>
    <name>LibraryView</name>
    <message>
        <source>Search your stash</source>
        <translation>Ablage durchsuchen</translation>
    </message>
    <message>
        <source>Select a clip</source>
        <translation>Wählen Sie einen Eintrag</translation>
    </message>
    <message numerus="yes">
        <source>%n clip(s) selected</source>
        <translation>
            <numerusform>%n Eintrag ausgewählt</numerusform>
            <numerusform>%n Einträge ausgewählt</numerusform>
        </translation>
    </message>
    <message>
        <source>Add to Paste Queue (%1 pastes the next)</source>
        <translation>Zur Warteschlange hinzufügen (%1 fügt den nächsten ein)</translation>
    </message>
    <message numerus="yes">
        <source>Copy %n Clip(s)</source>
        <translation>
            <numerusform>%n Eintrag kopieren</numerusform>
            <numerusform>%n Einträge kopieren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove %n Clip(s)</source>
        <translation>
            <numerusform>%n Eintrag entfernen</numerusform>
            <numerusform>%n Einträge entfernen</numerusform>
        </translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Pin</source>
        <translation>Anheften</translation>
    </message>
    <message>
        <source>Add to Paste Queue</source>
        <translation>Zur Warteschlange hinzufügen</translation>
    </message>
    <message numerus="yes">
        <source>Add %n Clip(s) to Paste Queue</source>
        <translation>
            <numerusform>%n Eintrag zur Warteschlange hinzufügen</numerusform>
            <numerusform>%n Einträge zur Warteschlange hinzufügen</numerusform>
        </translation>
    </message>
    <message>
        <source>Remove from Snipwell</source>
        <translation>Aus Snipwell entfernen</translation>
    </message>
    <message>
        <source>Search clips</source>
        <translation>Einträge suchen</translation>
    </message>
    <message>
        <source>Filters</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Clips</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Selected clip</source>
        <translation>Ausgewählter Eintrag</translation>
    </message>
    <message>
        <source>Return pastes, Ctrl+C copies, the Menu key lists every action</source>
        <translation>Eingabetaste fügt ein, Ctrl+C kopiert, die Menütaste zeigt alle Aktionen</translation>
    </message>
</context>
<context>
    <name>LibraryWindow</name>
    <message>
        <source>Snipwell Library</source>
        <translation>Snipwell-Bibliothek</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>New Clip</source>
        <translation>Neuer Eintrag</translation>
    </message>
    <message>
        <source>Type a new clip (Ctrl+N)</source>
        <translation>Einen neuen Eintrag schreiben (Ctrl+N)</translation>
    </message>
</context>
<context>
    <name>PasteKeysList</name>
    <message>
        <source>Add App...</source>
        <translation>Anwendung hinzufügen …</translation>
    </message>
    <message>
        <source>Terminals paste with Ctrl+Shift+V, xterm and rxvt with Shift+Insert, other apps with Ctrl+V. Choose another key for an app that pastes differently.</source>
        <translation>Terminals fügen mit Ctrl+Umschalt+V ein, xterm und rxvt mit Umschalt+Einfg, andere Anwendungen mit Ctrl+V. Wählen Sie eine andere Taste für eine Anwendung, die anders einfügt.</translation>
    </message>
    <message>
        <source>Choose an app</source>
        <translation>Anwendung wählen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Every app pastes with its usual key.</source>
        <translation>Jede Anwendung fügt mit ihrer üblichen Taste ein.</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the paste key of %1</source>
        <translation>Einfügetaste für %1 entfernen</translation>
    </message>
</context>
<context>
    <name>PrivacyTab</name>
    <message>
        <source>%1 clips (default)</source>
        <translation>%1 Einträge (Standard)</translation>
    </message>
    <message>
        <source>%1 clips</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>No apps are ignored.</source>
        <translation>Es werden keine Anwendungen ignoriert.</translation>
    </message>
    <message>
        <source>Add App...</source>
        <translation>Anwendung hinzufügen …</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>Standardwerte wiederherstellen</translation>
    </message>
    <message>
        <source>Clear history when Snipwell quits</source>
        <translation>Verlauf beim Beenden von Snipwell leeren</translation>
    </message>
    <message>
        <source>Clear History...</source>
        <translation>Verlauf leeren …</translation>
    </message>
    <message>
        <source>Ignored apps</source>
        <translation>Ignorierte Anwendungen</translation>
    </message>
    <message>
        <source>Snipwell never saves what you copy in these apps. Password managers are ignored by default.</source>
        <translation>Was Sie in diesen Anwendungen kopieren, speichert Snipwell nie. Passwortverwaltungen werden standardmäßig ignoriert.</translation>
    </message>
    <message>
        <source>App paste keys</source>
        <translation>Einfügetasten der Anwendungen</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Keep the last</source>
        <translation>Die letzten</translation>
    </message>
    <message>
        <source>Older clips are removed first. Pinned clips never count and are never removed.</source>
        <translation>Ältere Einträge werden zuerst entfernt. Angeheftete Einträge zählen nie mit und werden nie entfernt.</translation>
    </message>
    <message>
        <source>No limit</source>
        <translation>Unbegrenzt</translation>
    </message>
    <message>
        <source>Also keep text you select with the mouse</source>
        <translation>Auch mit der Maus markierten Text aufbewahren</translation>
    </message>
    <message>
        <source>Kept once the selection has stayed the same for a second, with the same care as copies: never from ignored apps or marked passwords.</source>
        <translation>Aufbewahrt, sobald die Markierung eine Sekunde lang unverändert war, mit derselben Sorgfalt wie Kopien: nie aus ignorierten Anwendungen oder von als Passwort markierten Inhalten.</translation>
    </message>
</context>
<context>
    <name>RelativeTime</name>
    <message>
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>vor %n Minute</numerusform>
            <numerusform>vor %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>vor %n Stunde</numerusform>
            <numerusform>vor %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>vor %n Woche</numerusform>
            <numerusform>vor %n Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>vor %n Monat</numerusform>
            <numerusform>vor %n Monaten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>vor %n Jahr</numerusform>
            <numerusform>vor %n Jahren</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SettingsModel</name>
    <message>
        <source>Could not change it: %1</source>
        <translation>Konnte nicht geändert werden: %1</translation>
    </message>
    <message>
        <source>Could not save the change: the preferences file could not be written (is the disk full?).</source>
        <translation>Die Änderung konnte nicht gespeichert werden: Die Einstellungsdatei ließ sich nicht schreiben (ist der Datenträger voll?).</translation>
    </message>
    <message>
        <source>Snipwell did not take that address: </source>
        <translation>Snipwell hat diese Adresse nicht übernommen: </translation>
    </message>
</context>
<context>
    <name>SettingsView</name>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Privacy</source>
        <translation>Datenschutz</translation>
    </message>
    <message>
        <source>AI Tools</source>
        <translation>KI-Werkzeuge</translation>
    </message>
    <message>
        <source>Velvix</source>
        <translation>Velvix</translation>
    </message>
    <message>
        <source>Updates</source>
        <translation>Aktualisierungen</translation>
    </message>
</context>
<context>
    <name>SettingsWindow</name>
    <message>
        <source>Snipwell Settings</source>
        <translation>Snipwell-Einstellungen</translation>
    </message>
</context>
<context>
    <name>SetupState</name>
    <message>
        <source> In this Wayland session, pasting and shortcuts reach apps that run through XWayland.</source>
        <translation> In dieser Wayland-Sitzung erreichen Einfügen und Tastenkürzel die Anwendungen, die über XWayland laufen.</translation>
    </message>
    <message>
        <source>Snipwell can paste for you</source>
        <translation>Snipwell kann für Sie einfügen</translation>
    </message>
    <message>
        <source>All set. Pick a clip from the island, or press %1, and it pastes into the app you are in.</source>
        <translation>Alles bereit. Wählen Sie einen Eintrag in der Insel oder drücken Sie %1, und er wird in die Anwendung eingefügt, in der Sie gerade sind.</translation>
    </message>
    <message>
        <source>Let Snipwell paste for you</source>
        <translation>Snipwell für Sie einfügen lassen</translation>
    </message>
    <message>
        <source>Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V for you through the XTEST extension of the X display, and this display does not offer it.</source>
        <translation>Snipwell speichert, was Sie kopieren. Um einen Eintrag direkt in die Anwendung einzufügen, die Sie gerade verwenden, drückt es für Sie Ctrl+V über die XTEST-Erweiterung der X-Anzeige – und diese Anzeige bietet sie nicht an.</translation>
    </message>
    <message>
        <source>Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V for you on an X display, and there is none: it needs an X11 session, or a Wayland session with XWayland.</source>
        <translation>Snipwell speichert, was Sie kopieren. Um einen Eintrag direkt in die Anwendung einzufügen, die Sie gerade verwenden, drückt es für Sie Ctrl+V auf einer X-Anzeige – und es gibt keine: Nötig ist eine X11-Sitzung oder eine Wayland-Sitzung mit XWayland.</translation>
    </message>
    <message>
        <source>Without it, picking a clip copies it and you press Ctrl+V yourself.</source>
        <translation>Ohne sie wird ein gewählter Eintrag nur kopiert, und Sie drücken Ctrl+V selbst.</translation>
    </message>
    <message>
        <source>Changed your session or display and this window has not noticed? Restart Snipwell.</source>
        <translation>Sitzung oder Anzeige gewechselt, und dieses Fenster hat es nicht bemerkt? Starten Sie Snipwell neu.</translation>
    </message>
    <message>
        <source>How Pasting Works</source>
        <translation>So funktioniert das Einfügen</translation>
    </message>
    <message>
        <source>This desktop lets no app watch the clipboard: copies are saved only while a Snipwell window is in front.</source>
        <translation>Diese Arbeitsumgebung lässt keine Anwendung die Zwischenablage beobachten: Kopien werden nur gespeichert, solange ein Snipwell-Fenster im Vordergrund ist.</translation>
    </message>
    <message>
        <source>The island opens as an ordinary window.</source>
        <translation>Die Insel öffnet sich als gewöhnliches Fenster.</translation>
    </message>
    <message>
        <source>Snipwell cannot tell which app a copy came from, so ignored apps and per-app paste keys do not apply.</source>
        <translation>Snipwell kann nicht erkennen, aus welcher Anwendung eine Kopie stammt; ignorierte Anwendungen und Einfügetasten je Anwendung greifen daher nicht.</translation>
    </message>
    <message>
        <source>Shortcuts: bind Snipwell&apos;s commands in your desktop&apos;s keyboard settings; Settings &gt; General shows how.</source>
        <translation>Tastenkürzel: Legen Sie die Befehle von Snipwell in den Tastatureinstellungen Ihrer Arbeitsumgebung fest; Einstellungen &gt; Allgemein zeigt, wie.</translation>
    </message>
    <message>
        <source>Snipwell saves what you copy. To paste a clip straight into the app you are using, it presses Ctrl+V for you through a virtual keyboard, and this desktop offers apps none.</source>
        <translation>Snipwell speichert, was Sie kopieren. Um einen Eintrag direkt in die Anwendung einzufügen, die Sie gerade verwenden, drückt es für Sie Ctrl+V über eine virtuelle Tastatur – und diese Arbeitsumgebung bietet Anwendungen keine an.</translation>
    </message>
</context>
<context>
    <name>SetupView</name>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>Restart Snipwell</source>
        <translation>Snipwell neu starten</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>ShortcutRecorder</name>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Press a shortcut...</source>
        <translation>Tastenkürzel drücken …</translation>
    </message>
    <message>
        <source>Record Shortcut</source>
        <translation>Tastenkürzel aufnehmen</translation>
    </message>
    <message>
        <source>Use Ctrl, Alt or Super</source>
        <translation>Verwenden Sie Ctrl, Alt oder Super</translation>
    </message>
    <message>
        <source>Snipwell already uses %1</source>
        <translation>Snipwell verwendet %1 bereits</translation>
    </message>
    <message>
        <source>%1: Clear</source>
        <translation>%1: Löschen</translation>
    </message>
</context>
<context>
    <name>ShortcutRow</name>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Can&apos;t reset: </source>
        <translation>Zurücksetzen nicht möglich: </translation>
    </message>
    <message>
        <source>%1: Reset</source>
        <translation>%1: Zurücksetzen</translation>
    </message>
</context>
<context>
    <name>StatusMenu</name>
    <message numerus="yes">
        <source>%n clip(s) stashed</source>
        <translation>
            <numerusform>%n Eintrag in der Ablage</numerusform>
            <numerusform>%n Einträge in der Ablage</numerusform>
        </translation>
    </message>
    <message>
        <source>Open Snipwell (%1)</source>
        <translation>Snipwell öffnen (%1)</translation>
    </message>
    <message>
        <source>Open Library (%1)</source>
        <translation>Bibliothek öffnen (%1)</translation>
    </message>
    <message numerus="yes">
        <source>Clear Paste Queue (%n left, %1 pastes the next)</source>
        <translation>
            <numerusform>Warteschlange leeren (noch %n, %1 fügt den nächsten ein)</numerusform>
            <numerusform>Warteschlange leeren (noch %n, %1 fügt den nächsten ein)</numerusform>
        </translation>
    </message>
    <message>
        <source>Allow Pasting...</source>
        <translation>Einfügen erlauben …</translation>
    </message>
    <message>
        <source>Clear History...</source>
        <translation>Verlauf leeren …</translation>
    </message>
    <message>
        <source>Settings...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Snipwell Help</source>
        <translation>Snipwell-Hilfe</translation>
    </message>
    <message>
        <source>Quit Snipwell</source>
        <translation>Snipwell beenden</translation>
    </message>
</context>
<context>
    <name>StoredImage</name>
    <message>
        <source>This image is too large to show</source>
        <translation>Dieses Bild ist zu groß für die Anzeige</translation>
    </message>
</context>
<context>
    <name>Transfer</name>
    <message>
        <source>imported %1 clips, skipped %2 already there, %3 lines not readable</source>
        <translation>%1 Einträge importiert, %2 bereits vorhandene übersprungen, %3 Zeilen nicht lesbar</translation>
    </message>
</context>
<context>
    <name>UpdatesTab</name>
    <message>
        <source>Automatically check for updates</source>
        <translation>Automatisch nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt suchen</translation>
    </message>
    <message>
        <source>Snipwell is updated with your system&apos;s packages.</source>
        <translation>Snipwell wird mit den Paketen Ihres Systems aktualisiert.</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>Protokoll öffnen</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>Last checked </source>
        <translation>Zuletzt gesucht: </translation>
    </message>
</context>
<context>
    <name>VelvixTab</name>
    <message>
        <source>Use Velvix when it is running</source>
        <translation>Velvix verwenden, wenn es läuft</translation>
    </message>
    <message>
        <source>Clips you copy in Velvix note the agent and project they came from, and you can send a clip to an agent&apos;s prompt.</source>
        <translation>Einträge, die Sie in Velvix kopieren, vermerken den Agenten und das Projekt, aus dem sie stammen, und Sie können einen Eintrag an die Eingabe eines Agenten senden.</translation>
    </message>
    <message>
        <source>Velvix is not installed</source>
        <translation>Velvix ist nicht installiert</translation>
    </message>
    <message>
        <source>Velvix is running</source>
        <translation>Velvix läuft</translation>
    </message>
    <message>
        <source>Velvix is not running</source>
        <translation>Velvix läuft nicht</translation>
    </message>
</context>
</TS>
