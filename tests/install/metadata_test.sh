# What the desktop and man read of an installed Tessaro is valid, and the
# man page tells every option and key that --help lists.
source "$(dirname "$0")/lib.sh"
need desktop-file-validate appstreamcli man
install_build

desktop-file-validate "$PREFIX/share/applications/org.tessaro.Tessaro.desktop" ||
  fail "desktop-file-validate"
grep -qx "Categories=Game;LogicGame;" "$PREFIX/share/applications/org.tessaro.Tessaro.desktop" ||
  fail "the desktop entry is not in Game;LogicGame;"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.tessaro.Tessaro.metainfo.xml" \
  >"$WORK/appstream.log" || { cat "$WORK/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q "<screenshot" "$PREFIX/share/metainfo/org.tessaro.Tessaro.metainfo.xml" ||
  fail "the metadata shows no screenshot"

# man prints groff's warnings on standard error.
page=$PREFIX/share/man/man6/tessaro.6.gz
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$WORK/man.txt" 2>"$WORK/man.err" ||
  fail "man -l failed"
[[ ! -s $WORK/man.err ]] || { cat "$WORK/man.err" >&2; fail "man -l warns"; }

"$PREFIX/$BINDIR/tessaro" --help >"$WORK/help.txt"
mapfile -t options < <(grep -oE '^ +(-[a-z],)?--[a-z-]+' "$WORK/help.txt" | sed 's/.*--/--/')
((${#options[@]} > 5)) || fail "no options read from --help"
# The page's hyphens are typeset as minus signs (U+2212) and hyphens.
sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g' "$WORK/man.txt" >"$WORK/man.ascii"
for option in "${options[@]}"; do
  grep -qe "$option" "$WORK/man.ascii" || fail "the man page does not tell $option"
done
for key in F1 F2 F3 F5 F6 F11 Alt+Enter Escape Space Enter "arrow keys" results.tsv \
  "EXIT STATUS" "HEADLESS SCRIPTS" settle shot; do
  grep -qF -- "$key" "$WORK/man.ascii" || fail "the man page does not tell '$key'"
done
# Every status the program ends with, and no other, in the page's list.
listed=$(sed -n '/^EXIT STATUS/,/^ENVIRONMENT/p' "$WORK/man.ascii" | grep -oE '^ {7}[0-9]+( |$)' |
  tr -d ' ' | sort -n | tr '\n' ' ')
statuses=$("$BUILD/tools/doc_lists/tessaro_doc_lists" exit-statuses --markdown |
  grep -oE '^- `[0-9]+`' | tr -dc '0-9\n' | sort -n | tr '\n' ' ')
[[ -n $statuses && $listed == "$statuses" ]] ||
  fail "the man page lists the exit statuses '$listed', the program '$statuses'"
grep -q "tessaro $(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")" \
  "$WORK/man.ascii" || fail "the man page names another version"
echo "pass"
