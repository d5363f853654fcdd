#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for the given number of seconds each, one target
# after the other, each on several worker processes, and prints per target the executions, the
# edges the seed corpus reaches and the edges reached at the end, and any crash, timeout or
# out-of-memory input. Exits non-zero when a target found one.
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

# A smaller quarantine than the default 256 MB per process keeps eight workers' memory in bounds
# and spares most of the page faults of fresh memory; freed blocks are still poisoned for a while.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=32:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=0
summary=()
for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/${t}_fuzz"
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  log="$build/fuzz-logs/$t.log"
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  echo "== $t: $seconds s on $workers workers"
  # Edges: what running a set of inputs once reaches ("INITED cov: <edges>").
  # A crash on the way leaves it empty; the fuzzing run below reports the crash.
  edges_of() { { "$bin" -runs=0 -artifact_prefix="$artifacts" "$@" 2>&1 || true; } |
                 sed -n -E 's/.*INITED cov: ([0-9]+) .*/\1/p' | tail -n1; }
  edges0=$(edges_of "tests/fuzz/seeds/$t")
  # -fork: one parent that spreads jobs over the workers and merges what they find; it stops at
  # the first crash, timeout or out-of-memory input. -timeout: no input may take 10 s;
  # -rss_limit_mb: no worker may grow past 2 GB.
  status=0
  "$bin" -fork="$workers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
         -artifact_prefix="$artifacts" "$corpus" "tests/fuzz/seeds/$t" >"$log" 2>&1 || status=$?
  # Fork-mode progress lines: "#<executions>: cov: <edges> ft: <features> corp: <inputs> exec/s <n>
  # oom/timeout/crash: <o>/<t>/<c> time: <s>s ..."
  last=$(grep -E '^#[0-9]+: cov: ' "$log" | tail -n1 || true)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  corp=$(sed -E 's/.* corp: ([0-9]+) .*/\1/' <<<"$last")
  bad=$(sed -E 's#.*oom/timeout/crash: ([0-9]+/[0-9]+/[0-9]+).*#\1#' <<<"$last")
  edges=$(edges_of "$corpus" "tests/fuzz/seeds/$t")
  found=$(ls -1 "$artifacts" 2>/dev/null | wc -l)
  line="$t: ${execs:-0} executions, edges ${edges0:-?} from the seeds -> ${edges:-?}, corpus ${corp:-?} inputs, oom/timeout/crash ${bad:-?}"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ] || [ -z "$last" ]; then
    failed=1
    line="$line  FAILED (exit $status, log $log)"
    grep -E 'invariant broken|ERROR: |runtime error|deadly signal|Test unit written|out-of-memory|timeout' "$log" \
      | head -n 20 || true
    ls -1 "$artifacts" 2>/dev/null | sed "s#^#    $artifacts#" || true
  fi
  echo "$line"
  summary+=("$line")
done

echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
exit $failed
