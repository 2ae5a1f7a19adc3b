#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// One saved clipboard item, a plain value. One Clip is one row of the table "clip";
// clips are identified by id everywhere.
struct Clip {
    enum class Kind { text, image, files };

    QString id;                              // random UUID, upper-case 8-4-4-4-12 form
    Kind kind = Kind::text;
    std::optional<QString> text;             // text clips: as copied; files clips: paths, one per line
    std::optional<QByteArray> rtf;           // text clips: the RTF copied with the text
    std::optional<QString> imageFile;        // image clips: "<id>.png" in the store's blob folder
    std::optional<int> imageWidth;
    std::optional<int> imageHeight;
    std::optional<QString> sourceBundleID;   // app id of the app in front at the copy
    std::optional<QString> sourceName;       // that app's display name
    QDateTime createdAt;                     // UTC, millisecond precision
    QDateTime lastUsedAt;                    // the order of every list
    bool pinned = false;
    QString hash;                            // SHA-256 of kind + content, 64 lower-case hex digits
    bool isScreenshot = false;
    std::optional<QString> ocrText;          // absent: not read yet; empty: read, nothing found
    std::optional<QString> shortcut;         // stored key-combination text
    std::optional<QString> title;            // written by the language model
    std::optional<QString> aiTerms;          // keywords written by the language model
    bool fromMCP = false;                    // saved by an AI tool and not used by the user since
    std::optional<QString> sourceDetail;     // the Velvix pane title for copies from Velvix
    std::optional<QString> project;          // the Velvix project for copies from Velvix
    std::optional<QString> html;             // text clips: the HTML copied with the text
    bool isSelection = false;                // text selected with the mouse, never copied

    bool operator==(const Clip &) const = default;

    static QString kindText(Kind kind);
    // None for text that is not one of the three raw kinds.
    static std::optional<Kind> kindFromText(const QString &raw);

    // A new clip: fresh id, both dates `now`, hash of kind + content (the UTF-8 text, or
    // the PNG bytes for images). RTF, sizes, source and times do not enter the hash.
    static Clip make(Kind kind, const std::optional<QString> &text, const std::optional<QByteArray> &rtf,
                     const std::optional<QByteArray> &imageBytes, const std::optional<QSize> &imageSize,
                     const std::optional<QString> &sourceBundleID, const std::optional<QString> &sourceName,
                     bool isScreenshot, const QDateTime &now);

    // The description used in log lines, never the content: "text, 12 chars" (characters as
    // a reader counts them), "image 20x10",
    // "2 file(s)".
    QString summary() const;

    // Files clips: the paths, empty lines dropped. Other kinds: empty.
    QStringList filePaths() const;

    // "<app name or Velvix>: <detail>" when there is a detail, else the app name (maybe none).
    std::optional<QString> sourceLabel() const;

    // Whether a text clip is exactly one http or https address (surrounding blanks allowed).
    bool isLink() const;

    // Whether a text clip carries a rich form (HTML or RTF) beside its plain text.
    bool isFormatted() const;
};
