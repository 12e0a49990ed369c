#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error, and, when
# run as root, the package installs with dpkg, its program answers
# --version with the build's version and plays a golden script, man finds
# its page, and the package is removed again without a trace.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
package=build-package/tessaro_${version}_$(dpkg --print-architecture).deb
# package.sh has run lintian when it is there (and failed on an error).
command -v lintian >/dev/null || echo "package test: lintian not found: the package is not checked"

if [[ $(id -u) -ne 0 ]]; then
  echo "package test: skipped dpkg -i of $package (needs root)"
  exit 0
fi
# The package is installed into the machine itself: one checkout at a time,
# while other checkouts of the project may run this test too.
exec 9>/run/lock/tessaro-package-test.lock
flock --timeout 300 9 || { echo "package test: FAIL: another checkout held the lock for 5 minutes" >&2; exit 1; }
if dpkg-query -W -f='${Status}' tessaro 2>/dev/null | grep -q "install ok installed"; then
  echo "package test: skipped dpkg -i: a tessaro package is installed already; it is left alone"
  exit 0
fi

work=$(mktemp -d)
cleanup() {
  dpkg --purge tessaro >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "package test: FAIL: $*" >&2
  exit 1
}

dpkg -i "$package" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg -i $package"; }
installed=$(dpkg-query -W -f='${Version}' tessaro)
[[ $installed == "$version" ]] || fail "dpkg says version $installed, the build $version"
answer=$(env -i PATH=/usr/bin:/bin:/usr/games tessaro --version)
[[ $answer == "tessaro $version" ]] || fail "the installed tessaro --version says '$answer'"
[[ $(man -w tessaro) == /usr/share/man/man6/tessaro.6.gz ]] || fail "man -w tessaro: $(man -w tessaro)"
cp tests/data/golden/quit.script "$work/"
(cd "$work" && /usr/games/tessaro --headless --clock 12:00:00.00 --script quit.script >quit.out) ||
  fail "the installed program did not play the golden script"
cmp -s "$work/quit.out" tests/data/golden/quit.stdout || fail "the installed program's notice differs"
mapfile -t files < <(dpkg-query -L tessaro)
dpkg --purge tessaro >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge tessaro"; }
for file in "${files[@]}"; do
  [[ -d $file || ! -e $file ]] || fail "$file is left after dpkg --purge"
done
echo "package test: $package installs, answers 'tessaro $version', plays and is removed"
