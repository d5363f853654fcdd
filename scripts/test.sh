#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests:
#   1. the full build (programs, GUI tests on the offscreen platform, benchmarks) and its tests;
#   2. the core and link tests again under AddressSanitizer + UndefinedBehaviorSanitizer, and a
#      short run (30 s) of every fuzz target;
#   3. the link tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

bash scripts/build.sh
(cd build && ctest --output-on-failure --parallel "$jobs" --timeout 300)

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build of the core and link tests, and the fuzz targets"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DQV_SANITIZE=address -DQV_BUILD_APPS=OFF -DQV_BUILD_FUZZ=ON
cmake --build build-asan --parallel "$jobs"
(cd build-asan && ctest --output-on-failure --parallel "$jobs" --timeout 300)
bash scripts/fuzz.sh -b build-asan 30

echo "== ThreadSanitizer build of the link tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
      -DCMAKE_CXX_COMPILER=clang++-14 -DQV_SANITIZE=thread -DQV_BUILD_APPS=OFF
cmake --build build-tsan --parallel "$jobs"
if [ -x build-tsan/tests/link_tests ]; then
  (cd build-tsan && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --timeout 300 -R 'TCP2110|TReadThread|DeviceNotification')
fi
