#!/usr/bin/env bash
# Checks of an installed kliv, as a player's system has it after cmake --install.
#   check.sh CHECK PREFIX BUILD_DIR SOURCE_DIR
# CHECK: install, layout, kliv, plopp, desktop, metainfo, man, icon. Exit status 77 means a
# validator this machine lacks (the reason on stdout); ctest shows the case as skipped.
set -euo pipefail
check="$1" prefix="$2" build="$3" src="$4"
here="$src/tests/install"
games=(kliv plopp)
tools=(kliv-level kliv-pic kliv-render kliv-check kliv-replay kliv-solve kliv-record kliv-gallery)
desktop_id=de.kliv_werkstatt.kliv

fail() { echo "FAIL: $*"; exit 1; }
skip() { echo "SKIPPED: $*"; exit 77; }
need() { command -v "$1" >/dev/null || skip "$1 is not installed (Debian package $2)"; }

# A directory that holds no data of its own, so a program can only find the installed data.
elsewhere() { cd /; [ ! -e DAT ] || fail "/ holds a DAT folder: no place to start from without data"; }

case "$check" in
install)
  rm -rf "$prefix"
  "${CMAKE_COMMAND:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
  ;;

layout)
  for p in "${games[@]}" "${tools[@]}"; do [ -x "$prefix/bin/$p" ] || fail "bin/$p is missing"; done
  for f in "$prefix"/bin/*; do
    name="$(basename "$f")"
    case "$name" in *test* | *bench* | *fuzz* | *demo*) fail "bin/$name is not for players: tests and benchmarks stay out" ;; esac
    [ -f "$prefix/share/man/man1/$name.1" ] || [ -f "$prefix/share/man/man6/$name.6" ] ||
      fail "bin/$name has no manual page"
  done
  for g in "${games[@]}"; do [ -f "$prefix/share/man/man6/$g.6" ] || fail "$g's page is not in section 6"; done
  for t in "${tools[@]}"; do [ -f "$prefix/share/man/man1/$t.1" ] || fail "$t's page is not in section 1"; done
  # The data root exactly as the build made it, and nothing else installed beside it.
  diff -r "$build/data/DAT" "$prefix/share/kliv/DAT" || fail "share/kliv/DAT differs from the build's data"
  diff -r "$build/data/PICS" "$prefix/share/kliv/PICS" || fail "share/kliv/PICS differs from the build's data"
  extra="$(ls "$prefix" | grep -vxE 'bin|share' || true) $(ls "$prefix/share" | grep -vxE 'kliv|applications|metainfo|icons|man' || true)"
  [ -z "${extra// /}" ] || fail "installed outside the expected places: $extra"
  extra="$(ls "$prefix/share/kliv" | grep -vxE 'DAT|PICS' || true)"
  [ -z "$extra" ] || fail "share/kliv holds more than the data: $extra"
  ;;

kliv)
  elsewhere
  status=0
  "$prefix/bin/kliv" --headless --script "$here/menu.txt" || status=$?
  [ "$status" -eq 0 ] || fail "kliv started from / by its path ended with $status"
  # Started by name through a link in a folder on PATH, as a launcher or ~/.local/bin starts it:
  # the data is found beside the program the link leads to.
  links="$(mktemp -d)"
  trap 'rm -rf "$links"' EXIT
  ln -s "$prefix/bin/kliv" "$links/kliv"
  status=0
  PATH="$links:$PATH" kliv --headless --script "$here/menu.txt" || status=$?
  [ "$status" -eq 0 ] || fail "kliv started from / through a link on PATH ended with $status"
  ;;

plopp)
  elsewhere
  status=0
  "$prefix/bin/plopp" --headless --stop-after 900 --script "$here/plopp_closing.txt" "blase gelandet" || status=$?
  [ "$status" -eq 0 ] || fail "plopp started from / ended with $status"
  ;;

desktop)
  need desktop-file-validate desktop-file-utils
  entry="$prefix/share/applications/$desktop_id.desktop"
  [ -f "$entry" ] || fail "no launcher in share/applications"
  desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
  # What the validator cannot see: the program it starts and the icon it shows are installed.
  exec_name="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [ -x "$prefix/bin/$exec_name" ] || fail "the launcher starts '$exec_name', which is not in bin/"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  found=0
  for f in "$prefix"/share/icons/hicolor/*/apps/"$icon".png; do [ -f "$f" ] && found=1; done
  [ "$found" -eq 1 ] || fail "the launcher's icon '$icon' is not in the hicolor theme"
  ;;

metainfo)
  need appstreamcli appstream
  info="$prefix/share/metainfo/$desktop_id.metainfo.xml"
  [ -f "$info" ] || fail "no AppStream entry in share/metainfo"
  appstreamcli validate --no-net "$info" || fail "appstreamcli refused $info"
  launcher="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$info")"
  [ -f "$prefix/share/applications/$launcher" ] || fail "the entry launches '$launcher', which is not installed"
  for b in $(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$info"); do
    [ -x "$prefix/bin/$b" ] || fail "the entry provides '$b', which is not in bin/"
  done
  ;;

man)
  render=1
  command -v man >/dev/null || { render=0; echo "man is not installed (Debian package man-db): the pages are not rendered"; }
  for page in "$prefix"/share/man/man1/*.1 "$prefix"/share/man/man6/*.6; do
    name="$(basename "${page%.*}")"
    if [ "$render" -eq 1 ]; then
      warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
      [ -z "$warnings" ] || fail "$name's page does not render cleanly: $warnings"
    fi
    # Every option the program names in its usage is on its page, and the page names no option
    # the program lacks (--help and --version are documented even where the usage leaves them out).
    help="$("$prefix/bin/$name" --help 2>&1)" || fail "$name --help failed"
    in_help="$( { grep -oE -- '--[a-z][a-z-]*' <<<"$help"; echo --help; echo --version; } | sort -u)"
    on_page="$(grep -oE '\\-\\-[a-z][a-z\\-]*' "$page" | sed 's/\\//g' | sort -u)"
    missing="$(comm -23 <(echo "$in_help") <(echo "$on_page"))"
    [ -z "$missing" ] || fail "$name's page lacks the option(s) $(echo $missing)"
    unknown="$(comm -13 <(echo "$in_help") <(echo "$on_page"))"
    [ -z "$unknown" ] || fail "$name's page names option(s) the program lacks: $(echo $unknown)"
  done
  ;;

icon)
  need python3 python3
  fresh="$(mktemp -d)"
  trap 'rm -rf "$fresh"' EXIT
  PYTHONDONTWRITEBYTECODE=1 python3 "$src/tools/content_art/app_icon.py" "$build/kliv-level" "$build/kliv-render" "$fresh"
  # The committed icon is the bubble as the rasteriser draws it today, in every size.
  diff -r "$src/packaging/icons" "$fresh" ||
    fail "packaging/icons differs from the bubble the game draws: run tools/content_art/app_icon.py"
  for f in "$src"/packaging/icons/hicolor/*/apps/kliv.png; do
    cmp -s "$f" "$prefix/share/icons/${f#"$src"/packaging/icons/}" || fail "${f#"$src"/} is not installed as it is"
  done
  ;;

*)
  echo "check.sh: unknown check $check" >&2
  exit 2
  ;;
esac
echo "$check: OK"
