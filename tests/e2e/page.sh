#!/usr/bin/env bash
# The report's page: every picture it names exists, every grid is in its
# table, and a real browser (headless Chromium) shows it with its pictures
# loaded, as a screenshot's colours tell.
set -u
binary=$1
here=$(dirname "$0")
. "$(dirname "$0")/lib.sh"
report=$scratch/report
printf '10,10\nnn25,25\nnn80,80\nnn\n' | "$binary" --report "$report" >/dev/null
page=$report/index.html
check "the page is written" test -s "$page"
pictures=$(grep -o 'src="[^"]*"' "$page" | sed 's/src="//; s/"$//')
check "the page shows ten pictures, three a grid and the scaling picture" \
  test "$(echo "$pictures" | wc -l)" = 10
for picture in $pictures; do check "$picture exists" test -s "$report/$picture"; done
for grid in "1: 10 by 10 grid" "2: 25 by 25 grid" "3: 80 by 80 grid"; do
  check "the table has grid $grid" grep -q "$grid" "$page"
done
check "no script" bash -c "! grep -qi '<script' '$page'"
check "nothing from the network" bash -c "! grep -qiE '(src|href)=\"(https?:)?//' '$page'"

browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "FAIL the browser test cannot run: no chromium on PATH"
  failed=$((failed + 1))
else
  flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
         --disable-component-update --disable-sync --user-data-dir="$scratch/profile"
         --window-size=1400,2600 --hide-scrollbars --screenshot="$scratch/page.png")
  [ "$(id -u)" = 0 ] && flags+=(--no-sandbox)  # Chromium will not start as root without it
  timeout 60 "$browser" "${flags[@]}" "file://$page" >"$scratch/browser.log" 2>&1
  if [ ! -s "$scratch/page.png" ]; then
    echo "FAIL Chromium could not start or take the screenshot:"
    tail -5 "$scratch/browser.log"
    failed=$((failed + 1))
  else
    # The map's yellow, Gauss-Seidel's red and SOR's blue are the pictures'
    # own: the page's text and table have none of them.
    read -r width height yellow red blue < <(python3 "$here/png_colours.py" "$scratch/page.png" fde725 c82828 1e78c8)
    check "the screenshot is the window's size" test "$width x $height" = "1400 x 2600"
    check "the map pictures are shown" test "$yellow" -gt 20000
    check "the convergence and scaling pictures are shown" test "$red" -gt 500 -a "$blue" -gt 500
    [ -n "${VARNO_SCREENSHOT:-}" ] && cp "$scratch/page.png" "$VARNO_SCREENSHOT"
  fi
fi

finish
