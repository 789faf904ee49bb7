#!/usr/bin/env bash
# Start-up cost of pelminar against a bare Qt window of the same size showing
# one Japanese label, measured from outside under Xvfb: time from process
# start to the window being mapped, and peak resident memory (VmHWM) shortly
# after. The two programs run interleaved, alternating which goes first.
#
#   bench/startup/measure.sh BUILD_DIR [RUNS] [SETTLE_MS]
#
# BUILD_DIR holds pelminar, bench/startup_bare and bench/startup_launch
# (a Release build: cmake --build BUILD_DIR --target pelminar startup_bare startup_launch).
set -euo pipefail
build="${1:?usage: measure.sh BUILD_DIR [RUNS] [SETTLE_MS]}"
runs="${2:-40}"
settle="${3:-500}"
launch="$build/bench/startup_launch"
bare="$build/bench/startup_bare"
for f in "$launch" "$bare" "$build/pelminar"; do
    [ -x "$f" ] || { echo "missing $f" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is needed (package xvfb)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The program keeps its settings beside itself: give it a folder of its own.
mkdir -p "$work/app" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/pelminar" "$work/app/"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(cat "$work/display")"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"

one() { "$launch" 320 315 "$settle" "$1"; }

# Warm the page cache and create the settings file; not counted.
one "$bare" >/dev/null
one "$work/app/pelminar" >/dev/null

: >"$work/bare.txt"
: >"$work/pel.txt"
for i in $(seq "$runs"); do
    if ((i % 2)); then
        one "$bare" >>"$work/bare.txt"
        one "$work/app/pelminar" >>"$work/pel.txt"
    else
        one "$work/app/pelminar" >>"$work/pel.txt"
        one "$bare" >>"$work/bare.txt"
    fi
done

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
bt=$(cut -d' ' -f1 "$work/bare.txt" | median)
pt=$(cut -d' ' -f1 "$work/pel.txt" | median)
bm=$(cut -d' ' -f2 "$work/bare.txt" | median)
pm=$(cut -d' ' -f2 "$work/pel.txt" | median)
awk -v runs="$runs" -v bt="$bt" -v pt="$pt" -v bm="$bm" -v pm="$pm" 'BEGIN {
    printf "runs each: %d (interleaved)\n", runs
    printf "%-10s %12s %14s\n", "program", "mapped (ms)", "VmHWM (kB)"
    printf "%-10s %12.1f %14d\n", "bare", bt, bm
    printf "%-10s %12.1f %14d\n", "pelminar", pt, pm
    printf "ratio: time %.2f (target 1.30), memory %.2f (target 1.20)\n", pt / bt, pm / bm
}'
