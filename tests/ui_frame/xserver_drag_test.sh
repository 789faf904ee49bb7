#!/usr/bin/env bash
# The frame as a user drives it under a real X server with a window manager:
# start the program from a folder of its own, drag it by its title bar, close
# it with its Exit picture, and find the new position in its settings file.
#
#   xserver_drag_test.sh PATH/TO/pelminar
set -euo pipefail
program="${1:?usage: xserver_drag_test.sh PATH/TO/pelminar}"
for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/app/Pelminar.ini" ] && { echo "settings file:"; cat -v "$work/app/Pelminar.ini"; }
    exit 1
}

mkdir -p "$work/app" "$work/runtime"
chmod 700 "$work/runtime"
cp "$program" "$work/app/pelminar"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" HOME="$work"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

"$work/app/pelminar" >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wid="$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelminar$' | head -1)" || fail "no window"
sleep 0.3

geometry() {
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    echo "$X $Y"
}
read -r x0 y0 < <(geometry)
# First start: centred on the 1024 x 768 screen as the program places it.
[ "$x0 $y0" = "348 213" ] || fail "first position $x0 $y0, expected 348 213"

# Press on the caption, nudge to start the move, then drag in steps.
xdotool mousemove $((x0 + 160)) $((y0 + 12))
xdotool mousedown 1
sleep 0.1
xdotool mousemove $((x0 + 161)) $((y0 + 12))
sleep 0.2
for step in 1 2 3 4 5; do
    xdotool mousemove $((x0 + 161 - 24 * step)) $((y0 + 12 + 19 * step))
    sleep 0.05
done
sleep 0.1
xdotool mouseup 1
sleep 0.3
read -r x1 y1 < <(geometry)
dx=$((x1 - x0))
dy=$((y1 - y0))
# The window follows the pointer from where the move started.
((dx <= -110 && dx >= -125 && dy >= 85 && dy <= 100)) || fail "moved by $dx $dy, expected about -120 95"

# Exit picture: 13 x 13 at x = 8 of the title bar, 5 below its top.
xdotool mousemove $((x1 + 2 + 8 + 6)) $((y1 + 2 + 5 + 6)) click 1
for _ in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.05
done
kill -0 "$program_pid" 2>/dev/null && fail "the Exit picture did not end the program"
wait "$program_pid" || fail "the program ended with $?: $(cat "$work/program.log")"

settings="$(tr -d '\r' <"$work/app/Pelminar.ini")"
grep -qx "Top=$y1" <<<"$settings" || fail "Top=$y1 not stored"
grep -qx "Left=$x1" <<<"$settings" || fail "Left=$x1 not stored"
echo "ok: dragged from $x0,$y0 to $x1,$y1 and stored"
