#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal suite, the same suite built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of
# each fuzzer. Set QUICK=1 to run only the normal suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/tools/setup.sh"

suite() {  # name, build dir, ctest args, cmake args...
    local name=$1 dir=$2 ctest_args=$3
    shift 3
    echo "== $name"
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
    (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600 $ctest_args)
}

suite "tests" "${BUILD_DIR:-$root/build}" "-LE fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo
[ "${QUICK:-0}" = 1 ] && exit 0

# Full stacks on allocation: GLib has no frame pointers, and the leak
# suppressions match frames below it.
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0:halt_on_error=1:detect_odr_violation=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tools/sanitizers/lsan.supp:print_suppressions=0"
suite "tests under sanitizers" "$root/build-sanitize" "-LE fuzz" -DCMAKE_BUILD_TYPE=Debug -DNAVORETH_SANITIZE=ON
suite "fuzzers" "$root/build-fuzz" "-L fuzz" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DNAVORETH_FUZZ=ON -DNAVORETH_FUZZ_SECONDS=${FUZZ_SECONDS:-20}
