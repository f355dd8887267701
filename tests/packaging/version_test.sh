#!/usr/bin/env bash
# One version everywhere a user or a package manager reads it: the programs'
# --version, the AppStream release and the changelog all say the project's
# version (the version block's four numbers stay inside the executables).
#   version_test.sh VERSION KRN KORRIN METAINFO CHANGELOG
set -uo pipefail
version=$1 krn=$2 korrin=$3 metainfo=$4 changelog=$5
failed=0
expect() {
  if [[ $2 != "$3" ]]; then
    echo "FAILED: $1 says '$2', not '$3'"
    failed=1
  fi
}
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@" 2>&1; }

expect "krn --version" "$(run "$krn" --version)" "krn (Korrin) $version"
expect "korrin --version" "$(run "$korrin" --version)" "Korrin Version $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
expect "the AppStream metainfo's newest release" "$release" "$version"
entry=$(sed -n '1s/^korrin (\([^)]*\)).*/\1/p' "$changelog")
expect "the changelog's first entry" "$entry" "$version"
((failed == 0)) && echo "every place says $version"
exit $failed
