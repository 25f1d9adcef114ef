#!/usr/bin/env bash
# Installs what is missing, builds the library and runs the demo host.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-dependencies.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target quilex_demo
./build/quilex_demo ./build/libquilex_native_without_avx.so
