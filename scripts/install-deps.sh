#!/usr/bin/env bash
# Installs what Korrin needs to build, test and fuzz on Debian 12.
# Idempotent and non-interactive: packages already present are not touched.
#   scripts/install-deps.sh          build and test dependencies
#   scripts/install-deps.sh --bench  also the peer tools that the benchmarks compare against
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libjpeg62-turbo-dev libpng-dev libtiff-dev
  qt6-base-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgif-dev
  clang-19 libclang-rt-19-dev
  xvfb xauth
  poppler-utils
)
bench_packages=(imagemagick python3-pil libjpeg-turbo-progs giflib-tools libwmf-bin hyperfine)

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
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
