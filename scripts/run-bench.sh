#!/usr/bin/env bash
# Builds and runs every benchmark program (a Release-like build in build/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
for b in build/bench/*_bench; do
  echo "== $b"
  "$b" "$@"
done
