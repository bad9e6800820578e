#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent: when all
# are present it changes nothing; otherwise it runs apt-get update once and installs the missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build make pkg-config
  # engine libraries
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev
  libcurl4-openssl-dev nlohmann-json3-dev libpugixml-dev
  # video: encoding (replay export, test clips) and decoding (the promotion video)
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev
  # number text both ways, exact and locale-free ({fmt} writes, fast_float reads)
  libfmt-dev libfast-float-dev
  # fonts for Latin, Cyrillic and Chinese text
  fonts-dejavu-core fonts-wqy-microhei
  # tests and benchmarks; a real X display for the window smoke test; clang's libFuzzer
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev openjdk-17-jdk-headless
  xvfb xdotool x11-apps imagemagick clang libclang-rt-14-dev ccache
  # the soak driver (tools/soak.py)
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
