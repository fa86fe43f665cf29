#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one Windows executable under Wine in the
# throwaway prefix and on the private display that tests/support/test-env.sh prepared.
# Without that environment it prepares its own (slower, but lets a single test run by hand).
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${QUORVEL_TEST_ENV:-}" ]; then
  # shellcheck source=/dev/null
  . "$here/test-env.sh"
  quorvel_env_start >&2
  trap 'quorvel_env_stop' EXIT
fi
WINEDEBUG=${WINEDEBUG:--all} wine "$@"
