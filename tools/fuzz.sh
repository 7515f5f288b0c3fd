#!/usr/bin/env bash
# Runs every fuzzer for longer (default 10 minutes each). New inputs land in
# build-fuzz/tests/fuzz/corpus_<name>; copy the ones that found something
# into tests/fuzz/corpus/<name>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DNAVORETH_FUZZ=ON -DNAVORETH_FUZZ_SECONDS=${FUZZ_SECONDS:-600} >/dev/null
cmake --build "$root/build-fuzz" --parallel "$(nproc)"
cd "$root/build-fuzz" && ctest -L fuzz --output-on-failure --timeout 0 --parallel "$(nproc)"
