#!/usr/bin/env bash
# Builds the Debian package from a configured and built tree, checks its file
# list, dependencies and version, runs lintian over it (no errors, no
# warnings), checks that building it left the manifest of a `cmake --install`
# alone, validates the desktop files, installs into a temporary prefix and
# runs the installed programs there without a display (krn drawing a
# metafile through its graphics module). As root, and where no
# korrin package is installed already, it also installs the package with apt
# and removes it again.
#   scripts/check-package.sh [BUILD_DIR]     (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
expected=packaging/package-files.txt
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

manifest="$build_dir/install_manifest.txt"
manifest_before=$(cat "$manifest" 2>/dev/null || echo "(none)")
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb=$(ls "$scratch"/package/korrin_*.deb)
echo "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
[[ $(cat "$manifest" 2>/dev/null || echo "(none)") == "$manifest_before" ]] ||
  fail "building the package rewrote $manifest"

# lintian as a distribution runs it; its notes on running as root are not
# about the package.
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>&1; then
  grep -v 'running with root privileges' "$scratch/lintian" >&2
  fail "lintian reports errors or warnings"
fi

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print "/" $6 }' | sort >"$scratch/files"
if ! diff -u "$expected" "$scratch/files"; then
  fail "the package's files differ from $expected (lines with + are new)"
fi
package_version=$(dpkg-deb -f "$deb" Version)
echo "Version: $package_version"
echo "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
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

# The installation's own component, so that its manifest is not the one a
# user's `cmake --install` keeps.
prefix="$scratch/prefix"
cmake --install "$build_dir" --prefix "$prefix" --component korrin >/dev/null
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" "$@"; }
version=$(run "$prefix/bin/krn" --version) || fail "installed krn --version failed"
echo "installed krn --version: $version"
[[ $version == "krn (Korrin) $package_version" ]] ||
  fail "krn --version says '$version' where the package says $package_version"
# krn draws metafiles through its graphics module, which it finds from its
# own folder; an empty metafile (its header and end record) is drawn.
printf '\x01\x00\x09\x00\x00\x03\x0c\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00' \
  >"$scratch/empty.wmf"
run "$prefix/bin/krn" convert "$scratch/empty.wmf" "$scratch/empty.bmp" ||
  fail "installed krn could not draw a metafile through its graphics module"
! readelf -d "$prefix/bin/krn" | grep -q 'libQt6Gui' || fail "installed krn links Qt Gui"
run "$prefix/bin/korrin" --help | grep -q '^Usage: korrin' || fail "installed korrin --help failed"
[[ $(run "$prefix/bin/korrin" --version) == "Korrin Version $package_version" ]] ||
  fail "installed korrin --version does not say $package_version"
run "$prefix/bin/korrin" --unregister || fail "installed korrin --unregister failed without a display"

if [[ $(id -u) -eq 0 ]] && ! dpkg-query -W korrin >/dev/null 2>&1; then
  cp "$deb" "$scratch/korrin.deb"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "$scratch/korrin.deb" >/dev/null || fail "apt install of the package failed"
  [[ $(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/krn --version) == "krn (Korrin) $package_version" ]] ||
    fail "the installed package's krn does not run"
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch/home" /usr/bin/krn convert "$scratch/empty.wmf" \
    "$scratch/empty-package.bmp" || fail "the installed package's krn could not draw a metafile"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq korrin >/dev/null ||
    fail "apt remove of the package failed"
  [[ ! -e /usr/bin/krn && ! -e /usr/share/doc/korrin/copyright ]] ||
    fail "apt remove left the package's files"
  echo "check-package: apt installed and removed the package"
fi
echo "check-package: package and installation are as expected"
