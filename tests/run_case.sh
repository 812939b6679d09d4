#!/usr/bin/env bash
# Runs one program scenario and checks how it ended.
#   run_case.sh --status N [--in DIR] [--tones FILE --expect-tones FILE] -- COMMAND...
# --in runs COMMAND in DIR (created, emptied of nothing); --expect-tones compares the frequencies
# and durations of the tone log (start times ignored) with a file of "FREQUENCY TICKS" lines.
set -uo pipefail
status=0 dir="" tones="" expect_tones=""
while [ $# -gt 0 ]; do
  case "$1" in
    --status) status="$2"; shift 2 ;;
    --in) dir="$2"; shift 2 ;;
    --tones) tones="$2"; shift 2 ;;
    --expect-tones) expect_tones="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "run_case.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -n "$dir" ]; then mkdir -p "$dir" && cd "$dir" || exit 2; fi
"$@"
got=$?
if [ "$got" -ne "$status" ]; then
  echo "run_case.sh: exit status $got, expected $status: $*" >&2
  exit 1
fi
if [ -n "$expect_tones" ]; then
  if ! diff <(awk '{print $2, $3}' "$tones") "$expect_tones"; then
    echo "run_case.sh: tone log differs from $expect_tones" >&2
    exit 1
  fi
fi
exit 0
