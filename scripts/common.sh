# Shared by scripts/run and scripts/test: the Debian packages Quorix needs and the build.

QUORIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
QUORIX_BUILD="${QUORIX_BUILD:-$QUORIX_ROOT/build}"
QUORIX_JOBS="${QUORIX_JOBS:-$(nproc)}"

QUORIX_PACKAGES=(
    cmake g++ make pkg-config clang libclang-rt-14-dev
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
    cmake --build "$QUORIX_BUILD" -j "$QUORIX_JOBS"
}

# The tree of the sanitized build, and the fuzz targets' tree: both built with clang.
QUORIX_SANITIZE_BUILD="${QUORIX_SANITIZE_BUILD:-$QUORIX_ROOT/build-asan}"
QUORIX_FUZZ_BUILD="${QUORIX_FUZZ_BUILD:-$QUORIX_ROOT/build-fuzz}"
QUORIX_CLANG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# Any report ends the process that makes it (halt_on_error, and the build's
# -fno-sanitize-recover=all) with exit status 86, which no program of the
# tests uses. Leaks are looked for too: a leak in Quorix's own code fails like
# any other report; what Qt and the system libraries keep until the end is
# suppressed in tests/sanitizers/, each line with its reason (or in the copy
# of that folder given).
quorix_sanitizer_options() {
    local suppressions="${1:-$QUORIX_ROOT/tests/sanitizers}"
    export ASAN_OPTIONS="halt_on_error=1:exitcode=86:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
    # Quoted: the sanitizers' options end at a blank, and the path may hold one.
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:suppressions='$suppressions/ubsan.supp'"
    export LSAN_OPTIONS="suppressions='$suppressions/lsan.supp':print_suppressions=0"
}

quorix_build_sanitized() {
    cmake -S "$QUORIX_ROOT" -B "$QUORIX_SANITIZE_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${QUORIX_CLANG[@]}" \
        -DQUORIX_SANITIZE=ON
    cmake --build "$QUORIX_SANITIZE_BUILD" -j "$QUORIX_JOBS"
}

# Every test of the sanitized tree, desktop and end-to-end ones included, so
# that the quorix they start is the sanitized one. A test process sends the
# reports of the programs it starts into a folder of its own under the report
# folder and fails when one appears there (tests/support/ChildSanitizerReports);
# whatever is still found there after the run (a report of a program that
# outlived its test) fails the run too.
# Some tests run programs as another user (OrdinaryUser), who must read the
# suppressions and write a report, while the checkout may lie in a folder
# that only its owner may enter (root's home, a folder made by mktemp -d).
# So both live in a folder of this run under the temporary folder: others
# may pass through it but not list it, and the suppressions are a copy that
# everyone may read. Each user that programs run as makes a report folder of
# its own (mode 0700) in the reports folder, which lets anyone add a folder
# but not list it or touch another's; no report is written where another user
# could write. The run's folder is removed at the end, once every report in
# it has been shown.
quorix_test_sanitized() {
    local run
    run="$(mktemp -d "${TMPDIR:-/tmp}/quorix-sanitized-XXXXXX")"
    # Expanded now: the local name is gone by the time the script ends.
    # shellcheck disable=SC2064
    trap "rm -rf $(printf '%q' "$run")" EXIT
    chmod 0711 "$run"
    local suppressions="$run/suppressions" reports="$run/reports"
    cp -R "$QUORIX_ROOT/tests/sanitizers" "$suppressions"
    chmod -R u=rwX,go=rX "$suppressions"
    mkdir -m 1733 "$reports"
    local status=0
    (
        quorix_sanitizer_options "$suppressions"
        export QUORIX_SANITIZER_REPORTS="$reports"
        export QT_QPA_PLATFORM=offscreen
        cd "$QUORIX_SANITIZE_BUILD"
        ctest --output-on-failure -j "$QUORIX_JOBS" --timeout 300
    ) || status=$?
    local report
    while IFS= read -r -d '' report; do
        echo "Sanitizer report $report:" >&2
        cat "$report" >&2
        status=1
    done < <(find "$reports" -type f -print0)
    rm -rf "$run"
    trap - EXIT
    return "$status"
}
