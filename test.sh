#!/usr/bin/env bash
# Builds Korrin and runs every test. Installs what the build needs first.
#   ./test.sh                 configure, build and test in build/
# Environment: BUILD_DIR (default build), KORRIN_WERROR=ON to make warnings
# errors, CMAKE_ARGS for more configure options, CTEST_ARGS for ctest.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
jobs=$(nproc)
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DKORRIN_WERROR="${KORRIN_WERROR:-OFF}" ${CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel "$jobs"
# shellcheck disable=SC2086
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs" ${CTEST_ARGS:-}
