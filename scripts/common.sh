# Shared by scripts/run and scripts/test: the Debian packages Quorix needs and the build.

QUORIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUORIX_BUILD="${QUORIX_BUILD:-$QUORIX_ROOT/build}"

QUORIX_PACKAGES=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    # The start-up benchmark watches the X display for its windows through xcb.
    libxcb1-dev
    sane-utils
    xvfb xauth openbox xdotool wmctrl x11-utils fonts-dejavu-core
)

quorix_missing_packages() {
    local package
    for package in "${QUORIX_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$package"
        fi
    done
}

# Installs what is missing when running as root; otherwise says what to run and stops.
quorix_ensure_packages() {
    local missing
    mapfile -t missing < <(quorix_missing_packages)
    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "Quorix needs these Debian packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    # Waits for another package manager run instead of failing at once.
    apt-get -o DPkg::Lock::Timeout=600 update -q
    apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
}

quorix_build() {
    cmake -S "$QUORIX_ROOT" -B "$QUORIX_BUILD" -DCMAKE_BUILD_TYPE="${1:-RelWithDebInfo}"
    cmake --build "$QUORIX_BUILD" -j "$(nproc)"
}
