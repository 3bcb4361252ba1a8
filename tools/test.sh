#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the non-GUI tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the whole suite in the release build.
# Warnings are errors in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
QT_QPA_PLATFORM=offscreen ctest --preset release -j "$jobs"
