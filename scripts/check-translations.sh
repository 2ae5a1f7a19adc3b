#!/usr/bin/env bash
# Fails when a translation lags behind the code: a text in the code that a translation file
# lacks (or one it keeps that the code no longer has), or an entry not yet translated.
# Usage: check-translations.sh [LUPDATE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$root/resources/translations
[ $# -ge 1 ] && export LUPDATE=$1
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

ls "$folder"/snipwell_*.ts >/dev/null 2>&1 || fail "no translation files in $folder"
cp "$folder"/snipwell_*.ts "$copy"/
"$root/scripts/update-translations.sh" "$copy"
for ts in "$folder"/snipwell_*.ts; do
    name=$(basename "$ts")
    diff -u "$ts" "$copy/$name" >&2 ||
        fail "$name does not match the texts in the code; run scripts/update-translations.sh and translate"
    if grep -q 'type="\(unfinished\|vanished\|obsolete\)"' "$ts"; then
        grep -B3 'type="\(unfinished\|vanished\|obsolete\)"' "$ts" | grep '<source>' >&2 || true
        fail "$name has entries that are not translated"
    fi
done
echo "translations match the code and are complete"
