#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then again under AddressSanitizer and
# UndefinedBehaviorSanitizer; builds the Release configuration too, and checks the formatting.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/format.sh --check
# what git neither tracks nor ignores now: a test run that leaves more fails at the end
mkdir -p build
scripts/strays.sh list > build/strays-before
jobs=${JOBS:-$(nproc)}
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 600)
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_BENCHMARKS=OFF >/dev/null
cmake --build build-san -j "$jobs"
(cd build-san && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs" --timeout 900)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAME_BENCHMARKS=OFF >/dev/null
cmake --build build-release -j "$jobs"
scripts/strays.sh check build/strays-before
