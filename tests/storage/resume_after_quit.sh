#!/bin/sh
# Plays against the engine and quits through the dialog (the match is saved), then opens the
# game twice more with the same folders and `feature load 1`, and once through the load button of
# the pre-game screen: each resumes the saved position with the same side to move and the moves
# that led to it, and the file is still there afterwards. Every run ends by leaving the game,
# which saves the match as that run left it.
# usage: resume_after_quit.sh QUORVATH SCRIPTS_DIR WORK_DIR
set -eu
quorvath="$1"
scripts="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
run() { "$quorvath" --headless --data-dir "$work/data" --config-dir "$work/config" --script "$1"; }

run "$scripts/play_and_quit.txt" > "$work/first.out"
fen="$(sed -n 's/^fen: //p' "$work/first.out")"
player="$(sed -n 's/^player: //p' "$work/first.out")"
moves="$(sed -n 's/^moves: //p' "$work/first.out")"
[ -n "$fen" ] || { echo "the first run printed no position"; cat "$work/first.out"; exit 1; }
[ -f "$work/data/allGameData1.bin" ] || { echo "quitting saved nothing"; exit 1; }

cat > "$work/resume.txt" <<SCRIPT
feature isCpuPlaying 1
feature load 1
scene scena
until playable 1
expect fen $fen
expect player $player
expect moves $moves
expect counterWhite 2
expect counterBlack 2
SCRIPT
for attempt in 1 2; do
  run "$work/resume.txt" > "$work/resume$attempt.out" || { echo "resume $attempt:"; cat "$work/resume$attempt.out"; exit 1; }
done
# On the 3D board too, and every take-back reaches back to the first move.
cat > "$work/resume_3d.txt" <<SCRIPT
feature isCpuPlaying 1
feature load 1
scene real
until playable 1
expect fen $fen
expect moves $moves
tap undoButton
until idle 1
expect ply 2
tap undoButton
until idle 1
expect ply 0
expect fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1
tap redoButton
until idle 1
expect ply 2
dump
SCRIPT
run "$work/resume_3d.txt" > "$work/resume_3d.out" || { echo "resume in 3D:"; cat "$work/resume_3d.out"; exit 1; }
# Leaving the game saved the match as the 3D run left it, two plies taken back and one replayed.
fen="$(sed -n 's/^fen: //p' "$work/resume_3d.out" | tail -n 1)"
player="$(sed -n 's/^player: //p' "$work/resume_3d.out" | tail -n 1)"
cat > "$work/load_button.txt" <<SCRIPT
pref consentAsked 2
pref graphicChosen 1
scene playCpu
frames 2
tap load
until playable 1
expect fen $fen
expect player $player
SCRIPT
run "$work/load_button.txt" > "$work/load_button.out" || { echo "load button:"; cat "$work/load_button.out"; exit 1; }
[ -f "$work/data/allGameData1.bin" ] || { echo "resuming removed the saved match"; exit 1; }
echo "resumed three times: $fen"
