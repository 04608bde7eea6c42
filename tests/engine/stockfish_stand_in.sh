#!/bin/sh
# Stands in for Stockfish in tests: writes every line it reads to $QUORVATH_STAND_IN_LOG, answers
# "uci", and answers every "go" with "bestmove e2e4" but "go nodes 1", which it never answers,
# ignoring "stop" as well: an engine that hangs in its search.
while IFS= read -r line; do
  printf '%s\n' "$line" >> "$QUORVATH_STAND_IN_LOG"
  case "$line" in
    uci) echo "uciok" ;;
    "go nodes 1") ;;
    go*) echo "bestmove e2e4" ;;
  esac
done
