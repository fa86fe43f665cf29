#!/usr/bin/env bash
# Installs what is missing, builds both configurations and runs every test:
# the Windows tests under Wine on private Xvfb desktops, the native tests under the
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
# One desktop per test running at a time. A test waits on timers and on Wine's server as
# much as it computes, so a few more desktops than processors keep the processors busy.
desktops=${QUORVEL_DESKTOPS:-$(( $(nproc) + 2 ))}
quorvel_env_start "$desktops"
trap quorvel_env_stop EXIT
( cd "$top/build" && ctest --output-on-failure -j"$desktops" --resource-spec-file "$QUORVEL_RESOURCE_SPEC" ) \
  || status=1
bash "$top/tests/support/case-summary.sh" "$QUORVEL_ENV_ROOT/cases.txt" || status=1
exit $status
