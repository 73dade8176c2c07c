#!/usr/bin/env bash
# The report's pages: index.html has every grid in its table, linked to the
# grid's own page; every picture a page names exists; and a real browser
# (headless Chromium) shows the pages with their pictures loaded, as
# screenshots' colours tell.
set -u
binary=$1
here=$(dirname "$0")
. "$(dirname "$0")/lib.sh"
report=$scratch/report
printf '10,10\nnn25,25\nnn80,80\nnn\n' | "$binary" --report "$report" >/dev/null
page=$report/index.html
pages="$page $report/001-10x10.html $report/002-25x25.html $report/003-80x80.html"
for shown in $pages; do check "$(basename "$shown") is written" test -s "$shown"; done
pictures() { grep -o 'src="[^"]*"' "$@" | sed 's/.*src="//; s/"$//'; }
check "the pages show 28 pictures, nine a grid and the scaling picture" \
  test "$(pictures $pages | wc -l)" = 28
check "index.html shows the scaling picture alone" test "$(pictures "$page")" = scaling.svg
for picture in $(pictures $pages); do check "$picture exists" test -s "$report/$picture"; done
for grid in "001-10x10.html\">1: 10 by 10 grid" "002-25x25.html\">2: 25 by 25 grid" \
            "003-80x80.html\">3: 80 by 80 grid"; do
  check "the table links grid ${grid#*>}" grep -q "<a href=\"$grid</a>" "$page"
done
check "each grid's page leads back to index.html" \
  test "$(grep -l '<a href="index.html">' $pages | wc -l)" = 3
for shown in $pages; do
  check "no script in $(basename "$shown")" bash -c "! grep -qi '<script' '$shown'"
  check "nothing from the network in $(basename "$shown")" \
    bash -c "! grep -qiE '(src|href)=\"(https?:)?//' '$shown'"
done

# A screenshot of a page as headless Chromium shows it, into $scratch/NAME.png.
screenshot() {  # the page, the name
  local flags=(--headless --disable-gpu --disable-quic --no-first-run
               --disable-background-networking --disable-component-update --disable-sync
               --user-data-dir="$scratch/profile" --window-size=1400,2600 --hide-scrollbars
               --virtual-time-budget=10000  # every picture loaded, however busy the machine
               --screenshot="$scratch/$2.png")
  [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)  # Chromium will not start as root without it
  timeout 60 "$browser" "${flags[@]}" "file://$1" >"$scratch/browser.log" 2>&1
  [ -s "$scratch/$2.png" ] && return 0
  echo "FAIL Chromium could not start or take the screenshot of $1:"
  tail -5 "$scratch/browser.log"
  failed=$((failed + 1))
  return 1
}
# Map yellow, Gauss-Seidel vermilion and SOR blue are the pictures' own:
# the pages' text and tables have none of them.
colours() { python3 "$here/png_colours.py" "$scratch/$1.png" fde725 d55e00 0072b2; }
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "FAIL the browser test cannot run: no chromium on PATH"
  failed=$((failed + 1))
else
  # Each page's own pictures, and the session's pictures all together.
  all_yellow=0 all_red=0 all_blue=0
  for shown in $pages; do
    name=$(basename "$shown" .html)
    screenshot "$shown" "$name" || continue
    read -r width height yellow red blue < <(colours "$name")
    check "the screenshot of $name is the window's size" test "$width x $height" = "1400 x 2600"
    check "$name shows the solvers' lines" test "$red" -gt 0 -a "$blue" -gt 0
    [ "$name" = index ] || check "$name shows its map" test "$yellow" -gt 0
    all_yellow=$((all_yellow + yellow)) all_red=$((all_red + red)) all_blue=$((all_blue + blue))
  done
  [ -n "${VARNO_SCREENSHOT:-}" ] && cp "$scratch/index.png" "$VARNO_SCREENSHOT"
  check "the map pictures are shown" test "$all_yellow" -gt 20000
  check "the convergence and scaling pictures are shown" test "$all_red" -gt 500 -a "$all_blue" -gt 500
fi

finish
