#!/usr/bin/env bash
# Builds the Debian package, build-package/tessaro_VERSION_ARCH.deb, with
# CPack, and checks it with lintian when lintian is there.
#
# The program is built afresh with Debian's own compiler flags (hardening,
# reproducible paths) and installed under /usr; its dependencies are read
# from the shared libraries it links (dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# CMake reads CFLAGS, CXXFLAGS and LDFLAGS, not CPPFLAGS.
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"

rm -rf build-package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DTESSARO_INSTALL_BINDIR=games \
  -DTESSARO_BUILD_TESTS=OFF -DTESSARO_BUILD_BENCH=OFF >/dev/null
cmake --build build-package
(cd build-package && cpack -G DEB >/dev/null)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
package=build-package/tessaro_${version}_$(dpkg --print-architecture).deb
[[ -f $package ]] || { echo "package.sh: CPack made no $package" >&2; exit 1; }
echo "built $package"
dpkg-deb --field "$package" Package Version Architecture Depends

if command -v lintian >/dev/null; then
  # Errors fail the build; the warnings and notes are listed.
  lintian --fail-on error --display-info "$package"
  echo "lintian: no errors"
fi
