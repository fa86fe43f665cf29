#!/usr/bin/env bash
# Installs what is missing, builds, and starts QuorvelAdmin (or, with "client", QuorvelClient)
# under Wine in the current directory, which becomes the program's start directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
exe=QuorvelAdmin.exe
[ "${1:-}" = "client" ] && exe=QuorvelClient.exe
# Only the program that is started (the tests and benchmarks are built by scripts/test.sh).
bash "$top/scripts/build.sh" --target "${exe%.exe}"
export WINEDEBUG=-all
# shellcheck source=/dev/null
. "$top/scripts/wine-fonts.sh"
if [ -z "${DISPLAY:-}" ]; then
  # No display: a private Xvfb display, with a Wine prefix of its own under build/ set up as
  # for the tests (Wine draws the window frames itself, as there is no window manager).
  # shellcheck source=/dev/null
  . "$top/tests/support/test-env.sh"
  export QUORVEL_WINEPREFIX="$top/build/wine-display"
  quorvel_env_start >/dev/null
  quorvel_wine_fonts "$WINEPREFIX"
  echo "No DISPLAY: ${exe%.exe} runs on the private Xvfb display $DISPLAY" \
       "(look at it with: DISPLAY=$DISPLAY import -window root shot.png; Ctrl+C ends it)"
  trap quorvel_env_stop EXIT
  wine "$top/build/bin/$exe"
else
  prefix=${WINEPREFIX:-$HOME/.wine}
  [ -d "$prefix/drive_c/windows/Fonts" ] || WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1 || true
  quorvel_wine_fonts "$prefix"
  exec wine "$top/build/bin/$exe"
fi
