#!/usr/bin/env bash
# install_test.sh — installs the build into a temporary folder (DESTDIR, prefix /usr)
# and checks what arrived: both programs, the samples, the desktop entry (with
# desktop-file-validate), the icon and the manual pages; then runs the installed
# programs' --version and exports the installed sample level from the installed
# sample folder with no settings, as a first run from the menu would.
#
#   bash tests/install/install_test.sh BUILD VERSION
set -euo pipefail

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
for file in \
  "$ROOT$PREFIX/bin/mapedit" "$ROOT$PREFIX/bin/mapedit-cli" \
  "$SHARE/mapedit/courtyard.map" \
  "$SHARE/applications/mapedit.desktop" \
  "$SHARE/icons/hicolor/32x32/apps/mapedit.png" \
  "$SHARE/man/man1/mapedit.1" "$SHARE/man/man1/mapedit-cli.1"; do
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

# --- the icon: a 32 x 32 PNG ---
file "$SHARE/icons/hicolor/32x32/apps/mapedit.png" | grep -q 'PNG image data, 32 x 32' ||
  fail "icon: $(file "$SHARE/icons/hicolor/32x32/apps/mapedit.png")"

# --- the manual pages format without warnings and carry the version and paths ---
for page in mapedit mapedit-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
    "$SHARE/man/man1/$page.1" 2>&1 >/dev/null) || fail "man $page: $warnings"
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
  grep -q "Map Edit $VERSION" "$SHARE/man/man1/$page.1" || fail "man $page does not name version $VERSION"
done
grep -q "$PREFIX/share/mapedit/courtyard.map" "$SHARE/man/man1/mapedit.1" ||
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

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "install_test: installed files, desktop entry, icon, manual pages and programs are in order"
