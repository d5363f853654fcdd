#!/usr/bin/env bash
# The demo builds the QV560C program and the simulated bridge library, and nothing else: a newcomer's
# first window must not wait for every test and benchmark to be compiled. Configures a fresh build
# folder and asks ninja for the commands the demo's build runs.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QV_BUILD_DIR="$dir/build" QV_BUILD_DRY_RUN=1 bash scripts/demo.sh > "$dir/log" 2>&1 || { cat "$dir/log"; exit 1; }
# The link commands, by what they write.
links=$(grep -oE ' -o [^ ]+' "$dir/log" | grep -vE '\.o$' | sed 's/^ -o //' || true)
echo "$links"
fail=0
echo "$links" | grep -q 'sim/qv560c$' || { echo "the demo does not build sim/qv560c"; fail=1; }
echo "$links" | grep -q 'sim/libSLABHIDtoUART.so$' || { echo "the demo does not build the simulated bridge library"; fail=1; }
if echo "$links" | grep -E 'tests/|bench/|bin/|qv560[ab]'; then echo "the demo builds more than it runs"; fail=1; fi
exit $fail
