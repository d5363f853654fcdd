#!/usr/bin/env bash
# Installs what is missing, builds the QV560C program and the simulated bridge library (nothing
# else), and starts the program against the simulated meter.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh qv560c_sim SLABHIDtoUART_sim
if [ -n "${QV_BUILD_DRY_RUN:-}" ]; then exit 0; fi
exec "${QV_BUILD_DIR:-build}/sim/qv560c"
