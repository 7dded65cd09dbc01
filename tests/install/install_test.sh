#!/usr/bin/env bash
# install_test.sh — installs the build into a temporary folder (DESTDIR, prefix /usr)
# and checks what arrived: both programs, the samples, the desktop entry (with
# desktop-file-validate), the icons, the AppStream metadata (appstreamcli validate),
# the map file's MIME type (xdg-mime on the sample map and on .map files of other
# kinds), the bash completion (loaded as bash loads it, then completing), the
# compressed manual pages, the copyright and the changelog; runs the installed
# programs' --version and exports the installed sample level from the installed
# sample folder with no settings, as a first run from the menu would. Then builds the
# Debian package with CPack and checks it: lintian (no error, no warning), its
# control fields, stripped programs, and the same files as the install.
#
#   bash tests/install/install_test.sh BUILD VERSION
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(readlink -f "${1:?usage: install_test.sh BUILD VERSION}")
VERSION=${2:?usage: install_test.sh BUILD VERSION}
PREFIX=/usr

TMP=$(mktemp -d "${TMPDIR:-/tmp}/mapedit-install.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
ROOT=$TMP/root
failures=0
fail() { echo "install_test: FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$ROOT cmake --install "$BUILD" --prefix "$PREFIX" >"$TMP/install.log" 2>&1 ||
  { cat "$TMP/install.log" >&2; echo "install_test: FAIL: cmake --install" >&2; exit 1; }

# --- the files, and nothing installed outside the prefix ---
SHARE=$ROOT$PREFIX/share
ICON_SIZES="16 24 32 48 64 128 256"
METAINFO=$SHARE/metainfo/invalid.tarnwick.mapedit.metainfo.xml
COMPLETION=$SHARE/bash-completion/completions/mapedit-cli
for file in \
  "$ROOT$PREFIX/bin/mapedit" "$ROOT$PREFIX/bin/mapedit-cli" \
  "$SHARE/mapedit/courtyard.map" \
  "$SHARE/applications/mapedit.desktop" \
  "$SHARE/icons/hicolor/scalable/apps/mapedit.svg" \
  "$SHARE/mime/packages/mapedit.xml" "$METAINFO" "$COMPLETION" \
  "$SHARE/thumbnailers/mapedit.thumbnailer" \
  "$SHARE/doc/mapedit/copyright" "$SHARE/doc/mapedit/changelog.gz" \
  "$SHARE/man/man1/mapedit.1.gz" "$SHARE/man/man1/mapedit-cli.1.gz"; do
  [ -f "$file" ] || fail "missing ${file#"$ROOT"}"
done
for program in mapedit mapedit-cli; do
  [ -x "$ROOT$PREFIX/bin/$program" ] || fail "$program is not executable"
done
tims=$(find "$SHARE/mapedit/tims" -name '*.tim' 2>/dev/null | wc -l)
[ "$tims" -eq "$(find "$BUILD/tims" -name '*.tim' | wc -l)" ] && [ "$tims" -gt 0 ] ||
  fail "share/mapedit/tims holds $tims textures, the build has $(find "$BUILD/tims" -name '*.tim' | wc -l)"
outside=$(cd "$ROOT" && find . -type f ! -path "./${PREFIX#/}/*")
[ -z "$outside" ] || fail "files outside the prefix: $outside"

# --- the desktop entry ---
ENTRY=$SHARE/applications/mapedit.desktop
if ! desktop-file-validate "$ENTRY" >"$TMP/validate.log" 2>&1 || [ -s "$TMP/validate.log" ]; then
  fail "desktop-file-validate: $(cat "$TMP/validate.log")"
fi
grep -qx 'Exec=mapedit %f' "$ENTRY" || fail "Exec is not 'mapedit %f': $(grep ^Exec= "$ENTRY")"
grep -qx "Path=$PREFIX/share/mapedit" "$ENTRY" || fail "Path is not the installed sample folder: $(grep ^Path= "$ENTRY")"
grep -qx 'Icon=mapedit' "$ENTRY" || fail "Icon is not mapedit"
grep -qx 'MimeType=application/x-mapedit-map;' "$ENTRY" || fail "the entry does not list the map's MIME type"

# --- the icons: the SVG, and a PNG of each size drawn from it ---
for size in $ICON_SIZES; do
  png=$SHARE/icons/hicolor/${size}x$size/apps/mapedit.png
  file "$png" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" || fail "icon: $(file "$png")"
done
file "$SHARE/icons/hicolor/scalable/apps/mapedit.svg" | grep -q 'SVG Scalable Vector Graphics image' ||
  fail "scalable icon: $(file "$SHARE/icons/hicolor/scalable/apps/mapedit.svg")"

# --- the AppStream metadata: valid, and the newest release is this version, as the
#     changelog's first entry is ---
if ! appstreamcli validate --no-net --no-color "$METAINFO" >"$TMP/appstream.log" 2>&1; then
  fail "appstreamcli validate: $(cat "$TMP/appstream.log")"
fi
release=$(grep -o -m1 '<release version="[^"]*"' "$METAINFO" | cut -d'"' -f2)
[ "$release" = "$VERSION" ] || fail "the metainfo's newest release is '$release', not $VERSION"
grep -q '<mediatype>application/x-mapedit-map</mediatype>' "$METAINFO" || fail "the metainfo does not provide the MIME type"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$METAINFO" || fail "the metainfo names no licence"
grep -q '<launchable type="desktop-id">mapedit.desktop</launchable>' "$METAINFO" ||
  fail "the metainfo does not launch mapedit.desktop"
for shot in $(grep -o '<image>[^<]*</image>' "$METAINFO" | sed 's|.*/\([^/<]*\)</image>|\1|'); do
  [ -f "$SOURCE/docs/screenshots/$shot" ] || fail "the metainfo shows $shot, which docs/screenshots does not hold"
done
zcat "$SHARE/doc/mapedit/changelog.gz" >"$TMP/changelog"
logged=$(dpkg-parsechangelog -l "$TMP/changelog" -S Version 2>&1) || fail "changelog: $logged"
[ "$logged" = "$VERSION" ] || fail "the changelog's first entry is '$logged', not $VERSION"

# --- the copyright: machine-readable, GPL-3.0-or-later, the samples the project's own ---
COPYRIGHT=$SHARE/doc/mapedit/copyright
head -1 "$COPYRIGHT" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "copyright is not in the machine-readable format"
grep -q '^Files: samples/\*' "$COPYRIGHT" || fail "copyright says nothing of the samples"
[ "$(grep -c '^License: GPL-3+$' "$COPYRIGHT")" -ge 2 ] || fail "copyright does not license the files GPL-3+"
cmp -s "$SOURCE/LICENSE" /usr/share/common-licenses/GPL-3 || fail "LICENSE is not the GPL version 3 text"

# --- the MIME type: known by content, on the installed sample level and an empty
#     map; not given to other files called .map. xdg-mime is asked as on a desktop it
#     does not know (through File::MimeInfo) and as on GNOME (through GIO) ---
MIMEDB=$TMP/mimedb
mkdir -p "$MIMEDB/mime/packages"
cp "$SHARE/mime/packages/mapedit.xml" "$MIMEDB/mime/packages/"
update-mime-database "$MIMEDB/mime" 2>"$TMP/mime.log" || fail "update-mime-database: $(cat "$TMP/mime.log")"
SAMPLES=$TMP/maps
mkdir -p "$SAMPLES"
cp "$SHARE/mapedit/courtyard.map" "$SAMPLES/courtyard.map"
cp "$SOURCE/fuzz/corpus/map/empty.map" "$SAMPLES/empty.map"
printf 'Archive member included to satisfy reference by file (symbol)\n\nMemory Configuration\n\nName             Origin             Length\n' \
  >"$SAMPLES/linker.map"
printf '{"version":3,"sources":["app.js"],"mappings":"AAAA"}\n' >"$SAMPLES/app.js.map"
# A map's version, then a vertex count of 9000 at offset 80: past the table.
{ printf '\001\000\000\000'; head -c 76 /dev/zero; printf '\050\043\000\000'; head -c 48 /dev/zero; } >"$SAMPLES/too-many.map"
# A Windows enhanced metafile also starts with the int32 1 and holds a small number at 80.
{ printf '\001\000\000\000\200\000\000\000'; head -c 32 /dev/zero; printf ' EMF\000\000\001\000'; head -c 32 /dev/zero
  printf '\100\001\000\000\360\000\000\000'; head -c 48 /dev/zero; } >"$SAMPLES/drawing.map"
mime_of() { # DESKTOP FILE: the type xdg-mime names for FILE
  env -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID -u MATE_DESKTOP_SESSION_ID \
    XDG_CURRENT_DESKTOP="$1" XDG_DATA_HOME="$TMP/no-user-data" XDG_DATA_DIRS="$MIMEDB:/usr/share" \
    xdg-mime query filetype "$2" 2>&1
}
while read -r name expected; do
  for desktop in "" GNOME; do
    got=$(mime_of "$desktop" "$SAMPLES/$name")
    [ "$got" = "$expected" ] || fail "xdg-mime${desktop:+ on $desktop} names $name '$got', not $expected"
  done
done <<EOF
courtyard.map  application/x-mapedit-map
empty.map      application/x-mapedit-map
linker.map     text/plain
app.js.map     text/plain
too-many.map   application/octet-stream
drawing.map    image/emf
EOF
grep -qs 'interest-noawait /usr/share/mime/packages' /var/lib/dpkg/info/shared-mime-info.triggers ||
  fail "shared-mime-info does not rebuild the MIME database when a package installs a type"

# --- the thumbnailer: it names the map type and an installed command, and that command
#     draws the sample's plan at the size asked; a file that is not a map gives no
#     picture and a failing status. ---
THUMBNAILER=$SHARE/thumbnailers/mapedit.thumbnailer
grep -qx 'MimeType=application/x-mapedit-map;' "$THUMBNAILER" || fail "the thumbnailer names no map type"
exec_line=$(sed -n 's/^Exec=//p' "$THUMBNAILER")
program=${exec_line%% *}
[ -x "$ROOT$PREFIX/bin/$program" ] || fail "the thumbnailer runs '$program', which is not installed"
thumbnail() { # INPUT OUTPUT SIZE: the thumbnailer's command with its fields filled in
  local line=${exec_line//%s/$3}
  line=${line//%i/$1}
  line=${line//%o/$2}
  # shellcheck disable=SC2086
  (unset DISPLAY; "$ROOT$PREFIX/bin/"$line)
}
thumbnail "$SAMPLES/courtyard.map" "$TMP/thumb.png" 128 >/dev/null 2>"$TMP/thumb.log" ||
  fail "the thumbnailer failed on the sample: $(cat "$TMP/thumb.log")"
size=$(file -b "$TMP/thumb.png")
[[ $size == *"128 x 128"* ]] || fail "the thumbnail is '$size', not a 128 x 128 PNG"
printf 'not a map' >"$TMP/not-a.map"
if thumbnail "$TMP/not-a.map" "$TMP/none.png" 128 >/dev/null 2>&1 || [ -e "$TMP/none.png" ]; then
  fail "a file that is not a map gave a thumbnail"
fi

# --- the bash completion: loaded on demand from the installed folder, as bash does at
#     the first Tab, then completing commands, options, option values and file names.
#     A line ending in a space completes a new word. ---
complete_line() { # LINE: the completions, one a line, sorted
  (cd "$TMP/files" && XDG_DATA_DIRS="$SHARE:/usr/share" BASH_COMPLETION_USER_DIR=$TMP/no-user-data \
    bash --norc --noprofile -c '
      source /usr/share/bash-completion/bash_completion
      __load_completion mapedit-cli || { echo "no completion for mapedit-cli"; exit 1; }
      function=$(complete -p mapedit-cli | sed -n "s/.* -F \([^ ]*\) .*/\1/p")
      [ -n "$function" ] || { echo "not completed by a function: $(complete -p mapedit-cli)"; exit 1; }
      COMP_LINE=$1 COMP_POINT=${#1}
      read -ra COMP_WORDS <<<"$1"
      [[ $1 == *" " ]] && COMP_WORDS+=("")
      COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      "$function" mapedit-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
      printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$1" 2>&1)
}
mkdir -p "$TMP/files/levels"
touch "$TMP/files/a.map" "$TMP/files/b.tim" "$TMP/files/c.png" "$TMP/files/notes.txt"
COMMANDS="apply arrange check dump export import-image info regen reimport render tim2png vram"
while IFS='|' read -r line expected; do
  got=$(complete_line "$line" | xargs)
  [ "$got" = "$expected" ] || fail "completing '$line' gives '$got', not '$expected'"
done <<EOF
mapedit-cli |$COMMANDS
mapedit-cli i|import-image info
mapedit-cli --textures levels |$COMMANDS
mapedit-cli -|--help --textures --version
mapedit-cli export -|--sets --textures --thorough
mapedit-cli export a.map --sets |nearby sight
mapedit-cli export a.map --sets s|sight
mapedit-cli check a.map -|--delete-lights --display-areas --fix --json --sets --texture --textures --thorough
mapedit-cli check --display-areas |none
mapedit-cli import-image -|--at --clut --depth --display-areas --fit --no-dither --semi-transparent --textures
mapedit-cli import-image --depth |16 4 8
mapedit-cli vram a.map -|--display-areas --json --png --textures
mapedit-cli regen -|--textures
mapedit-cli info |a.map levels
mapedit-cli regen a.map |a.map levels
mapedit-cli export a.map |a.map b.tim c.png levels notes.txt
mapedit-cli tim2png |b.tim levels
mapedit-cli tim2png b.tim |c.png levels
mapedit-cli import-image |c.png levels
mapedit-cli import-image c.png |b.tim levels
mapedit-cli arrange a.map |levels
mapedit-cli --textures |levels
mapedit-cli info a.map --textures |levels
mapedit-cli tim2png -- b.tim |c.png levels
mapedit-cli vram a.map --png |c.png levels
EOF
# Every command and option the tool's help names is completed.
help=$("$ROOT$PREFIX/bin/mapedit-cli" --help)
for command in $(sed -n '/^Commands:/,/^$/s/^  \([a-z0-9][a-z0-9-]*\) .*/\1/p' <<<"$help"); do
  [[ " $COMMANDS " == *" $command "* ]] || fail "the completion does not offer the command $command"
done
for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | sort -u); do
  grep -q -- "$option\b" "$COMPLETION" || fail "the completion does not know the option $option"
done

# --- the manual pages are compressed, format without warnings and carry the version
#     and paths ---
for page in mapedit mapedit-cli; do
  gzip -t "$SHARE/man/man1/$page.1.gz" || fail "man $page is not a gzip file"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$SHARE/man/man1/$page.1.gz" 2>&1 >/dev/null) || fail "man $page: $warnings"
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
  zgrep -q "Map Edit $VERSION" "$SHARE/man/man1/$page.1.gz" || fail "man $page does not name version $VERSION"
done
zgrep -q "$PREFIX/share/mapedit/courtyard.map" "$SHARE/man/man1/mapedit.1.gz" ||
  fail "man mapedit does not name the installed sample level"

# --- the installed programs run; the editor's --version needs no display ---
out=$("$ROOT$PREFIX/bin/mapedit-cli" --version) || fail "mapedit-cli --version exits with $?"
[ "$out" = "mapedit-cli $VERSION" ] || fail "mapedit-cli --version printed '$out'"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$ROOT$PREFIX/bin/mapedit" --version) ||
  fail "mapedit --version exits with $?"
[ "$out" = "mapedit $VERSION" ] || fail "mapedit --version printed '$out'"

# --- a first run in the sample folder finds the sample textures (the current folder
#     followed by tims/): every texture of the sample level is there to export ---
mkdir -p "$TMP/config" "$TMP/out"
(cd "$SHARE/mapedit" && XDG_CONFIG_HOME=$TMP/config "$ROOT$PREFIX/bin/mapedit-cli" export courtyard.map \
  "$TMP/out/courtyard.psx" >"$TMP/export.log" 2>&1) || fail "sample export from the installed folder: $(cat "$TMP/export.log")"
[ -s "$TMP/out/courtyard.psx" ] && [ -s "$TMP/out/courtyard.tui" ] || fail "sample export wrote no files"

# --- the Debian package ---
if ! cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$TMP/package" >"$TMP/cpack.log" 2>&1; then
  cat "$TMP/cpack.log" >&2
  fail "cpack"
else
  DEB=$(ls "$TMP"/package/mapedit_*.deb)
  if ! lintian --fail-on error,warning --tag-display-limit 0 "$DEB" >"$TMP/lintian.log" 2>&1; then
    fail "lintian: $(cat "$TMP/lintian.log")"
  fi
  [ "$(dpkg-deb -f "$DEB" Section)" = graphics ] || fail "section is '$(dpkg-deb -f "$DEB" Section)'"
  [ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "version is '$(dpkg-deb -f "$DEB" Version)'"
  depends=$(dpkg-deb -f "$DEB" Depends)
  names=" $(sed 's/([^)]*)//g; s/[|,]/ /g' <<<"$depends" | xargs) "
  for library in libc6 libstdc++6 libqt6widgets6 libopengl0 libglu1-mesa; do
    [[ $names == *" $library "* ]] || fail "Depends does not name $library: $depends"
  done
  [ "$(dpkg-deb -f "$DEB" Description | wc -l)" -ge 5 ] || fail "the description is short: $(dpkg-deb -f "$DEB" Description)"
  dpkg-deb -x "$DEB" "$TMP/unpacked"
  for program in mapedit mapedit-cli; do
    file "$TMP/unpacked/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped in the package"
  done
  packaged=$(cd "$TMP/unpacked" && find . ! -type d | sort)
  installed=$(cd "$ROOT" && find . ! -type d | sort)
  [ "$packaged" = "$installed" ] || fail "the package's files differ from the install's: $(diff <(echo "$installed") <(echo "$packaged"))"
fi

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "install_test: installed files, desktop entry, icons, MIME type, AppStream metadata, completion, manual pages, programs and the Debian package are in order"
