#!/usr/bin/env bash
# Builds the fuzz targets into build-fuzz/ (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60) on one core, one after the other. Prints per target the executions done and
# whether it found anything; exits 1 when any target did. The corpus grows in build-fuzz/corpus/<target>/ (seeded
# from fuzz/seeds/), findings land in build-fuzz/artifacts/<run>/, logs in build-fuzz/logs/<run>/.
#   scripts/fuzz.sh 600                       ten minutes per target
#   FUZZ_TARGETS="fuzz_ini" scripts/fuzz.sh   one target
#   build-fuzz/fuzz/fuzz_ini FILE             replays one input
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

scripts/install-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLU_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target lu_fuzzers -j"${JOBS:-2}"

targets=(${FUZZ_TARGETS:-fuzz_ini fuzz_printer_list fuzz_port_descriptor fuzz_sim_frames fuzz_answers})
run="$(date +%Y%m%d-%H%M%S)"
status=0
echo "fuzzing ${#targets[@]} targets for ${seconds} s each (run $run)"
for t in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$t"
  artifacts="build-fuzz/artifacts/$run/$t"
  log="build-fuzz/logs/$run/$t.log"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds+=("fuzz/seeds/$t")
  [ "$t" = fuzz_ini ] && seeds+=(data/files)
  set +e
  ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:symbolize=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "build-fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -artifact_prefix="$artifacts/" "$corpus" "${seeds[@]}" >"$log" 2>&1
  rc=$?
  set -e
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)"
  if [ -z "$execs" ]; then
    execs="$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#')"
  fi
  found="$(ls -A "$artifacts")"
  if [ "$rc" -eq 0 ] && [ -z "$found" ]; then
    echo "$t: ${execs:-?} executions in ${seconds} s, no finding (corpus $(ls "$corpus" | wc -l) inputs)"
  else
    status=1
    echo "$t: ${execs:-?} executions, FOUND (exit $rc): ${found:-see the log} in $artifacts, log $log"
    grep -m1 -E 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error:' "$log" | sed 's/^/    /' || true
  fi
done
exit $status
