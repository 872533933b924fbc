#!/usr/bin/env bash
# run-fuzz.sh BINARY WORK SECONDS CORPUS... [DICT]: one libFuzzer run of a fuzz target over its
# corpus folders (read only: new inputs go to WORK/new). Passes when libFuzzer ends with its
# "Done N runs in S second(s)" line; otherwise prints the artifact path and the report's head.
# FUZZ_TIMEOUT (default 5) is the seconds one input may take; raise it on a machine so loaded
# that a process can stall for seconds.
set -u
bin=$1 work=$2 seconds=$3
shift 3
corpora=() dict=()
for arg in "$@"; do
  case "$arg" in
    *.dict) dict=(-dict="$arg") ;;
    *) corpora+=("$arg") ;;
  esac
done
rm -rf "$work" && mkdir -p "$work/new" "$work/artifacts"
"$bin" -max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-5}" -rss_limit_mb=1024 -malloc_limit_mb=256 \
  -artifact_prefix="$work/artifacts/" "${dict[@]}" "$work/new" "${corpora[@]}" >"$work/log" 2>&1
status=$?
if grep -qE '^Done [0-9]+ runs in [0-9]+ second' "$work/log"; then
  grep -E '^Done [0-9]+ runs' "$work/log"
  exit 0
fi
echo "fuzz: $(basename "$bin") ended with status $status and no 'Done' line; log: $work/log"
grep -E 'Test unit written to|^artifact_prefix' "$work/log" || echo "fuzz: no artifact written"
first=$(grep -nE '==[0-9]+==|^finding:|runtime error:|deadly signal|ERROR: libFuzzer' "$work/log" | head -1 | cut -d: -f1)
sed -n "${first:-1},+40p" "$work/log"
exit 1
