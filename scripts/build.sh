#!/usr/bin/env bash
# Configures and builds the Windows executables into build/ (and, with --native, the
# native sanitizer/fuzz/benchmark build into build-native/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$top" -B "$top/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$top/build" -j"$jobs"
if [ "${1:-}" = "--native" ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build-native" -j"$jobs"
fi
