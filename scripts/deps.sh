# Installs the Debian packages the build needs, only those missing.
# Sourced by scripts/run and scripts/test.
pel_install_deps() {
    pel_install_packages cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
        libjpeg-dev libcsv-dev libqpdf-dev qpdf poppler-data libx11-dev fonts-ipafont-gothic fonts-ipafont-mincho qt6-translations-l10n xvfb xauth xdotool openbox \
        x11-utils dpkg-dev file desktop-file-utils appstream poppler-utils patchelf python3 python3-jsonschema "$@"
}

# The browser edition: Debian's emscripten builds it; its tests drive
# Debian's Chromium with Debian's Selenium (under /usr/bin/python3).
PEL_WEB_PACKAGES=(cmake g++ make emscripten)
# npm for pdf-lib (web/package.json), Debian's where the machine has none.
PEL_WEB_NPM_PACKAGES=(npm)
PEL_WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium)

# Installs exactly the packages named, only those missing.
pel_install_packages() {
    local pkgs=("$@")
    local missing=()
    local p
    for p in "${pkgs[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}
