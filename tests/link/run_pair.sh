#!/usr/bin/env bash
# Runs two game processes on loopback, each with its own data and config folders, each driven
# by its own script; they meet only through the game. Fails when either script fails or the
# pair has not finished within the time limit.
# Usage: run_pair.sh QUORVATH HOST_SCRIPT GUEST_SCRIPT [SECONDS]
set -u
game=$1 host_script=$2 guest_script=$3 limit=${4:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QUORVATH_LINK_TARGET=127.0.0.1
# A port range of this pair's own, so that pairs of test runs side by side never meet.
export QUORVATH_LINK_PORT=$((20000 + RANDOM % 40000))
run() {  # name script
  mkdir -p "$work/$1/data" "$work/$1/config"
  timeout "$limit" "$game" --headless --script "$2" --data-dir "$work/$1/data" --config-dir "$work/$1/config" \
    >"$work/$1.out" 2>"$work/$1.err"
}
run host "$host_script" & host=$!
run guest "$guest_script" & guest=$!
wait $host; host_rc=$?
wait $guest; guest_rc=$?
for side in host guest; do
  echo "== $side"; cat "$work/$side.out"; grep -v "^\(0\|1\|-\?[0-9]\+\)$" "$work/$side.err" | tail -n 25
done
[ $host_rc -eq 0 ] && [ $guest_rc -eq 0 ]
