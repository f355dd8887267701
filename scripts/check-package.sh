#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks its file
# list and dependencies, validates the desktop files, installs into a
# temporary prefix and runs the installed programs there without a display.
#   scripts/check-package.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
expected=packaging/package-files.txt
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/korrin_*.deb)
echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print "/" $6 }' | sort >"$scratch/files"
if ! diff -u "$expected" "$scratch/files"; then
  fail "the package's files differ from $expected (lines with + are new)"
fi
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6printsupport6 libjpeg62-turbo libpng16-16 libtiff6 zlib1g; do
  [[ $depends == *"$library"* ]] || fail "Depends does not name $library"
done

root="$scratch/extracted"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --explain "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "the AppStream metainfo does not validate"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done

prefix="$scratch/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" "$@"; }
version=$(run "$prefix/bin/krn" --version) || fail "installed krn --version failed"
echo "installed krn --version: $version"
run "$prefix/bin/korrin" --help | grep -q '^Usage: korrin' || fail "installed korrin --help failed"
run "$prefix/bin/korrin" --version | grep -q '^Korrin Version' || fail "installed korrin --version failed"
run "$prefix/bin/korrin" --unregister || fail "installed korrin --unregister failed without a display"
echo "check-package: package and installation are as expected"
