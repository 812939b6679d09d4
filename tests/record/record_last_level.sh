#!/usr/bin/env bash
# kliv-record on the last level of a game writes its recording and ends there: no finale, no
# plopp. Then it refuses to overwrite it without --force, and fails with status 3 and the file
# named when the recording goes to a full device. record_last_level.sh BIN_DIR SOURCE_DIR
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

# An existing recording is refused before the window opens, and kept.
cp LEV_000.LOG first.LOG
status=0
"$bin/kliv-record" --headless --script "$src/answer_prompts.txt" 0 >out.txt 2>err.txt || status=$?
[ "$status" -eq 2 ] || { echo "an existing recording: status $status, not 2"; exit 1; }
grep -q "LEV_000.LOG exists; --force replaces it" err.txt || { echo "no refusal:"; cat err.txt; exit 1; }
cmp -s LEV_000.LOG first.LOG || { echo "the existing recording was changed"; exit 1; }

# With --force into a full device (a link to the system's: written in place, never removed).
rm LEV_000.LOG
ln -s /dev/full LEV_000.LOG
status=0
"$bin/kliv-record" --force --headless --script "$src/answer_prompts.txt" 0 >out.txt 2>err.txt || status=$?
[ "$status" -eq 3 ] || { echo "a full device: status $status, not 3"; cat err.txt; exit 1; }
grep -q "LEV_000.LOG: cannot be written: No space left on device" err.txt || { echo "no message:"; cat err.txt; exit 1; }
[ -c /dev/full ] || { echo "/dev/full is gone"; exit 1; }
echo "an existing recording refused, a full device reported"
