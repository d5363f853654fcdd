#!/usr/bin/env bash
# Configures build/ and builds the targets named on the command line, or everything (programs,
# tests and benchmarks) when none is named.
#   QV_BUILD_DIR      the build folder (default: build)
#   QV_BUILD_DRY_RUN  when set, only prints the commands that building them takes
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${QV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${QV_BUILD_DRY_RUN:-}" ]; then
  exec ninja -C "$build_dir" -t commands "$@"
fi
args=(--build "$build_dir" --parallel "$(nproc)")
if [ $# -gt 0 ]; then args+=(--target "$@"); fi
cmake "${args[@]}"
