#!/usr/bin/env bash
# Refreshes the translation files from the sources: texts new in the code come in as
# unfinished, texts no longer in it go. Translate the new ones (Qt Linguist or a text
# editor), then build. The English file holds only the plural forms of the code's texts.
# Usage: update-translations.sh [FOLDER]   (default: resources/translations)
# LUPDATE names the tool when Qt 6's lupdate is somewhere else.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(cd "${1:-$root/resources/translations}" && pwd)
lupdate=${LUPDATE:-$(qtpaths6 --query QT_HOST_BINS)/lupdate}

cd "$root"
for ts in "$folder"/snipwell_*.ts; do
    only_plurals=()
    [ "$(basename "$ts")" = snipwell_en.ts ] && only_plurals=(-pluralonly)
    # No source locations: line numbers would change the files on every edit elsewhere.
    "$lupdate" -silent -locations none -no-obsolete "${only_plurals[@]}" src -ts "$ts"
done
