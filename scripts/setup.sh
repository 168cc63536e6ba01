#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillo need; with --fuzz
# also clang and its libFuzzer runtime, which only the fuzz targets (scripts/fuzz.sh) need.
# Idempotent: does nothing (quickly) when everything is already present. Xvfb and the X test
# extension let the window tests drive a real window without a display; lld links the large
# test programs in about half the default linker's time, and Ninja schedules a build with less
# overhead than make.
# The game decodes pictures with libjpeg-turbo and libpng; stb's headers serve only the tests
# (stb_image_write makes their pictures) and the benchmarks (stb_image as the reference decoder).
# With --bench (or QUILLO_BENCH=ON in the environment) also what the benchmarks need
# (-DQUILLO_BENCH=ON): CGAL, the triangulator benchmark's reference.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config lld ninja-build
  libbox2d-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libglfw3-dev
  libopenal-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  zlib1g-dev
  liblodepng-dev
  libjpeg62-turbo-dev libpng-dev
  libjpeg-turbo-progs
  libstb-dev
  libmd-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb libx11-dev libxtst-dev
)
if [[ "${1:-}" == "--fuzz" ]]; then
  PACKAGES+=(clang libclang-rt-dev)
fi
if [[ "${1:-}" == "--bench" || "${QUILLO_BENCH:-OFF}" =~ ^(ON|on|1|YES|yes|TRUE|true)$ ]]; then
  PACKAGES+=(libcgal-dev)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: missing packages; run as root:" >&2
  echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
