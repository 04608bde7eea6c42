#!/usr/bin/env bash
# Runs two game processes on loopback, each with its own data and config folders, each driven
# by its own script; they meet only through the game. Fails when either script fails or the
# pair has not finished within the time limit.
# Usage: run_pair.sh QUORVATH HOST_SCRIPT GUEST_SCRIPT [SECONDS]
# PAIR_KILL_HOST_ON=REGEX: the host's process is killed (SIGKILL) once its output has a line
#   matching REGEX (a `dump` in its script), as a computer that goes away without a word.
# PAIR_SAME_KEY=KEY: both scripts `dump`, and the two values of KEY must be equal.
# PAIR_HOST_ARGS, PAIR_GUEST_ARGS: more options for that side's game (`--seed 2`).
set -u
game=$1 host_script=$2 guest_script=$3 limit=${4:-60}
work=$(mktemp -d)
trap '[ -n "${PAIR_KEEP:-}" ] || rm -rf "$work"' EXIT
export QUORVATH_LINK_TARGET=127.0.0.1
# A port range of this pair's own, so that pairs of test runs side by side never meet.
export QUORVATH_LINK_PORT=$((20000 + RANDOM % 40000))
run() {  # name script extra-options
  mkdir -p "$work/$1/data" "$work/$1/config"
  : >"$work/$1.out"
  # shellcheck disable=SC2086  # the extra options are words
  exec timeout "$limit" "$game" --headless --script "$2" --data-dir "$work/$1/data" --config-dir "$work/$1/config" \
    $3 >"$work/$1.out" 2>"$work/$1.err"
}
run host "$host_script" "${PAIR_HOST_ARGS:-}" & host=$!
run guest "$guest_script" "${PAIR_GUEST_ARGS:-}" & guest=$!
killed=0
if [ -n "${PAIR_KILL_HOST_ON:-}" ]; then
  for _ in $(seq $((limit * 10))); do
    if grep -q -- "$PAIR_KILL_HOST_ON" "$work/host.out" 2>/dev/null; then
      pkill -KILL -P "$host"  # the game process under this pair's own timeout
      killed=1
      break
    fi
    kill -0 "$host" 2>/dev/null || break
    sleep 0.1
  done
fi
wait $host; host_rc=$?
wait $guest; guest_rc=$?
for side in host guest; do
  echo "== $side"; cat "$work/$side.out"; grep -v "^\(0\|1\|-\?[0-9]\+\)$" "$work/$side.err" | tail -n 25
done
if [ -n "${PAIR_KILL_HOST_ON:-}" ]; then
  [ $killed -eq 1 ] && [ $host_rc -eq 137 ] || { echo "the host was never killed (exit $host_rc)"; exit 1; }
  host_rc=0
fi
if [ -n "${PAIR_SAME_KEY:-}" ]; then
  mine=$(grep -m1 "^$PAIR_SAME_KEY: " "$work/host.out") theirs=$(grep -m1 "^$PAIR_SAME_KEY: " "$work/guest.out")
  [ -n "$mine" ] && [ "$mine" = "$theirs" ] || { echo "host $mine, guest $theirs"; exit 1; }
fi
[ $host_rc -eq 0 ] && [ $guest_rc -eq 0 ]
