#!/usr/bin/env bash
# pelminar --version and --help answer on standard output and exit without
# a window: with no display at all and the X11 platform forced, a window
# would make the program fail.
set -euo pipefail
exe="$1"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" --version)"
grep -q '^Pelminar [0-9]' <<<"$out" || { echo "no version line: $out"; exit 1; }
grep -q '^settings: /.*/Pelminar.ini$' <<<"$out" || { echo "no settings line: $out"; exit 1; }
# The build folder's program finds the print module built beside it, and
# does not load Qt's print support at start.
grep -qxF "printing: $(dirname "$(readlink -f "$exe")")/pelminar-print.so" <<<"$out" ||
    { echo "no printing line: $out"; exit 1; }
! readelf -d "$exe" | grep -q 'NEEDED.*PrintSupport' || { echo "$exe links Qt's print support"; exit 1; }
help="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$exe" --help)"
grep -q '^usage: pelminar' <<<"$help" || { echo "no usage: $help"; exit 1; }
echo ok
