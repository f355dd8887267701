#!/usr/bin/env bash
# Installs what Korrin needs to build, test and fuzz on Debian 12.
# Idempotent and non-interactive: packages already present are not touched.
# When another package manager holds apt's locks, it waits for it (up to
# KORRIN_APT_WAIT seconds, default 600) instead of failing at once.
#   scripts/install-deps.sh          build and test dependencies
#   scripts/install-deps.sh --bench  also the peer tools that the benchmarks compare against,
#                                    and perf for the per-thread batch profile
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libpng-dev libtiff-dev
  qt6-base-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev
  clang-19 libclang-rt-19-dev
  clang-format-14
  xvfb xauth
  poppler-utils
  dpkg-dev file man-db desktop-file-utils appstream bash-completion
  parallel
  libsodium-dev python3-nacl
  libheif-dev libavif-dev libwebp-dev libjxl-dev
  liblcms2-dev
  libheif-examples libavif-bin webp libjxl-tools
  libexif-dev libturbojpeg0-dev
  qt6-l10n-tools qt6-translations-l10n
  weston qt6-wayland libwayland-dev
  lintian
  fonts-noto-core
)
bench_packages=(libtiff-tools age gnupg imagemagick python3-pil libjpeg-turbo-progs giflib-tools libwmf-bin hyperfine netpbm feh nsxiv qimgv linux-perf)

if [[ "${1:-}" == "--bench" ]]; then
  packages+=("${bench_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
wait_seconds=${KORRIN_APT_WAIT:-600}

# apt-get waits for dpkg's lock when told to, but `apt-get update` does not
# wait for the lock of the package lists, so a failure for a lock held
# elsewhere is tried again until the time is up.
apt_get() {
  local deadline=$((SECONDS + wait_seconds)) output told=0
  while true; do
    if output=$("${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$wait_seconds" "$@" 2>&1); then
      [[ -z $output ]] || printf '%s\n' "$output"
      return 0
    fi
    if [[ $output != *"Could not get lock"* && $output != *"Unable to lock"* ]] ||
      ((SECONDS >= deadline)); then
      printf '%s\n' "$output" >&2
      return 1
    fi
    if ((!told)); then
      echo "Waiting for another package manager to finish (up to ${wait_seconds} s)..." >&2
      told=1
    fi
    sleep 3
  done
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
