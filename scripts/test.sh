#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the engine stack, builds everything
# (warnings are errors) and runs the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-dependencies.sh clang-format
./scripts/format.sh --check
./scripts/check-engine-stack.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DQUILEX_WARNINGS_AS_ERRORS=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
