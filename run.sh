#!/usr/bin/env bash
# Builds Korrin and starts the viewer. Installs what the build needs first.
#   ./run.sh               the viewer on the sample picture
#   ./run.sh FILE          the viewer on FILE
#   ./run.sh --help        the viewer's own options
# Environment: BUILD_DIR (default build), CMAKE_ARGS for more configure options.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

viewer="$build_dir/app/ui/korrin"
needs_display=1
case "${1:-}" in --help | -h | --version) needs_display=0 ;; esac
if ((needs_display)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display; on a machine without one, try: xvfb-run -a ./run.sh $*" >&2
  exit 1
fi
exec "$viewer" "${@:-app/ui/samples/sample.png}"
