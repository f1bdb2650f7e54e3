#!/usr/bin/env bash
# The sanitizer run: a Debug build with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
# in its own folder, build-sanitize, and the tests run in it. Any finding fails the test that caused it.
# Not part of CI: building everything under the sanitizers takes long.
#
#   bash scripts/sanitize.sh                         # every test suite
#   bash scripts/sanitize.sh test_backup test_dbi    # only these test executables (faster)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-sanitize
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARMEX_SANITIZE=ON -DTARMEX_BUILD_BENCH=OFF "${LAUNCHER[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TARMEX_DATA_DIR="$PWD/data"

if [ "$#" -eq 0 ]; then
  cmake --build "$BUILD" -j "$(nproc)"
  ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
  exit 0
fi

cmake --build "$BUILD" -j "$(nproc)" --target "$@"
status=0
for target in "$@"; do
  executable=$(find "$BUILD/tests" -type f -name "$target" -perm -u+x | head -n 1)
  if [ -z "$executable" ]; then
    echo "sanitize.sh: no test executable $target" >&2
    status=1
    continue
  fi
  echo "== $target"
  "$executable" || status=1
done
exit "$status"
