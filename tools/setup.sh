#!/usr/bin/env bash
# Installs what building Tessaro needs on Debian, skipping what is there.
#   tools/setup.sh          what the game needs to build and play (with COIN-OR
#                           CLP and CBC for the solver's relaxation and --prove)
#   tools/setup.sh --web      what the web page needs to build and be served
#   tools/setup.sh --package  also what the Debian package needs to be built
#   tools/setup.sh --test     also what the tests, sanitizers, web page, window
#                             tests and the installed program's checks need, and
#                             the benchmarks (the window probe, the yardstick
#                             puzzle)
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libx11-dev libpng-dev libgif-dev
          libcli11-dev coinor-libclp-dev coinor-libcbc-dev)
if [[ "${1:-}" == "--web" ]]; then
  # Node cuts the icons from a shot of the game (tools/web/make-icons.mjs).
  packages+=(emscripten python3)
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
fi
if [[ "${1:-}" == "--package" || "${1:-}" == "--test" ]]; then
  packages+=(dpkg-dev file)
fi
if [[ "${1:-}" == "--test" ]]; then
  packages+=(lintian desktop-file-utils appstream man-db)
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
             clang-format xvfb xauth xdotool xclip imagemagick strace emscripten chromium python3
             libx11-dev libxdamage-dev libxext-dev libxtst-dev libxfixes-dev sgt-puzzles
             dbus-daemon xdg-user-dirs)
  command -v node >/dev/null 2>&1 || packages+=(nodejs npm)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ "$(id -u)" -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
