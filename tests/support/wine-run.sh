#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one Windows executable under Wine on a
# desktop that tests/support/test-env.sh prepared. Under CTest with the resource file, the
# desktop is the one CTest gave the test (CTEST_RESOURCE_GROUP_0_DESKTOPS); otherwise the
# current one. Without any prepared environment it makes its own (slower, but lets a single
# test run by hand).
#
# Now and then a Wine process dies at start before printing anything (seen about once in a
# few thousand starts). Such a start is tried again, up to twice; a process that printed
# anything and failed has failed for real.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${QUORVEL_TEST_ENV:-}" ] || [ -z "${QUORVEL_ENV_ROOT:-}" ]; then
  # shellcheck source=/dev/null
  . "$here/test-env.sh"
  quorvel_env_start >&2
  own_env=1
fi
if [ -n "${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}" ]; then
  id=${CTEST_RESOURCE_GROUP_0_DESKTOPS#id:}
  id=${id%%,*}
  env_file="$QUORVEL_ENV_ROOT/slot-$id.env"
  if [ ! -f "$env_file" ]; then
    echo "wine-run: no desktop $id under $QUORVEL_ENV_ROOT" >&2
    exit 1
  fi
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$env_file")
  WINEPREFIX=$(sed -n 's/^WINEPREFIX=//p' "$env_file")
  export DISPLAY WINEPREFIX
fi
export WINEDEBUG=${WINEDEBUG:--all}

out=$(mktemp "${TMPDIR:-/tmp}/quorvel-run.XXXXXX")
trap 'rm -f "$out"; [ -n "${own_env:-}" ] && quorvel_env_stop' EXIT
rc=0
for attempt in 1 2 3; do
  wine "$@" | tee "$out"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 0 ] || [ -s "$out" ]; then break; fi
  echo "wine-run: $1 ended with $rc before printing anything (start $attempt of 3)" >&2
done
# The cases this run passed and failed, for the closing count of the whole run
# (a run that ended without gtest's summary counts as one failed case).
if [ -n "${QUORVEL_ENV_ROOT:-}" ] && [ -d "$QUORVEL_ENV_ROOT" ] && grep -q '^\[==========\]' "$out"; then
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$out" | tail -n 1)
  failed=$(sed -n 's/^\[  FAILED  \] \([0-9]*\) test.*/\1/p' "$out" | tail -n 1)
  [ -n "$passed$failed" ] || failed=1
  printf '%s %s %s\n' "${passed:-0}" "${failed:-0}" "$(basename "$1")" >> "$QUORVEL_ENV_ROOT/cases.txt"
fi
exit "$rc"
