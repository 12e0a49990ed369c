# Shared by the install tests: the build installed into a private DESTDIR.
#
# A test is `bash tests/install/NAME_test.sh BUILD_DIR SOURCE_DIR`; it exits
# 0 when it passes, 1 when it fails and 77 (skipped) when a tool it needs is
# missing.
set -euo pipefail

BUILD=$(cd "${1:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
SOURCE=$(cd "${2:?usage: $0 BUILD_DIR SOURCE_DIR}" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool not found"; exit 77; }
  done
}

# Installs the build under $WORK/stage and sets PREFIX to the installed
# prefix (the build's own, /usr/local unless it was configured otherwise).
install_build() {
  local prefix
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$BUILD/CMakeCache.txt")
  DESTDIR="$WORK/stage" cmake --install "$BUILD" >"$WORK/install.log" ||
    { cat "$WORK/install.log" >&2; fail "cmake --install failed"; }
  PREFIX="$WORK/stage$prefix"
  BINDIR=$(sed -n 's/^TESSARO_INSTALL_BINDIR:STRING=//p' "$BUILD/CMakeCache.txt")
  [[ -x $PREFIX/$BINDIR/tessaro ]] || fail "no program at $PREFIX/$BINDIR/tessaro"
}
