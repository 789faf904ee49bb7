#!/usr/bin/env bash
# Times the whole pelminar-calc process against a trivial C++ program
# started the same way (fork + exec, output to /dev/null), and prints the
# median wall time of each per run and their ratio.
#
# usage: bench/cli_process.sh [BUILD_DIR] [RUNS]
set -euo pipefail
[ -n "${EPOCHREALTIME:-}" ] || { echo "needs bash 5 (EPOCHREALTIME)" >&2; exit 1; }
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/h2}"
runs="${2:-300}"
calc="$build/pelminar-calc"
[ -x "$calc" ] || { echo "no $calc: build the pelminar-calc target first" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The trivial program: the same compiler, flags and C++ runtime, doing
# nothing but starting, printing one line and ending.
cat > "$work/trivial.cpp" <<'CPP'
#include <iostream>
int main() { std::cout << "ok\n"; return 0; }
CPP
g++ -std=c++17 -O2 -o "$work/trivial" "$work/trivial.cpp"

# Settings as the options dialog's Apply leaves them with its defaults.
ini="$work/Pelminar.ini"
{
    printf '[Youshi]\r\n1=4/6\r\n2=B\r\n3=\x8b\x65\r\n4=A\r\n'
    printf '[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n'
    printf '[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n'
    printf '[Check2]\r\n'; for k in $(seq 1 16); do printf '%d=1\r\n' "$k"; done
    printf '[KuwaeF]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n'
    printf '[KuwaeB]\r\n1=5\r\n2=5\r\n3=5\r\n4=5\r\n'
    printf '[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n'
    printf '[Other]\r\ntonbo=3\r\ntooshi=2000\r\n'
} > "$ini"

"$calc" --settings "$ini" --json 210 297 3001 > /dev/null || { echo "pelminar-calc failed" >&2; exit 1; }

# Median of RUNS single-run wall times in microseconds, runs interleaved so
# both programs see the same machine load. EPOCHREALTIME (bash 5) reads the
# clock without starting a process, so only the program itself is timed.
declare -a t_trivial t_calc
for ((i = 0; i < runs; i++)); do
    s=${EPOCHREALTIME/[.,]/}; "$work/trivial" > /dev/null; e=${EPOCHREALTIME/[.,]/}
    t_trivial+=($((e - s)))
    s=${EPOCHREALTIME/[.,]/}; "$calc" --settings "$ini" --json 210 297 3001 > /dev/null; e=${EPOCHREALTIME/[.,]/}
    t_calc+=($((e - s)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
mt=$(median "${t_trivial[@]}")
mc=$(median "${t_calc[@]}")
echo "runs: $runs"
echo "trivial C++ program: median ${mt} us"
echo "pelminar-calc --json 210 297 3001: median ${mc} us"
awk -v c="$mc" -v t="$mt" 'BEGIN { printf "ratio: %.2f (target: at most 2.00)\n", c / t }'
