#!/usr/bin/env bash
# Installs the packages on a minimal Debian root as a new user would meet
# them, and prints what it saw. Needs root, mmdebstrap and the network; run
# by `scripts/package --check-bare`, not by the tests.
#   packaging/check-bare-install.sh pelminar_VERSION_ARCH.deb pelminar-VERSION-linux-ARCH.tar.gz
#
# 1. A minbase Debian root (mmdebstrap, suite PEL_SUITE, default bookworm).
# 2. A copy of it: a normal user unpacks the archive and runs pelminar-calc
#    (a job) and pelminar, which must name the one apt-get line it needs; the
#    line is run and the window then starts (offscreen).
# 3. Another copy: apt-get install ./the.deb; both programs as root and as a
#    normal user (the window offscreen, the first job), nothing written under
#    /usr; then apt-get purge --autoremove and a list of what is left.
set -euo pipefail
deb="$(readlink -f "${1:?usage: check-bare-install.sh DEB TGZ}")"
tgz="$(readlink -f "${2:?usage: check-bare-install.sh DEB TGZ}")"
suite="${PEL_SUITE:-bookworm}"
mirror="${PEL_MIRROR:-http://deb.debian.org/debian}"
[ "$(id -u)" -eq 0 ] || { echo "check-bare-install: needs root (chroot, mount)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "check-bare-install: needs mmdebstrap" >&2; exit 2; }

work="$(mktemp -d /var/tmp/pel-bare.XXXXXX)"
mounted=()
cleanup() {
    local m
    for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT
fail() { echo "check-bare-install: $*" >&2; exit 1; }
note() { echo "bare: $*"; }
now() { date +%s.%N; }
secs() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", b - a}'; }

# A copy of the bare root with /proc, /sys and /dev mounted, and a user.
enter() {
    local root="$1"
    cp -a "$work/bare" "$root"
    for m in proc sys dev; do
        mount --rbind "/$m" "$root/$m"
        mount --make-rslave "$root/$m"
        mounted=("$root/$m" "${mounted[@]}")
    done
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    chroot "$root" useradd -m -s /bin/bash user
}
as_root() { chroot "$1" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "${@:2}"; }
as_user() { chroot --userspec=user:user "$1" env -i PATH=/usr/bin:/bin HOME=/home/user "${@:2}"; }

t0="$(now)"
mmdebstrap --quiet --variant=minbase --mode=root "$suite" "$work/bare" "$mirror" >/dev/null
note "minbase root: $(chroot "$work/bare" dpkg-query -W | wc -l) packages, $(du -sm "$work/bare" | cut -f1) MiB, made in $(secs "$t0" "$(now)") s"

# The archive on a bare system.
enter "$work/archive"
top="$(basename "$tgz" .tar.gz)"
cp "$tgz" "$work/archive/home/user/"
as_user "$work/archive" sh -c "cd /home/user && tar -xzf $(basename "$tgz")"
dir="/home/user/$top"
as_user "$work/archive" "$dir/pelminar-calc" --version || fail "archive: pelminar-calc --version"
# Without a settings file the job's outcome is pelminar-calc's own rule; here
# only that it ran (not the loader's 127) counts.
status=0
as_user "$work/archive" "$dir/pelminar-calc" 210 297 3000 >/dev/null 2>&1 || status=$?
[ $status -lt 64 ] || fail "archive: pelminar-calc's first job could not run ($status)"
note "archive: pelminar-calc ran on the bare root; a job without a settings file ended with $status"
status=0
said="$(as_user "$work/archive" "$dir/pelminar" --version 2>&1)" || status=$?
echo "$said"
[ $status -eq 127 ] || fail "archive: pelminar without Qt ended with $status"
line="$(sed -n 's/^ *sudo \(apt-get install .*\)$/\1/p' <<<"$said")"
[ -n "$line" ] || fail "archive: no apt-get line"
t0="$(now)"
as_root "$work/archive" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive $line -y -qq >/dev/null" ||
    fail "archive: '$line' failed"
note "archive: '$line' installed $(chroot "$work/archive" dpkg-query -W | wc -l) packages in all, in $(secs "$t0" "$(now)") s"
as_user "$work/archive" "$dir/pelminar" --version || fail "archive: pelminar --version after the line"
# The print module, loaded only when printing, has all it needs after the line too.
! as_user "$work/archive" ldd "$dir/pelminar-print.so" | grep 'not found' || fail "archive: the print module lacks libraries"
status=0
as_user "$work/archive" env QT_QPA_PLATFORM=offscreen timeout 5 "$dir/pelminar" || status=$?
[ $status -eq 124 ] || fail "archive: the window ended with $status"
[ -s "$work/archive$dir/Pelminar.ini" ] || fail "archive: no settings file beside the programs"
note "archive: the window started; settings beside the programs"

# The Debian package on a bare system.
enter "$work/deb"
cp "$deb" "$work/deb/tmp/"
before="$(chroot "$work/deb" dpkg-query -W | wc -l)"
# Every file outside the folders of logs, caches and mounts, to tell what the
# package leaves behind.
files() {
    (cd "$work/deb" && find . -xdev \( -path ./var -o -path ./tmp -o -path ./proc -o -path ./sys -o -path ./dev \
        -o -path ./run -o -path ./stamp \) -prune -o \( -type f -o -type l \) -print | sed 's|^\.||' | sort)
}
files >"$work/before.txt"
touch "$work/deb/stamp"
sleep 1
t0="$(now)"
as_root "$work/deb" sh -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb") >/dev/null" ||
    fail "apt-get install of the package"
after="$(chroot "$work/deb" dpkg-query -W | wc -l)"
note "deb: installed with $((after - before - 1)) dependencies in $(secs "$t0" "$(now)") s," \
    "$(chroot "$work/deb" dpkg-query -W -f='${Installed-Size}\n' | awk '{s += $1} END {printf "%d", s / 1024}') MiB installed in all"
for who in as_root as_user; do
    said="$($who "$work/deb" pelminar --version)" || fail "$who: pelminar --version"
    echo "$said"
    module="$(sed -n 's/^printing: //p' <<<"$said")"
    [[ "$module" == /usr/lib/*pelminar/pelminar-print.so ]] || fail "$who: no print module found: $said"
    ! $who "$work/deb" ldd "$module" | grep 'not found' || fail "$who: the print module lacks libraries"
    $who "$work/deb" pelminar-calc --version || fail "$who: pelminar-calc --version"
    t0="$(now)"
    status=0
    $who "$work/deb" env QT_QPA_PLATFORM=offscreen timeout 5 pelminar || status=$?
    [ $status -eq 124 ] || fail "$who: the window ended with $status"
    $who "$work/deb" pelminar-calc 210 297 3000 || fail "$who: the first job"
done
[ -s "$work/deb/root/.config/pelminar/Pelminar.ini" ] || fail "root's settings file missing"
[ -s "$work/deb/home/user/.config/pelminar/Pelminar.ini" ] || fail "the user's settings file missing"
under_usr="$(find "$work/deb/usr" -newer "$work/deb/stamp" -name 'Pelminar.ini*')"
[ -z "$under_usr" ] || fail "written under /usr: $under_usr"
as_user "$work/deb" sh -c 'man -w pelminar-calc >/dev/null 2>&1 || test -e /usr/share/man/man1/pelminar-calc.1.gz' ||
    fail "man page"
note "deb: both programs ran as root and as a user; settings in ~/.config/pelminar/, nothing under /usr"

as_root "$work/deb" sh -c "DEBIAN_FRONTEND=noninteractive apt-get purge --autoremove -y -qq pelminar >/dev/null" ||
    fail "apt-get purge"
left_pkgs="$(($(chroot "$work/deb" dpkg-query -W | wc -l) - before))"
note "deb: after purge --autoremove, $left_pkgs packages more than the bare root"
files >"$work/after.txt"
note "deb: files left after the purge that were not there before the install (the users' own settings):"
comm -13 "$work/before.txt" "$work/after.txt" | sed 's/^/  /'
