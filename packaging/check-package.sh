#!/usr/bin/env bash
# Checks the built packages: the Debian package's contents list and control
# fields, its desktop entry and AppStream metadata, and that its programs run
# from a scratch root it was unpacked into (the window on the offscreen
# platform) and write nothing beside themselves there; and the portable
# archive: its contents, pelminar-calc with the libcsv beside it, and both programs run
# from an unpacked copy.
#   packaging/check-package.sh pelminar_VERSION_ARCH.deb [pelminar-VERSION-linux-ARCH.tar.gz]
set -euo pipefail
deb="$(readlink -f "$1")"
tgz="${2:+$(readlink -f "$2")}"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "package check: $*" >&2; exit 1; }

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|')"
metainfo=/usr/share/metainfo/org.example.pelminar.metainfo.xml
for path in /usr/bin/pelminar /usr/bin/pelminar-calc /usr/share/applications/pelminar.desktop \
    /usr/share/icons/hicolor/48x48/apps/pelminar.png /usr/share/icons/hicolor/128x128/apps/pelminar.png \
    /usr/share/icons/hicolor/256x256/apps/pelminar.png /usr/share/icons/hicolor/scalable/apps/pelminar.svg \
    /usr/share/man/man1/pelminar.1.gz /usr/share/man/man1/pelminar-calc.1.gz \
    /usr/share/doc/pelminar/copyright /usr/share/doc/pelminar/changelog.gz "$metainfo"; do
    grep -qx "$path" <<<"$contents" || fail "$path missing from $deb"
done

