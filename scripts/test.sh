#!/usr/bin/env bash
# Builds everything and runs every test; then builds the tests again with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs them
# there, the game that the end-to-end tests start included.  Any report of
# either sanitizer aborts the process that made it, which fails its test (or
# the build, for the programs that draw the pictures, make the sounds and pack
# the word file).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" --timeout 300)

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1 $sanitize" \
  -DBUILD_BENCHMARKS=OFF >/dev/null
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/leak-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1"
cmake --build "$root/build-asan" -j"$(nproc)"
cd "$root/build-asan"
ctest --output-on-failure -j"$(nproc)" --timeout 300
