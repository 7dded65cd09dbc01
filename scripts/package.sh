#!/usr/bin/env bash
# package.sh — builds the Debian source package and the binary package in one
# command: installs what is missing, copies the tree (the files git knows or would
# add, no build folders) to OUT/mapedit-VERSION, runs `dpkg-buildpackage -us -uc`
# there, with the tests inside the build, and checks the result: lintian on the
# .changes (source and binary; an error or a warning fails) and the hardening of
# both programs (hardening-check, below). Prints the paths of the source package's
# .dsc and of the .deb; install with
#   sudo apt-get install ./build-deb/mapedit_VERSION_ARCH.deb
#
#   bash scripts/package.sh [OUT]        (OUT is build-deb/ unless given)
#
# DEB_BUILD_OPTIONS passes through: parallel=N builds with N jobs (all
# cores unless given), nocheck builds with the nocheck profile and runs no test.
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE=$PWD
OUT=$(realpath -m "${1:-build-deb}")

bash scripts/install-deps.sh

fail() { echo "package.sh: $*" >&2; exit 1; }
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
tree=$OUT/mapedit-$version
# OUT inside the tree would be copied into itself, unless it is a build folder.
case "$OUT/" in
  "$SOURCE"/build*/*) ;;
  "$SOURCE"/*) fail "$OUT: the output folder must be a build folder of the tree or outside it" ;;
esac
# Only what an earlier run left there is removed.
rm -rf "$tree" "$OUT"/mapedit_* "$OUT"/mapedit-dbgsym_* "$OUT/unpacked" "$OUT/build.log" "$OUT/hardening.log"
mkdir -p "$tree"

# The clean copy: in a git work tree the files git tracks and those it would add
# (ignored ones, such as build folders, stay behind); elsewhere the tree without its
# build folders.
if git -C "$SOURCE" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$SOURCE" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] || [ -L "$file" ] && printf '%s\0' "$file"; done |
    tar -C "$SOURCE" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$SOURCE" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$tree" -xf -
fi

options=${DEB_BUILD_OPTIONS:-}
[[ " $options " == *" parallel="* ]] || options="$options parallel=$(nproc)"
profiles=()
[[ " $options " == *" nocheck "* ]] && profiles=(--build-profiles=nocheck)
echo "Building the packages in $tree (DEB_BUILD_OPTIONS=${options# })" >&2
if ! (cd "$tree" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc "${profiles[@]}") \
  >"$OUT/build.log" 2>&1; then
  tail -n 60 "$OUT/build.log" >&2
  fail "dpkg-buildpackage failed; the whole log is $OUT/build.log"
fi

changes=$OUT/mapedit_${version}_$arch.changes
deb=$OUT/mapedit_${version}_$arch.deb
dsc=$OUT/mapedit_$version.dsc
for file in "$changes" "$deb" "$dsc"; do [ -f "$file" ] || fail "dpkg-buildpackage wrote no $file"; done

# lintian shows the informational and pedantic tags too; only errors and warnings fail.
lintian --fail-on error,warning --info --pedantic --tag-display-limit 0 "$changes" >&2 ||
  fail "lintian found errors or warnings in $changes"

# The hardening in both programs, as the package installs them: hardening-check must
# say yes to PIE, the stack protector, FORTIFY_SOURCE, RELRO and immediate binding.
# Two of its checks need more than the programs: its stack clash check knows one
# probe loop only and says "unknown" to the one GCC 12 writes, so the probes are
# looked for here; control flow protection is marked in a program only when the C
# start-up files are marked too, so it is required where they are.
mkdir -p "$OUT/unpacked"
dpkg-deb -x "$deb" "$OUT/unpacked"
programs=("$OUT/unpacked/usr/bin/mapedit" "$OUT/unpacked/usr/bin/mapedit-cli")
checks=(-e "Position Independent Executable: yes" -e "Stack protected: yes" -e "Fortify Source functions: yes"
  -e "Read-only relocations: yes" -e "Immediate binding: yes")
[[ $arch == amd64 || $arch == i386 ]] &&
  readelf -n "$(gcc -print-file-name=Scrt1.o)" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' &&
  checks+=(-e "Control flow integrity: yes")
for program in "${programs[@]}"; do
  # Exits non-zero on a "no"; without marked start-up files the control flow check
  # cannot say yes and is left out.
  report=$(hardening-check --nocfprotection "$program" 2>&1) || fail "hardening-check: $report"
  [ "$(grep -c -F "${checks[@]}" <<<"$report")" = $((${#checks[@]} / 2)) ] || fail "hardening-check: $report"
  if [[ $arch == amd64 || $arch == i386 ]]; then
    # grep -c reads to the end: grep -q would stop objdump early, failing the pipe.
    probes=$(objdump -d --no-show-raw-insn "$program" | grep -cE 'orq? +\$0x0,\(%[re]sp\)' || true)
    [ "$probes" -gt 0 ] || fail "$program has no stack clash probes"
  fi
  echo "$report" >>"$OUT/hardening.log"
done
rm -rf "$OUT/unpacked"

echo "$dsc"
echo "$deb"
