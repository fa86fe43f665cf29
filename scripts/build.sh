#!/usr/bin/env bash
# Configures and builds the Windows executables into build/; with --native also the native
# sanitizer/fuzz/benchmark build into build-native/; with --i686 also the two programs and
# their libraries as 32-bit Windows code into build-i686/ (compiled and linked only: this
# machine cannot run 32-bit code, so that build has no tests). With --target NAME (may be
# repeated) only those targets of build/ are built, for example --target QuorvelAdmin.
# The programs in build/bin/ are stripped; their debug information is in build/debug/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
native=0
i686=0
only=()
while [ $# -gt 0 ]; do
  case "$1" in
    --native) native=1 ;;
    --i686) i686=1 ;;
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a target name" >&2; exit 2; }
      only+=("$2"); shift ;;
    *) echo "build.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
cmake -S "$top" -B "$top/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-toolchain.cmake" \
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
if [ ${#only[@]} -gt 0 ]; then
  cmake --build "$top/build" -j"$jobs" --target "${only[@]}"
else
  cmake --build "$top/build" -j"$jobs"
fi
if [ $native = 1 ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$top/build-native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$top/build-native" -j"$jobs"
fi
if [ $i686 = 1 ]; then
  cmake -S "$top" -B "$top/build-i686" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-i686-toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null
  # The programs and the libraries they are built from; no test executables.
  targets=(QuorvelAdmin QuorvelClient)
  known=$(cmake --build "$top/build-i686" --target help)
  for lib in quorvel_skin quorvel_decor; do
    if grep -qx "\.\.\. $lib" <<<"$known"; then targets+=("$lib"); fi
  done
  cmake --build "$top/build-i686" -j"$jobs" --target "${targets[@]}"
fi
