#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for the given number of seconds each, one target
# after the other, each on several worker processes, and prints per target the executions, the
# edges the seed corpus reaches and the edges the kept corpus reaches at the end, the peak memory,
# and any crash, timeout or out-of-memory input. Exits non-zero when a target found one.
#
#   scripts/fuzz.sh [-b build-dir] [-j workers] <seconds> [target ...]
#
# The build folder defaults to build-fuzz (configured and built here: optimised, AddressSanitizer
# + UndefinedBehaviorSanitizer, every library instrumented for the fuzzer); the workers default to
# the number of cores. Inputs that reach new code are kept in <build-dir>/fuzz-corpus/<target>, so
# a later run goes on where this one stopped; the inputs that failed land in
# <build-dir>/fuzz-artifacts/<target>/ (emptied when the target starts).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
workers=$(nproc)
while getopts "b:j:" opt; do
  case $opt in
    b) build=$OPTARG ;;
    j) workers=$OPTARG ;;
    *) echo "usage: $0 [-b build-dir] [-j workers] <seconds> [target ...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 1 ]; then
  echo "usage: $0 [-b build-dir] [-j workers] <seconds> [target ...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(receive import settings)
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
        -DCMAKE_CXX_COMPILER=clang++-14 -DQV_SANITIZE=address -DQV_BUILD_APPS=OFF -DQV_BUILD_BENCH=OFF \
        -DQV_BUILD_FUZZ=ON
fi
cmake --build "$build" --parallel "$workers" --target "${targets[@]/%/_fuzz}"

# Speed: a smaller quarantine than the default 256 MB per process (freed blocks are still poisoned
# for a while) and no filling of fresh blocks spare most of the page faults and memset of the
# sanitizer's allocator; together they make the targets about twice as fast.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:max_malloc_fill_size=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
summary=()
for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/${t}_fuzz"
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  logs="$build/fuzz-logs/$t"
  rm -rf "$artifacts" "$logs"
  mkdir -p "$corpus" "$artifacts" "$logs"
  echo "== $t: $seconds s on $workers workers"
  # Edges: what running a set of inputs once reaches ("INITED cov: <edges>"). A crash on the way
  # leaves it empty; the fuzzing run below reports the crash.
  edges_of() { { "$bin" -runs=0 -artifact_prefix="$artifacts" "$@" 2>&1 || true; } |
                 sed -n -E 's/.*INITED cov: ([0-9]+) .*/\1/p' | tail -n1; }
  edges0=$(edges_of "tests/fuzz/seeds/$t")
  # Independent workers on one corpus folder: each keeps what it finds there and picks up what
  # the others found (-reload). -timeout: no input may take 10 s; -rss_limit_mb: no worker may grow
  # past 2 GB. A worker stops at its first crash, timeout or out-of-memory input.
  pids=()
  for w in $(seq 1 "$workers"); do
    "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -reload=1 \
           -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "tests/fuzz/seeds/$t" \
           >"$logs/worker-$w.log" 2>&1 &
    pids+=($!)
  done
  status=0
  for pid in "${pids[@]}"; do
    wait "$pid" || status=$?
  done
  execs=$(cat "$logs"/worker-*.log | sed -n -E 's/^stat::number_of_executed_units: *([0-9]+)/\1/p' |
          awk '{ n += $1 } END { print n + 0 }')
  rss=$(cat "$logs"/worker-*.log | sed -n -E 's/^stat::peak_rss_mb: *([0-9]+)/\1/p' |
        awk '$1 > m { m = $1 } END { print m + 0 }')
  slowest=$(cat "$logs"/worker-*.log | sed -n -E 's/^stat::slowest_unit_time_sec: *([0-9]+)/\1/p' |
            awk '$1 > m { m = $1 } END { print m + 0 }')
  edges=$(edges_of "$corpus" "tests/fuzz/seeds/$t")
  found=$(find "$artifacts" -type f | wc -l)
  line="$t: $execs executions, edges ${edges0:-?} from the seeds -> ${edges:-?}, corpus $(find "$corpus" -type f | wc -l) inputs, peak RSS ${rss} MB, slowest input ${slowest} s"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    line="$line  FAILED (exit $status, logs in $logs)"
    grep -h -E 'invariant broken|ERROR: |runtime error|deadly signal|out-of-memory|timeout after' \
      "$logs"/worker-*.log | sort | uniq -c | head -n 20 || true
    find "$artifacts" -type f | sed 's#^#    #'
  fi
  echo "$line"
  summary+=("$line")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $failed
