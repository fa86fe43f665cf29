#!/usr/bin/env bash
# Installs what is missing, builds, and starts QuorvelAdmin (or, with "client", QuorvelClient)
# under Wine in the current directory, which becomes the program's start directory.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
bash "$top/scripts/build.sh"
exe=QuorvelAdmin.exe
[ "${1:-}" = "client" ] && exe=QuorvelClient.exe
export WINEDEBUG=-all
if [ -z "${DISPLAY:-}" ]; then
  # No display: a private Xvfb display, with a Wine prefix of its own under build/ set up as
  # for the tests (Wine draws the window frames itself, as there is no window manager).
  # shellcheck source=/dev/null
  . "$top/tests/support/test-env.sh"
  export QUORVEL_WINEPREFIX="$top/build/wine-display"
  quorvel_env_start >/dev/null
  echo "No DISPLAY: ${exe%.exe} runs on the private Xvfb display $DISPLAY" \
       "(look at it with: DISPLAY=$DISPLAY import -window root shot.png; Ctrl+C ends it)"
  trap quorvel_env_stop EXIT
  wine "$top/build/bin/$exe"
else
  exec wine "$top/build/bin/$exe"
fi
