#!/usr/bin/env bash
# translations_test.sh PO_DIR UNTRANSLATED_DIR MERGED_DIR PROGRAM_TEXTS APP_ID PACKAGE BUG_ADDRESS
# The translations of the desktop entry, the metainfo and what the program says: the template holds exactly
# what the English files and the program's template (PROGRAM_TEXTS) offer for translation, every language of LINGUAS translates all of it (nothing missing, fuzzy or broken),
# the merged files still pass desktop-file-validate and appstreamcli, and in each language the desktop entry
# and the metainfo carry the same keywords.
set -euo pipefail
po_dir=$1 untranslated=$2 merged=$3 program_texts=$4 app_id=$5 package=$6 bug_address=$7

source "$(dirname "$0")/../shell/test_helpers.sh"
require_tools xgettext msgcmp msgfmt desktop-file-validate appstreamcli python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$po_dir/make-template.sh" "$untranslated/$app_id.desktop" "$untranslated/$app_id.metainfo.xml" "$program_texts" "$work/fresh.pot" \
  "$package" "$bug_address"
pot=$po_dir/$package.pot
# Both ways: no text of the English files is missing from the template, and none is left over in it.
msgcmp --use-untranslated "$pot" "$work/fresh.pot" 2>"$work/stale" && msgcmp --use-untranslated "$work/fresh.pot" "$pot" 2>>"$work/stale" ||
  fail "$pot is not the template of the English files (cmake --build <dir> --target update_translations): $(tr '\n' ' ' <"$work/stale")"

mapfile -t languages < <(grep -v '^#' "$po_dir/LINGUAS" | tr ' ' '\n' | sed '/^$/d')
((${#languages[@]} > 0)) || fail "LINGUAS names no language"
for po in "$po_dir"/*.po; do
  language=$(basename "$po" .po)
  [[ " ${languages[*]} " == *" $language "* ]] || fail "$po is not in LINGUAS, so it is never merged"
done
for language in "${languages[@]}"; do
  po=$po_dir/$language.po
  [[ -f $po ]] || { fail "LINGUAS names $language, but there is no $po"; continue; }
  msgfmt --check -o /dev/null "$po" 2>"$work/check" || fail "$language.po: $(tr '\n' ' ' <"$work/check")"
  # Every text of the template translated, none fuzzy.
  msgcmp "$po" "$work/fresh.pot" 2>"$work/missing" || fail "$language.po is incomplete: $(tr '\n' ' ' <"$work/missing")"
done

desktop=$merged/$app_id.desktop metainfo=$merged/$app_id.metainfo.xml
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate rejects the translated desktop entry"
[[ -z $validation ]] || fail "desktop-file-validate: $validation"
appstream=$(appstream_findings "$metainfo") || fail "appstreamcli rejects the translated metainfo: $appstream"
[[ -z $appstream ]] || fail "appstreamcli --pedantic finds in the translated metainfo: $appstream"

python3 - "$desktop" "$metainfo" "${languages[@]}" <<'PYTHON' || fail "the translated files differ from what the languages promise"
import sys
import xml.etree.ElementTree as ET

desktop, metainfo, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
lang_attribute = "{http://www.w3.org/XML/1998/namespace}lang"
entries = dict(line.split("=", 1) for line in open(desktop, encoding="utf-8").read().splitlines() if "=" in line)
root = ET.parse(metainfo).getroot()
faults = []
for language in languages:
    for key in ("GenericName", "Comment", "Keywords"):
        if f"{key}[{language}]" not in entries:
            faults.append(f"the desktop entry has no {key}[{language}]")
    for element in ("summary", "description/p", "description/ul/li", "keywords/keyword"):
        if not [e for e in root.findall(element) if e.get(lang_attribute) == language]:
            faults.append(f"the metainfo has no {element} in {language}")
    in_desktop = sorted(k for k in entries.get(f"Keywords[{language}]", "").split(";") if k)
    in_metainfo = sorted(e.text for e in root.findall("keywords/keyword") if e.get(lang_attribute) == language)
    if in_desktop != in_metainfo:
        faults.append(f"{language}: the desktop entry's keywords {in_desktop} are not the metainfo's {in_metainfo}")
print("\n".join(faults))
sys.exit(1 if faults else 0)
PYTHON

((failures == 0)) && echo "${#languages[@]} languages complete; the merged desktop entry and metainfo validate and agree"
exit $((failures > 0))
