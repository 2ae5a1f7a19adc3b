#pragma once

#include "Store.h"

#include <QIODevice>

// The whole history as JSON Lines, for backups and moving to another computer. The first
// line is a header object ({"format": "snipwell-export", "version": 1, ...}); every further
// line is one clip: each column of the table "clip" under its own name (NULL as null,
// numbers as numbers, texts as strings, bytes as {"base64": "..."}) and, for an image clip,
// its PNG as base64 under "image". Columns are read and written by name from the table
// itself, so a column added to the schema travels without a change here.
namespace Transfer {

constexpr int formatVersion = 1;
// A longer line is refused without being held in memory.
constexpr qint64 maxLineBytes = 64LL * 1024 * 1024;
// Clips written per transaction by an import.
constexpr int importBatch = 500;

struct Imported {
    int added = 0;        // new clips
    int alreadyThere = 0; // content already in the history (its dates and pin merged)
    int unreadable = 0;   // lines that are not a clip this version can take
    QList<Clip> trimmed;  // clips retention removed after the import: pass to removeFiles()

    // "imported N clips, skipped M already there, K lines not readable"
    QString summary() const;
};

// Writes every clip to out, one short read at a time, so memory stays that of one clip
// however long the history is. Returns how many clips were written; fails on a read or
// write error (a full disk says so).
Result<int> exportTo(Store &store, QIODevice &out);

// Merges the lines of in into the history: a clip whose content is already there is not
// added again but keeps the later dates and the pin of either; image files are written
// only into the store's blob folder, under the clip's id. Fails only when the input is
// not an export of a version this one reads, or the database fails.
Result<Imported> importFrom(Store &store, QIODevice &in);

} // namespace Transfer
