#!/usr/bin/env bash
# make-template.sh DESKTOP_ENTRY METAINFO PROGRAM_TEXTS POT PACKAGE BUG_ADDRESS: writes the translation template
# POT from the English desktop entry (what a menu shows: GenericName, Comment, Keywords; the product's name
# stays as it is), the English metainfo (what AppStream's rules mark for translation) and the template of what
# the program tells a screen reader (PROGRAM_TEXTS, from the build's program_texts).
set -euo pipefail
desktop=$1 metainfo=$2 program_texts=$3 pot=$4 package=$5 bug_address=$6
options=(--from-code=UTF-8 --no-location "--package-name=$package" "--msgid-bugs-address=$bug_address")
desktop_pot=$(mktemp) metainfo_pot=$(mktemp)
trap 'rm -f "$desktop_pot" "$metainfo_pot"' EXIT
xgettext "${options[@]}" --language=Desktop -k -kGenericName -kComment -kKeywords -o "$desktop_pot" "$desktop"
xgettext "${options[@]}" -o "$metainfo_pot" "$metainfo"
sed -i 's/charset=CHARSET/charset=UTF-8/' "$desktop_pot" "$metainfo_pot"
msgcat --use-first -o "$pot" "$desktop_pot" "$metainfo_pot" "$program_texts"
