#!/usr/bin/env bash
# kliv-record on the last level of a game writes its recording and ends there: no finale, no
# plopp. record_last_level.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1" src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/DAT"
cp -r "$bin/data/PICS" "$work/PICS"
"$bin/kliv-level" compile "$src/LEV_000.lvl" -o "$work/DAT/LEV_000.DAT"
"$bin/kliv-level" --codes compile "$src/codes.txt" -o "$work/DAT/Lev_XXX.DAT"
cd "$work"
status=0
"$bin/kliv-record" --headless --script "$src/answer_prompts.txt" --tones tones.txt 0 >out.txt 2>err.txt || status=$?
cat out.txt err.txt
[ "$status" -eq 0 ] || { echo "kliv-record ended with $status"; exit 1; }
[ -s LEV_000.LOG ] || { echo "no recording written"; exit 1; }
if grep -qi plopp out.txt err.txt; then echo "the finale started"; exit 1; fi
# The bubble is in the exit some 6 virtual seconds in; a tone later than 10 s is the exit's portal,
# the glide or the finale, which a recording tool does not go on to.
last="$(tail -n 1 tones.txt | cut -d' ' -f1)"
awk -v t="$last" 'BEGIN { exit !(t < 10) }' || { echo "tones went on until $last s"; exit 1; }
echo "recorded $(wc -c <LEV_000.LOG) passes and stopped"
