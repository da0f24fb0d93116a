#!/bin/sh
# Runs each test program given, whole and in one process, with HOME at an
# empty folder and no XDG folder set, as a user's session may start it; fails
# when anything was written into that home.
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/quorix-watched-home-XXXXXX") || exit 1
log=$(mktemp "${TMPDIR:-/tmp}/quorix-watched-home-log-XXXXXX") || exit 1
trap 'rm -rf "$home" "$log"' EXIT
status=0
for program in "$@"; do
    if ! env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
        HOME="$home" "$program" --gtest_brief=1 >"$log" 2>&1; then
        echo "$program failed:"
        cat "$log"
        status=1
    fi
done
written=$(find "$home" -mindepth 1)
if [ -n "$written" ]; then
    echo "written into HOME by the tests:"
    echo "$written"
    exit 1
fi
exit $status
