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
  for d in $(seq 60 90); do [ -e /tmp/.X11-unix/X$d ] || break; done
  echo "No DISPLAY: starting a private Xvfb display :$d (look at it with: DISPLAY=:$d import -window root shot.png)"
  Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=":$d"
  sleep 1
fi
exec wine "$top/build/bin/$exe"
