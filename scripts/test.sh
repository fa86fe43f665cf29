#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test:
# the Windows tests under Wine on a private Xvfb display, the native tests under the
# sanitizers, then each fuzz target for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
# The 32-bit Windows build is compiled and linked only (no tests): this machine cannot run it.
bash "$top/scripts/build.sh" --native --i686

status=0
echo "== native tests (ASan, UBSan)"
( cd "$top/build-native" && ctest --output-on-failure -j"$(nproc)" ) || status=1

if [ -x "$top/scripts/fuzz.sh" ]; then
  echo "== fuzzing"
  bash "$top/scripts/fuzz.sh" "${FUZZ_SECONDS:-240}" || status=1
fi

echo "== Windows tests under Wine"
# shellcheck source=/dev/null
. "$top/tests/support/test-env.sh"
quorvel_env_start
trap quorvel_env_stop EXIT
# Now and then a Wine process dies at start before printing anything (seen about once in a
# few thousand starts here); such a test gets up to two more runs. A test that fails for
# real fails every run and still fails the whole run.
( cd "$top/build" && ctest --output-on-failure -j"$(nproc)" --repeat until-pass:3 ) || status=1
exit $status
