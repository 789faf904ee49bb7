#!/usr/bin/env bash
# The whole `pelminar-calc --best --json` run, search and output together:
# for each piece size on the default sheets and on sheets up to 2000 mm,
# the output's size and the best of N runs' wall and CPU time
# (/usr/bin/time, which counts in 10 ms steps).
#
# usage: bench/best_cli.sh [BUILD_DIR] [RUNS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/rel}"
runs="${2:-5}"
calc="$build/pelminar-calc"
[ -x "$calc" ] || { echo "no $calc: build the pelminar-calc target first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Settings as the options dialog's Apply leaves them, with the sheets given.
settings() { # file short1 long1 short2 long2 ...
    local file="$1"
    shift
    {
        printf '[Youshi]\r\n1=S1\r\n2=S2\r\n3=S3\r\n4=S4\r\n'
        printf '[Ssize]\r\n1=%s\r\n2=%s\r\n3=%s\r\n4=%s\r\n' "$1" "$3" "$5" "$7"
        printf '[Lsize]\r\n1=%s\r\n2=%s\r\n3=%s\r\n4=%s\r\n' "$2" "$4" "$6" "$8"
        printf '[Check2]\r\n'; for k in $(seq 1 16); do printf '%d=1\r\n' "$k"; done
        printf '[KuwaeF]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n'
        printf '[KuwaeB]\r\n1=5\r\n2=5\r\n3=5\r\n4=5\r\n'
        printf '[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n'
        printf '[Other]\r\ntonbo=3\r\ntooshi=2000\r\n'
    } > "$file"
}
settings "$work/default.ini" 788 1091 765 1085 636 939 625 880
settings "$work/large.ini" 2000 2000 1500 2000 1000 1500 700 1000

printf '%-8s %-9s %-5s %12s %8s %8s\n' sheets piece trim bytes wall_s cpu_s
for sheets in default large; do
    for piece in "2 2" "5 7" "10 15" "20 21" "22 23" "40 42" "42 40" "210 297"; do
        for trim in two one; do
            set -- $piece
            bytes="$("$calc" --settings "$work/$sheets.ini" --trim "$trim" --best --json "$1" "$2" 1000 | wc -c)"
            best_wall=""
            best_cpu=""
            for _ in $(seq "$runs"); do
                /usr/bin/time -f '%e %U %S' -o "$work/t" \
                    "$calc" --settings "$work/$sheets.ini" --trim "$trim" --best --json "$1" "$2" 1000 > /dev/null
                read -r wall user sys < "$work/t"
                cpu="$(echo "$user + $sys" | bc)"
                if [ -z "$best_wall" ] || [ "$(echo "$wall < $best_wall" | bc)" = 1 ]; then best_wall="$wall"; fi
                if [ -z "$best_cpu" ] || [ "$(echo "$cpu < $best_cpu" | bc)" = 1 ]; then best_cpu="$cpu"; fi
            done
            printf '%-8s %-9s %-5s %12s %8s %8s\n' "$sheets" "$1x$2" "$trim" "$bytes" "$best_wall" "$best_cpu"
        done
    done
done
