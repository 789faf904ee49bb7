#!/usr/bin/env bash
# The man pages and --help name the same options, both ways: each option
# --help prints is described in the man page's OPTIONS section, and the man
# page describes no option the program does not print (--help itself aside).
#   man_options_test.sh PATH/pelminar   (pelminar-calc is beside it)
set -euo pipefail
bin="$(dirname "$1")"
man="$(cd "$(dirname "$0")/../../packaging/man" && pwd)"
status=0

# Long options in text: --name, also where troff writes \-\-name.
options() { sed 's/\\-/-/g' | grep -o -- '--[a-z][a-z-]*' | sort -u; }
# The OPTIONS section of a man page source.
options_section() { sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$1"; }

for prog in pelminar pelminar-calc; do
    help="$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/$prog" --help | options)"
    [ -n "$help" ] || { echo "$prog --help names no option"; status=1; continue; }
    page="$(options_section "$man/$prog.1" | options)"
    missing="$(comm -23 <(echo "$help") <(echo "$page"))"
    extra="$(comm -13 <(echo "$help") <(echo "$page") | grep -vx -- '--help' || true)"
    [ -z "$missing" ] || { echo "$prog.1 lacks what --help lists:" $missing; status=1; }
    [ -z "$extra" ] || { echo "$prog.1 describes what --help does not list:" $extra; status=1; }
done
[ $status -eq 0 ] && echo "man pages and --help agree"
exit $status
