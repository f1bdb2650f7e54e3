#!/usr/bin/env bash
# Installs what is missing, builds the command-line host and runs the demo job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The same compiler as scripts/test.sh, which shares this build folder (docs/development.md).
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++
cmake --build build --target tarmex_cli
cmake --build build --target tarmex_rules && ./build/apps/tarmex/tarmex job data/demo/DemoProject.json --out build/demo-out
