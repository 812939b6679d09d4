#!/usr/bin/env bash
# Kept progress from start to start, headless with --progress:
#   run.sh KLIV KEEP_LOOP DATA_DIR SCRIPTS_DIR WORK_DIR
# level 0 completed keeps level 1 and its code; the next start shows the code and item 3
# continues at level 1; a damaged file gives one message and a fresh start; a file written over
# and over and killed at random moments is always one whole record.
set -uo pipefail
kliv="$1" keep_loop="$2" data="$3" scripts="$4" work="$5"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$work"
progress="$work/progress"
fail() { echo "progress test: $*" >&2; exit 1; }
run() {  # script, stderr file
  (cd "$data" && "$kliv" --headless --progress "$progress" --script "$1" 2>"$2")
}

rm -f "$progress"
run "$scripts/frontend_letter_steering.txt" "$work/complete.err" || fail "level 0 was not completed"
[ -f "$progress" ] || fail "no progress kept after level 0"
grep -qx 'level = 1' "$progress" && grep -qx 'code = "WOLKE"' "$progress" || fail "kept: $(cat "$progress")"

run "$here/continue.txt" "$work/continue.err" || fail "the next start did not continue at level 1"
[ ! -s "$work/continue.err" ] || fail "messages at the next start: $(cat "$work/continue.err")"

# Damaged in three ways: each one message naming the file, then the start of a fresh game.
for damage in 'level = eins' 'code = "WOLKE"' $'level = 1\ncode = WOLKE\nmehr = 1'; do
  printf '%s\n' "$damage" >"$progress"
  run "$here/fresh.txt" "$work/damaged.err" || fail "a damaged file ($damage) did not give a fresh start"
  [ "$(grep -c "$progress" "$work/damaged.err")" = 1 ] || fail "not one message for '$damage': $(cat "$work/damaged.err")"
done
# keep-progress = no in the settings file: a completion keeps nothing, even with --progress.
rm -f "$progress"
printf 'keep-progress = no\n' >"$work/off.cfg"
(cd "$data" && "$kliv" --headless --config "$work/off.cfg" --progress "$progress" \
   --script "$scripts/frontend_letter_steering.txt") || fail "level 0 was not completed with keep-progress = no"
[ ! -e "$progress" ] || fail "keep-progress = no kept: $(cat "$progress")"
# Without --progress a headless run keeps and reads nothing.
(cd "$data" && "$kliv" --headless --script "$here/fresh.txt") || fail "a run without --progress did not start afresh"

# Killed while it writes: the file is always a whole record, the old one or the new one.
rm -f "$progress"
for i in $(seq 1 30); do
  "$keep_loop" "$progress" &
  pid=$!
  sleep "0.0$((RANDOM % 9 + 1))"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  if [ -f "$progress" ]; then
    text="$(cat "$progress")"
    case "$text" in
      *$'level = 1\ncode = "WOLKE"'|*$'level = 4\ncode = "ZWANZIG ZEICHEN LANG"') ;;
      *) fail "kill $i left a broken file: $text" ;;
    esac
  fi
done
cut_short=$(ls -a "$work" | grep -c "^\.progress\.") || true
rm -f "$work"/.progress.*  # temporaries of writes cut short: never the file itself
echo "kept progress: completed, continued, damaged files ignored; 30 kills, $cut_short of them in the middle of a write, left a whole file"
