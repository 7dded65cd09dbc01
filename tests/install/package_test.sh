#!/usr/bin/env bash
# package_test.sh — builds the Debian source and binary packages as a user does, with
# scripts/package.sh, but with nocheck (the suite runs the tests already): lintian and
# hardening-check pass inside the script. Then checks the binary package: its control
# fields, stripped programs, a debug symbol package beside it, and the same files as
# `cmake --install` of BUILD puts in place.
#
#   bash tests/install/package_test.sh BUILD VERSION
set -euo pipefail

SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(readlink -f "${1:?usage: package_test.sh BUILD VERSION}")
VERSION=${2:?usage: package_test.sh BUILD VERSION}

TMP=$(mktemp -d "${TMPDIR:-/tmp}/mapedit-package.XXXXXX")
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() { echo "package_test: FAIL: $*" >&2; failures=$((failures + 1)); }

# An output folder in the tree that is not a build folder is refused before anything
# is copied or removed: the copy would go into itself.
for out in "$SOURCE" "$SOURCE/docs" "$SOURCE/debian/out"; do
  before=$(cd "$SOURCE" && ls -A . docs debian | md5sum)
  if DEB_BUILD_OPTIONS=nocheck bash "$SOURCE/scripts/package.sh" "$out" >"$TMP/refused.log" 2>&1; then
    fail "package.sh built into $out"
  elif ! grep -q "must be a build folder of the tree or outside it" "$TMP/refused.log"; then
    fail "package.sh on $out: $(cat "$TMP/refused.log")"
  fi
  [ "$(cd "$SOURCE" && ls -A . docs debian | md5sum)" = "$before" ] || fail "package.sh on $out changed the tree"
done

if ! DEB_BUILD_OPTIONS="nocheck parallel=4" bash "$SOURCE/scripts/package.sh" "$TMP/out" >"$TMP/package.log" 2>&1; then
  cat "$TMP/package.log" >&2
  echo "package_test: FAIL: scripts/package.sh" >&2
  exit 1
fi
ARCH=$(dpkg-architecture -qDEB_HOST_ARCH)
DEB=$TMP/out/mapedit_${VERSION}_$ARCH.deb
[ "$(tail -n 1 "$TMP/package.log")" = "$DEB" ] || fail "package.sh did not end by naming $DEB: $(tail -n 1 "$TMP/package.log")"
[ -f "$TMP/out/mapedit_$VERSION.dsc" ] && [ -f "$TMP/out/mapedit_$VERSION.tar.xz" ] ||
  fail "no source package: $(ls "$TMP/out")"
ls "$TMP/out"/mapedit-dbgsym_"${VERSION}"_"$ARCH".*deb >/dev/null 2>&1 || fail "no debug symbol package: $(ls "$TMP/out")"

# --- the source package holds the tree, not what a build left in it ---
tar -tJf "$TMP/out/mapedit_$VERSION.tar.xz" >"$TMP/source.list"
grep -qx "mapedit-$VERSION/debian/rules" "$TMP/source.list" || fail "the source package has no debian/rules"
grep -qx "mapedit-$VERSION/CMakeLists.txt" "$TMP/source.list" || fail "the source package has no CMakeLists.txt"
built=$(grep -E "^mapedit-$VERSION/(build[^/]*|\.git|debian/build|obj-[^/]*)/" "$TMP/source.list" | head -n 3 || true)
[ -z "$built" ] || fail "the source package holds build output: $built"

# --- cleaning the built tree leaves the source package's files and nothing else, so
#     a second build in the same tree starts as the first did ---
TREE=$TMP/out/mapedit-$VERSION
if ! (cd "$TREE" && debian/rules clean) >"$TMP/clean.log" 2>&1; then
  fail "debian/rules clean: $(tail -n 5 "$TMP/clean.log")"
else
  # dpkg-source leaves the version control's files (.gitignore) out of the source.
  left=$(diff <(sed -n "s|^mapedit-$VERSION/\(.*[^/]\)$|\1|p" "$TMP/source.list" | sort) \
    <(cd "$TREE" && find . ! -type d ! -name .gitignore | sed 's|^\./||' | sort) || true)
  [ -z "$left" ] || fail "debian/rules clean leaves the tree unlike the source package: $left"
  empty=$(cd "$TREE" && find debian -mindepth 1 -type d ! -name source)
  [ -z "$empty" ] || fail "debian/rules clean leaves folders: $empty"
fi

# --- the control fields ---
[ "$(dpkg-deb -f "$DEB" Package)" = mapedit ] || fail "package is '$(dpkg-deb -f "$DEB" Package)'"
[ "$(dpkg-deb -f "$DEB" Section)" = graphics ] || fail "section is '$(dpkg-deb -f "$DEB" Section)'"
[ "$(dpkg-deb -f "$DEB" Version)" = "$VERSION" ] || fail "version is '$(dpkg-deb -f "$DEB" Version)'"
depends=$(dpkg-deb -f "$DEB" Depends)
names=" $(sed 's/([^)]*)//g; s/[|,]/ /g' <<<"$depends" | xargs) "
for library in libc6 libstdc++6 libqt6widgets6 libqt6openglwidgets6 libopengl0 libglu1-mesa libpng16-16 libimagequant0; do
  [[ $names == *" $library "* ]] || fail "Depends does not name $library: $depends"
done
for package in libgtest-dev xvfb qt6-base-dev; do
  [[ $names != *" $package "* ]] || fail "Depends names the build's $package: $depends"
done
[ "$(dpkg-deb -f "$DEB" Description | wc -l)" -ge 5 ] || fail "the description is short: $(dpkg-deb -f "$DEB" Description)"

# --- the programs are stripped ---
dpkg-deb -x "$DEB" "$TMP/unpacked"
for program in mapedit mapedit-cli; do
  file "$TMP/unpacked/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped in the package"
done

# --- the same files as the install, with the same copyright and changelog ---
DESTDIR=$TMP/root cmake --install "$BUILD" --prefix /usr >"$TMP/install.log" 2>&1 ||
  { cat "$TMP/install.log" >&2; echo "package_test: FAIL: cmake --install" >&2; exit 1; }
packaged=$(cd "$TMP/unpacked" && find . ! -type d | sort)
installed=$(cd "$TMP/root" && find . ! -type d | sort)
[ "$packaged" = "$installed" ] ||
  fail "the package's files differ from the install's: $(diff <(echo "$installed") <(echo "$packaged"))"
# Every file but the programs (built with other flags, then stripped) byte for byte.
while IFS= read -r file; do
  [[ $file == ./usr/bin/* ]] || cmp -s "$TMP/unpacked/$file" "$TMP/root/$file" ||
    fail "the package's ${file#.} is not the install's"
done <<<"$packaged"
cmp -s "$TMP/unpacked/usr/share/doc/mapedit/copyright" "$SOURCE/debian/copyright" ||
  fail "the package's copyright is not debian/copyright"

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "package_test: the source package, and the binary package with its fields, stripped programs and the install's files, are in order"
