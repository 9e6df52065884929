#!/usr/bin/env bash
# update-translations.sh DESKTOP_ENTRY METAINFO PROGRAM_TEXTS PACKAGE BUG_ADDRESS: makes the template anew beside this script
# and brings every language's file up to it; a new or changed English text then waits there, untranslated,
# for a translator.
set -euo pipefail
po_dir=$(dirname "$(realpath "$0")")
desktop=$1 metainfo=$2 program_texts=$3 package=$4 bug_address=$5
bash "$po_dir/make-template.sh" "$desktop" "$metainfo" "$program_texts" "$po_dir/$package.pot" "$package" "$bug_address"
for po in "$po_dir"/*.po; do
  msgmerge --quiet --update --no-fuzzy-matching --backup=none "$po" "$po_dir/$package.pot"
done
