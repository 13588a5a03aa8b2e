#!/bin/sh
# Every text marked for translation is in each catalogue and translated
# there: the marked texts are extracted afresh with xgettext and each .po is
# compared with them. A source file with marked texts must be listed in
# po/POTFILES, so that a new file cannot slip past.
# Usage: check_catalogues.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
work=$2
mkdir -p "$work"
cd "$src"

# The keywords: the lookups and the marker of i18n/words.h, ui/qtwords.h,
# and lab3-trace's said(); in the page's JavaScript, its marker N_.
keywords="--keyword --keyword=localized --keyword=localizedString --keyword=N_ --keyword=qtWord --keyword=said"

{
    grep -rlE '\b(localized|localizedString|N_|qtWord|said)\("' \
        --include='*.cpp' --include='*.h' app form i18n lab3-trace sim schematic trace ui web |
        grep -v '^i18n/'
    grep -rlE "\bN_\(['\"\`]" --include='*.js' web
} | sort >"$work/marked"
sort po/POTFILES >"$work/listed"
if ! cmp -s "$work/marked" "$work/listed"; then
    echo "po/POTFILES differs from the files with marked texts (< marked, > listed):"
    diff "$work/marked" "$work/listed" || true
    exit 1
fi

grep -v '\.js$' po/POTFILES >"$work/cpp"
grep '\.js$' po/POTFILES >"$work/js" || true
# shellcheck disable=SC2086
xgettext --from-code=UTF-8 --language=C++ $keywords --no-location --sort-output \
    --files-from="$work/cpp" --output="$work/lab3.pot"
# The page's own words, in page.js.
xgettext --from-code=UTF-8 --language=JavaScript --keyword --keyword=N_ --join-existing --no-location \
    --sort-output --files-from="$work/js" --output="$work/lab3.pot"
# The menu entry and the AppStream metadata share the catalogues.
xgettext --language=Desktop --join-existing --no-location --sort-output \
    --output="$work/lab3.pot" packaging/lab3.desktop.in
xgettext --join-existing --no-location --sort-output --output="$work/lab3.pot" packaging/lab3.metainfo.xml.in
test -s "$work/lab3.pot"
# Every language of po/ is listed where msgfmt --desktop and --xml look.
for po in po/*.po; do
    grep -qx "$(basename "$po" .po)" po/LINGUAS || { echo "$po is not in po/LINGUAS"; exit 1; }
done

status=0
for po in po/*.po; do
    # msgcmp fails on a text missing from the .po or left untranslated or fuzzy.
    if ! msgcmp "$po" "$work/lab3.pot"; then
        echo "$po: a marked text is missing or untranslated"
        status=1
    fi
    # A translation no source asks for any more is dead weight.
    # (msgcomm prints the header with any message of only one file.)
    unique=$(msgcomm --less-than=2 --unique --no-location "$po" "$work/lab3.pot" | grep -c '^msgid ' || true)
    if [ "$unique" -gt 1 ]; then
        echo "$po: messages no source marks:"
        msgcomm --less-than=2 --unique --no-location "$po" "$work/lab3.pot"
        status=1
    fi
    msgfmt --check --output-file=/dev/null "$po" || status=1
done
exit $status
