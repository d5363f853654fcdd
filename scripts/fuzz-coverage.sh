#!/usr/bin/env bash
# Line and region coverage of the core reached by the fuzz targets' inputs: builds the targets
# with clang's source-based coverage into build-fuzzcov/, runs each once over its seeds and the
# corpus a fuzzing run kept (scripts/fuzz.sh), and prints llvm-cov's report per file of meter/
# and models/ for each target and for all targets together.
#
#   scripts/fuzz-coverage.sh [corpus-build-dir]     (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

corpus_build=${1:-build-fuzz}
build=build-fuzzcov
targets=(receive import settings)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
        -DCMAKE_CXX_COMPILER=clang++-14 -DQV_BUILD_APPS=OFF -DQV_BUILD_BENCH=OFF -DQV_BUILD_FUZZ=ON \
        -DQV_FUZZ_COVERAGE=ON
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}"

profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"
objects=()
for t in "${targets[@]}"; do
  bin="$build/tests/fuzz/${t}_fuzz"
  inputs=("tests/fuzz/seeds/$t")
  if [ -d "$corpus_build/fuzz-corpus/$t" ]; then
    inputs+=("$corpus_build/fuzz-corpus/$t")
  fi
  # A crashing input ends the run early; scripts/fuzz.sh is the place that reports it.
  LLVM_PROFILE_FILE="$profiles/$t-%p.profraw" "$bin" -runs=0 "${inputs[@]}" >"$profiles/$t.log" 2>&1 || true
  llvm-profdata-14 merge -sparse "$profiles/$t"-*.profraw -o "$profiles/$t.profdata"
  objects+=(-object "$bin")
  echo "== $t ($(find "${inputs[@]}" -type f | wc -l) inputs)"
  llvm-cov-14 report "$bin" -instr-profile="$profiles/$t.profdata" meter models | sed "s#$PWD/##"
done

llvm-profdata-14 merge -sparse "$profiles"/*.profdata -o "$profiles/all.profdata"
echo "== all targets together"
llvm-cov-14 report "${objects[@]:1}" -instr-profile="$profiles/all.profdata" meter models | sed "s#$PWD/##"
