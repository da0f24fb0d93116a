#!/bin/sh
# Runs each test program given, whole and in one process, side by side, with
# HOME at an empty folder and no XDG folder set, as a user's session may start
# them; fails when one of them fails or anything was written into that home.
set -u
work=$(mktemp -d "${TMPDIR:-/tmp}/quorix-watched-home-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir "$home" || exit 1
count=0
for program in "$@"; do
    count=$((count + 1))
    (
        env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
            HOME="$home" "$program" --gtest_brief=1 >"$work/$count.log" 2>&1
        echo $? >"$work/$count.status"
    ) &
done
wait
status=0
count=0
for program in "$@"; do
    count=$((count + 1))
    if [ "$(cat "$work/$count.status")" != 0 ]; then
        echo "$program failed:"
        cat "$work/$count.log"
        status=1
    fi
done
written=$(find "$home" -mindepth 1)
if [ -n "$written" ]; then
    echo "written into HOME by the tests:"
    echo "$written"
    status=1
fi
exit $status
