#!/usr/bin/env bash
# The release as everything names it: the project's one version, and one release date.
#   tests/packaging/release_test.sh SOURCE-FOLDER VERSION PROGRAM VERSION-PROBE-FOLDER
# - The AppStream description, the Debian change log and the manual page name the version, and
#   the AppStream release and the change log's entry are of the same day.
# - The program gives Qt the version (a plugin that Qt loads into it prints what it gave).
set -euo pipefail
source=$1
version=$2
program=$3
probe=$4
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

release=$(grep -m1 -o '<release [^>]*>' "$source/resources/de.korvendahl.harrwerk.metainfo.xml")
appstream_version=$(sed -n 's/.* version="\([^"]*\)".*/\1/p' <<<"$release")
appstream_date=$(sed -n 's/.* date="\([^"]*\)".*/\1/p' <<<"$release")
echo "AppStream: $appstream_version of $appstream_date"
[ "$appstream_version" = "$version" ] || fail "AppStream names release $appstream_version"

changelog=$source/resources/debian/changelog
changelog_version=$(sed -n '1s/^harrwerk (\([^)]*\)).*/\1/p' "$changelog")
changelog_date=$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' "$changelog" | head -n 1)
echo "Change log: $changelog_version of $changelog_date"
[ "$changelog_version" = "$version" ] || fail "the change log's entry is for $changelog_version"
[ "$(date -u -d "$changelog_date" +%F)" = "$appstream_date" ] ||
    fail "the change log's entry ($changelog_date) and AppStream's release ($appstream_date) are of different days"

page_version=$(sed -n '1s/^\.TH [^"]*"[^"]*" "Harrwerk \([^"]*\)".*/\1/p' "$source/resources/debian/harrwerk.1")
echo "Manual page: $page_version"
[ "$page_version" = "$version" ] || fail "the manual page names version '$page_version'"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
told=$(env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$probe" QT_QPA_GENERIC_PLUGINS=harrwerkversion timeout 60 "$program" 2>/dev/null |
    sed -n 's/^version: //p')
echo "The program: $told"
[ "$told" = "$version" ] || fail "the program gives Qt the version '$told'"
exit $failed
