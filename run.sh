#!/usr/bin/env bash
# Builds Korrin and starts the viewer. Installs what the build needs first.
#   ./run.sh               the viewer on the sample picture
#   ./run.sh FILE          the viewer on FILE (relative to the folder you are in)
#   ./run.sh --help        the viewer's own options
# Environment: BUILD_DIR (default build, inside the tree), CMAKE_ARGS for more
# configure options.
set -euo pipefail
# The viewer runs in the caller's folder, so that a relative FILE means what
# the caller sees; the build happens in the tree.
tree=$(cd "$(dirname "$0")" && pwd)

"$tree/scripts/install-deps.sh"

build_dir=${BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir="$tree/$build_dir"
# shellcheck disable=SC2086
cmake -S "$tree" -B "$build_dir" -G Ninja ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

viewer="$build_dir/app/ui/korrin"
needs_display=1
case "${1:-}" in --help | -h | --version | --unregister) needs_display=0 ;; esac
if ((needs_display)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "run.sh: no display; on a machine without one, try: xvfb-run -a $0 $*" >&2
  exit 1
fi
if (($# == 0)); then
  exec "$viewer" "$tree/app/ui/samples/sample.png"
fi
exec "$viewer" "$@"
