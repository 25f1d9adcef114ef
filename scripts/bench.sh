#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them; arguments go to both programs
# (for example --benchmark_filter=Pile or --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target bench_world_step bench_jobs
./build/bench_world_step "$@"
./build/bench_jobs "$@"
