#!/usr/bin/env bash
# Checks the built packages: the Debian package's contents list and control
# fields, its desktop entry's validity, and that the programs run from a
# scratch root it was unpacked into (no display needed for --version); and
# the portable archive's contents.
#   packaging/check-package.sh pelminar_VERSION_ARCH.deb [pelminar-VERSION-linux-ARCH.tar.gz]
set -euo pipefail
deb="$1"
tgz="${2:-}"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')"
for path in /usr/bin/pelminar /usr/bin/pelminar-calc /usr/share/applications/pelminar.desktop \
    /usr/share/icons/hicolor/48x48/apps/pelminar.png /usr/share/icons/hicolor/128x128/apps/pelminar.png \
    /usr/share/icons/hicolor/256x256/apps/pelminar.png /usr/share/icons/hicolor/scalable/apps/pelminar.svg \
    /usr/share/man/man1/pelminar.1.gz /usr/share/man/man1/pelminar-calc.1.gz; do
    grep -qx "$path" <<<"$contents" || fail "$path missing from $deb"
done

[ "$(dpkg-deb -f "$deb" Package)" = pelminar ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
version="$(dpkg-deb -f "$deb" Version)"
[[ "$(basename "$deb")" == "pelminar_${version}_$(dpkg --print-architecture).deb" ]] || fail "file name"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6widgets6 libqt6gui6 libjpeg qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/pelminar.desktop" || fail "desktop entry"
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/pelminar.desktop")"
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "desktop entry runs '$exec_line', not in the package"
out="$(HOME="$root/home" XDG_CONFIG_HOME= "$root/usr/bin/pelminar-calc" --version)" || fail "pelminar-calc --version"
grep -qx "pelminar-calc $version" <<<"$(head -1 <<<"$out")" || fail "pelminar-calc --version said: $out"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY HOME="$root/home" "$root/usr/bin/pelminar" --version)" ||
    fail "pelminar --version"
grep -qx "Pelminar $version" <<<"$(head -1 <<<"$out")" || fail "pelminar --version said: $out"
if [ -n "$tgz" ]; then
    top="$(basename "$tgz" .tar.gz)"
    [[ "$top" == "pelminar-$version-linux-"* ]] || fail "archive name $top"
    listing="$(tar -tzf "$tgz")"
    for f in pelminar pelminar-calc pelminar.desktop pelminar.png pelminar.svg; do
        grep -qx "$top/$f" <<<"$listing" || fail "$top/$f missing from $tgz"
    done
fi
echo "package check: $(basename "$deb") ${tgz:+and $(basename "$tgz") }ok"