[ "$(dpkg-deb -f "$deb" Package)" = pelminar ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture"
version="$(dpkg-deb -f "$deb" Version)"
[[ "$(basename "$deb")" == "pelminar_${version}_$(dpkg --print-architecture).deb" ]] || fail "file name"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libcsv3 libqpdf29 libqt6widgets6 libqt6gui6 libjpeg qt6-qpa-plugins fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n; do
    grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done

dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/pelminar.desktop" || fail "desktop entry"
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/pelminar.desktop")"
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "desktop entry runs '$exec_line', not in the package"
appstreamcli validate --no-net "$root$metainfo" >/dev/null || fail "AppStream metadata: $(appstreamcli validate --no-net "$root$metainfo")"
grep -q "<release version=\"$version\"" "$root$metainfo" || fail "AppStream metadata lacks release $version"
zcat "$root/usr/share/doc/pelminar/changelog.gz" | head -1 | grep -q "^pelminar ($version)" || fail "changelog's version"

# Unpacked under a usr/bin tree the programs are an installed copy: even
# where they could write beside themselves (as root, or in this scratch
# root), the settings go to the user's configuration folder.
home="$root/home"
mkdir -p "$home" "$root/runtime"
chmod 700 "$root/runtime"
export XDG_RUNTIME_DIR="$root/runtime"
installed_env=(env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_CONFIG_HOME HOME="$home")
want="settings: $home/.config/pelminar/Pelminar.ini"
for prog in pelminar pelminar-calc; do
    out="$("${installed_env[@]}" "$root/usr/bin/$prog" --version)" || fail "$prog --version"
    name="$([ $prog = pelminar ] && echo Pelminar || echo pelminar-calc)"
    [ "$(head -1 <<<"$out")" = "$name $version" ] || fail "$prog --version said: $out"
    grep -qxF "$want" <<<"$out" || fail "$prog --version names another file: $out"
done
# The window's first start creates the settings file; let it run a moment.
status=0
"${installed_env[@]}" QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/pelminar" || status=$?
[ $status -eq 124 ] || fail "pelminar ended by itself with $status"
[ -s "$home/.config/pelminar/Pelminar.ini" ] || fail "the first start wrote no settings file"
out="$("${installed_env[@]}" "$root/usr/bin/pelminar-calc" 210 297 3000)" || fail "first job: $out"
# Printing is a module of its own, found in the installed library folder.
module="$(grep -Ex '/usr/lib/([^/]+/)?pelminar/pelminar-print\.so' <<<"$contents" || true)"
[ -n "$module" ] || fail "the print module is missing from $deb"
out="$("${installed_env[@]}" "$root/usr/bin/pelminar" --version)"
grep -qxF "printing: $root$module" <<<"$out" || fail "pelminar finds no print module: $out"
! readelf -d "$root/usr/bin/pelminar" | grep -q 'NEEDED.*PrintSupport' || fail "pelminar links Qt's print support"
readelf -d "$root$module" | grep -q 'NEEDED.*PrintSupport' || fail "the print module lacks Qt's print support"
! readelf -d "$root/usr/bin/pelminar-calc" | grep -q 'RPATH\|RUNPATH' || fail "the installed pelminar-calc keeps a search path"
beside="$(ls -A "$root/usr/bin")"
[ "$beside" = "$(printf 'pelminar\npelminar-calc')" ] || fail "written beside the installed programs: $beside"

if [ -n "$tgz" ]; then
    top="$(basename "$tgz" .tar.gz)"
    [[ "$top" == "pelminar-$version-linux-"* ]] || fail "archive name $top"
    listing="$(tar -tzf "$tgz" | sort)"
    for f in pelminar pelminar.bin pelminar-calc pelminar-print.so libcsv.so.3 libqpdf.so.29 libjpeg.so.62 \
        licences/LGPL-2.1 licences/libcsv-copyright.txt licences/libqpdf-copyright.txt licences/Apache-2.0 \
        licences/libjpeg-copyright.txt pelminar.png README; do
        grep -qx "$top/$f" <<<"$listing" || fail "$top/$f missing from $tgz"
    done
    ! grep -q '\.desktop$' <<<"$listing" || fail "a desktop entry in the archive cannot find its program"
    mkdir "$root/archive"
    tar -xzf "$tgz" -C "$root/archive"
    dir="$root/archive/$top"
    # libcsv is the archive's own, found through the program's folder
    # whether or not the system has one.
    readelf -d "$dir/pelminar-calc" | grep -q 'NEEDED.*libcsv\.so\.3' || fail "pelminar-calc does not link libcsv.so.3"
    runpath="$(readelf -d "$dir/pelminar-calc" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')"
    [ "$runpath" = '$ORIGIN' ] || fail "pelminar-calc searches '$runpath', not its own folder alone"
    found="$(ldd "$dir/pelminar-calc" | sed -n 's/^[[:space:]]*libcsv\.so\.3 => \([^ ]*\).*/\1/p')"
    [ "$found" = "$dir/libcsv.so.3" ] || fail "pelminar-calc finds libcsv at '$found', not beside itself"
    # qpdf and the libjpeg it needs (a minimal Debian has neither) are the
    # archive's own too, for the tool and the window alike.
    for prog in pelminar-calc pelminar.bin; do
        for lib in libqpdf.so.29 libjpeg.so.62; do
            found="$(ldd "$dir/$prog" | sed -n "s/^[[:space:]]*${lib//./\\.} => \([^ ]*\).*/\1/p")"
            [ "$found" = "$dir/$lib" ] || fail "$prog finds $lib at '$found', not beside itself"
        done
    done
    runpath="$(readelf -d "$dir/libqpdf.so.29" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')"
    [ "$runpath" = '$ORIGIN' ] || fail "the archive's libqpdf searches '$runpath', not its own folder alone"
    grep -q "sudo apt-get install .*libqt6widgets6" "$dir/README" || fail "README names no apt-get line"
    # A copy in a writable folder keeps its settings beside itself.
    for prog in pelminar pelminar-calc; do
        out="$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$dir/$prog" --version)" ||
            fail "archive's $prog --version: $out"
        grep -qxF "settings: $dir/Pelminar.ini" <<<"$out" || fail "archive's $prog --version: $out"
    done
    out="$(cd / && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" "$dir/pelminar" --version)"
    grep -qxF "printing: $dir/pelminar-print.so" <<<"$out" || fail "archive's pelminar finds no print module: $out"
    status=0
    env HOME="$home" QT_QPA_PLATFORM=offscreen timeout 3 "$dir/pelminar" || status=$?
    [ $status -eq 124 ] || fail "archive's pelminar ended by itself with $status"
    [ -s "$dir/Pelminar.ini" ] || fail "archive's first start wrote no settings file beside itself"
    "$dir/pelminar-calc" 210 297 3000 >/dev/null || fail "archive's first job"
fi
echo "package check: $(basename "$deb") ${tgz:+and $(basename "$tgz") }ok"
