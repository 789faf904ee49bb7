#!/usr/bin/env bash
# What the quote adds to a batch row, in instructions (valgrind's callgrind
# counts the same whatever the machine's load): pelminar-calc --batch on
# 20 000 varied rows with and without --quote, less a run of one row, so the
# start of the process and the reading of the settings do not count.
# usage: bench/quote_batch.sh BUILD_DIR [ROWS]
set -euo pipefail
exe="$1/pelminar-calc"
rows="${2:-20000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The default sheets, every block a target, paper prices for every series.
{
    printf '[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n'
    for s in KuwaeF KuwaeB; do printf '[%s]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n' "$s"; done
    printf '[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n[Other]\r\ntonbo=3\r\ntooshi=3000\r\n'
    printf '[Mitsumori]\r\nrenryo1=70\r\nrenryo2=70\r\nrenryo3=70\r\nrenryo4=70\r\n'
    printf 'tanka1=180\r\ntanka2=180\r\ntanka3=180\r\ntanka4=180\r\nyobi=100\r\nyobiritsu=1\r\n'
} >"$work/paper.ini"
# The same with two presses, a charge per cut and 白紙断ち.
cp "$work/paper.ini" "$work/press.ini"
printf '[Press1]\r\nname=A\r\nwidth=1100\r\nheight=800\r\nplate=5000\r\nbase=12000\r\nrun=2500\r\nspoilage=30\r\nminimum=20000\r\n' >>"$work/press.ini"
printf '[Press2]\r\nname=B\r\nwidth=560\r\nheight=420\r\nplate=1800\r\nbase=4000\r\nrun=900\r\nspoilage=15\r\nminimum=6000\r\n' >>"$work/press.ini"
printf '[Quote]\r\ncutBase=1500\r\ncutPerCut=20\r\nblankCut=800\r\n' >>"$work/press.ini"

# Rows as batch_throughput.sh makes them, without the bad ones.
awk -v n="$rows" 'BEGIN {
    print "width,height,quantity,trim"
    for (i = 0; i < n; i++) {
        trim = (i % 3 == 0) ? "one" : ""
        print 50 + (i * 37) % 500 "," 50 + (i * 53) % 700 "," 100 + (i * 7919) % 100000 "," trim
    }
}' >"$work/rows.csv"
head -2 "$work/rows.csv" >"$work/one.csv"

# Instructions of one run.
count() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$exe" "$@" 2>&1 >/dev/null |
        awk '/refs:/ { gsub(",", "", $NF); print $NF }'
}
# Instructions a row: (all rows - one row) / (rows - 1).
per_row() {
    local all one
    all=$(count "$@" --batch "$work/rows.csv")
    one=$(count "$@" --batch "$work/one.csv")
    echo $(((all - one) / (rows - 1)))
}

printf '%-34s %12s %12s %8s\n' settings without with added
report() {
    local name="$1" settings="$2"
    shift 2
    local base quote
    base=$(per_row --settings "$work/$settings")
    quote=$(per_row --settings "$work/$settings" "$@")
    printf '%-34s %12s %12s %7s%%\n' "$name" "$base" "$quote" \
        "$(awk -v b="$base" -v q="$quote" 'BEGIN { printf "%.1f", 100 * (q - b) / b }')"
}
report "paper alone" paper.ini --quote
report "presses and cutting, 4/0" press.ini --quote
report "presses and cutting, 4/4 weighed" press.ini --colours 4/4 --two-sided auto
