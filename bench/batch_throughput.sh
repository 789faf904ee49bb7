#!/usr/bin/env bash
# Throughput and memory of pelminar-calc --batch: jobs per second for a
# 100 000-row file, and the peak resident memory for 10 000 against
# 100 000 rows (it must not grow with the rows: the output is streamed).
# usage: bench/batch_throughput.sh BUILD_DIR [RUNS]
set -euo pipefail
build="$1"
runs="${2:-5}"
exe="$build/pelminar-calc"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The settings the options dialog's defaults give, all sixteen blocks targets.
printf '[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n' >"$work/Pelminar.ini"
for s in KuwaeF KuwaeB; do printf '[%s]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n' "$s" >>"$work/Pelminar.ini"; done
printf '[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n[Other]\r\ntonbo=3\r\ntooshi=3000\r\n' >>"$work/Pelminar.ini"

# Rows of varied sizes, quantities and trim modes; every tenth row has a
# series list, every fiftieth is bad (not a number).
make_rows() {
    awk -v n="$1" 'BEGIN {
        print "width,height,quantity,trim,series"
        for (i = 0; i < n; i++) {
            w = 50 + (i * 37) % 500; h = 50 + (i * 53) % 700; q = 100 + (i * 7919) % 100000
            trim = (i % 3 == 0) ? "one" : ""
            series = (i % 10 == 0) ? "\"1,3\"" : ""
            if (i % 50 == 49) w = "x" w
            print w "," h "," q "," trim "," series
        }
    }' >"$2"
}
make_rows 10000 "$work/10k.csv"
make_rows 100000 "$work/100k.csv"

measure() { # file, format -> "wall_s user_s sys_s maxrss_kB"
    /usr/bin/time -f '%e %U %S %M' "$exe" --settings "$work/Pelminar.ini" --batch "$1" $2 2>&1 >/dev/null | tail -1
}

echo "runs: $runs, $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for fmt in "" "--json"; do
    for rows in 10k 100k; do
        best=""
        for _ in $(seq "$runs"); do
            r="$(measure "$work/$rows.csv" "$fmt")"
            cpu="$(awk '{print $2 + $3}' <<<"$r")"
            if [ -z "$best" ] || awk -v a="$cpu" -v b="$(awk '{print $2 + $3}' <<<"$best")" 'BEGIN {exit !(a < b)}'; then
                best="$r"
            fi
        done
        n=$([ "$rows" = 10k ] && echo 10000 || echo 100000)
        awk -v n="$n" -v rows="$rows" -v fmt="${fmt:-csv}" '{cpu = $2 + $3;
            printf "%-6s %-5s wall %.3f s, cpu %.3f s, %.0f jobs/s (cpu), max RSS %d kB\n",
                   fmt, rows, $1, cpu, (cpu > 0 ? n / cpu : 0), $4}' <<<"$best"
    done
done
