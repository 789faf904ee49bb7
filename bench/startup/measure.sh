#!/usr/bin/env bash
# Start-up cost of pelminar against a bare Qt window of the same size showing
# one Japanese label, measured from outside under Xvfb: time from process
# start to the window being mapped, and peak resident memory (VmHWM) shortly
# after. pelminar runs twice per round: with its settings file present, and
# as a first start (the file removed before the run, so the program writes
# its defaults). The three runs of a round are interleaved, rotating which
# goes first.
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
: >"$work/first.txt"
bare_run() { one "$bare" >>"$work/bare.txt"; }
pel_run() { one "$work/app/pelminar" >>"$work/pel.txt"; }
first_run() {
    rm -f "$work/app/Pelminar.ini"
    one "$work/app/pelminar" >>"$work/first.txt"
}
for i in $(seq "$runs"); do
    case $((i % 3)) in
    0) bare_run; pel_run; first_run ;;
    1) pel_run; first_run; bare_run ;;
    2) first_run; bare_run; pel_run ;;
    esac
done
[ -s "$work/app/Pelminar.ini" ] || { echo "the first start wrote no settings file" >&2; exit 1; }

median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
col() { cut -d' ' -f"$2" "$work/$1.txt" | median; }
low() { cut -d' ' -f"$2" "$work/$1.txt" | sort -n | head -1; }
awk -v runs="$runs" -v bt="$(col bare 1)" -v bm="$(col bare 2)" -v pt="$(col pel 1)" -v pm="$(col pel 2)" \
    -v ft="$(col first 1)" -v fm="$(col first 2)" -v bc="$(col bare 3)" -v pc="$(col pel 3)" -v fc="$(col first 3)" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "runs each: %d (interleaved); medians; load average %s at the end\n", runs, load
    printf "%-22s %12s %9s %14s %11s %10s %11s\n", "program", "mapped (ms)", "CPU (ms)", "VmHWM (kB)", "time ratio",
        "CPU ratio", "mem ratio"
    printf "%-22s %12.1f %9.1f %14d\n", "bare", bt, bc, bm
    printf "%-22s %12.1f %9.1f %14d %11.2f %10.2f %11.2f\n", "pelminar, file present", pt, pc, pm, pt / bt, pc / bc, pm / bm
    printf "%-22s %12.1f %9.1f %14d %11.2f %10.2f %11.2f\n", "pelminar, first start", ft, fc, fm, ft / bt, fc / bc, fm / bm
    printf "target: at most 1.15 for time and memory\n"
}'
# The least of each: what a run costs when nothing else on the machine
# disturbed it (the medians carry the load of a shared machine).
awk -v bt="$(low bare 1)" -v pt="$(low pel 1)" -v ft="$(low first 1)" -v bc="$(low bare 3)" -v pc="$(low pel 3)" \
    -v fc="$(low first 3)" 'BEGIN {
    printf "least: mapped %.1f / %.1f / %.1f ms, CPU %.1f / %.1f / %.1f ms (bare / present / first);", bt, pt, ft, bc, pc, fc
    printf " ratios time %.2f, %.2f; CPU %.2f, %.2f\n", pt / bt, ft / bt, pc / bc, fc / bc
}'
