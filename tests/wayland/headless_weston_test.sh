#!/usr/bin/env bash
# Runs the viewer under a headless weston, which offers no input seat (as
# kiosk and remote sessions may not): the sample picture must appear on the
# compositor's screen pixel for pixel, and the password prompt of the sample
# KRN file must paint without bringing the viewer down.
#   headless_weston_test.sh VIEWER SAMPLES_FOLDER FIND_PICTURE_SCRIPT
set -euo pipefail
viewer=$1 samples=$2 find_picture=$3

skip() { echo "skipped: $*"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is not installed"
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  skip "Qt's Wayland plugin (qt6-wayland) is not installed"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
mkdir -m 0700 "$XDG_RUNTIME_DIR" "$HOME"
export XDG_CONFIG_HOME=$HOME/config XDG_DATA_HOME=$HOME/data KORRIN_HOME=$HOME/korrin
socket=korrin-test
# --debug lets weston-screenshooter take the screen.
weston --backend=headless-backend.so --use-pixman --debug --socket=$socket --width=1024 \
  --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/$socket ]] && break; sleep 0.1; done
[[ -S $XDG_RUNTIME_DIR/$socket ]] || { cat "$work/weston.log"; echo "weston did not start"; exit 1; }

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland KORRIN_STARTUP_TRACE=1
unset QT_IM_MODULE DISPLAY

# wait_for LOG TEXT PID: until LOG has TEXT; fails when PID ends first.
wait_for() {
  for _ in $(seq 300); do
    grep -q "$2" "$1" && return 0
    if ! kill -0 "$3" 2>/dev/null; then
      wait "$3" && status=0 || status=$?
      echo "the viewer ended (status $status) before \"$2\":"; cat "$1"; exit 1
    fi
    sleep 0.1
  done
  echo "no \"$2\" within 30 s:"; cat "$1"; exit 1
}

# The picture, pixel for pixel.
"$viewer" "$samples/sample.png" 2>"$work/picture.log" &
picture=$!
pids+=($picture)
wait_for "$work/picture.log" "first image paint" $picture
found=0
for _ in $(seq 20); do
  rm -f "$work"/wayland-screenshot-*.png
  (cd "$work" && weston-screenshooter >/dev/null 2>&1) || true
  shot=$(compgen -G "$work/wayland-screenshot-*.png" | head -n 1 || true)
  if [[ -n $shot ]] && /usr/bin/python3 "$find_picture" "$shot" "$samples/sample.png"; then
    found=1
    break
  fi
  sleep 0.25
done
((found)) || { echo "the sample picture is not on the compositor's screen"; exit 1; }
kill $picture

# The first password prompt, painted with an empty password box.
"$viewer" "$samples/sample.krn" 2>"$work/prompt.log" &
prompt=$!
pids+=($prompt)
wait_for "$work/prompt.log" "file password asked" $prompt
sleep 2  # the box paints, and its cursor blinks
if ! kill -0 $prompt 2>/dev/null; then
  wait $prompt && status=0 || status=$?
  echo "the viewer ended (status $status) while its password prompt was on screen"
  exit 1
fi
echo "the viewer painted its picture and survived the password prompt on a seatless compositor"
