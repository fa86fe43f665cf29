#!/usr/bin/env bash
# The test environment of the Windows build: a private Xvfb display and a throwaway Wine
# prefix whose settings are fixed here, with one persistent wineserver for the whole run.
# Source it, then call quorvel_env_start; quorvel_env_stop ends both.

quorvel_env_start() {
  export QUORVEL_TEST_ENV=1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEPREFIX=${QUORVEL_WINEPREFIX:-$(mktemp -d /tmp/quorvel-wine.XXXXXX)}
  export WINEARCH=win64
  local d
  for d in $(seq 91 140); do
    if [ ! -e /tmp/.X11-unix/X$d ] && [ ! -e /tmp/.X$d-lock ]; then break; fi
  done
  Xvfb ":$d" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  QUORVEL_XVFB_PID=$!
  export DISPLAY=":$d"
  local i
  for i in $(seq 1 100); do
    if [ -e /tmp/.X11-unix/X$d ]; then break; fi
    sleep 0.1
  done
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w || true
  fi
  # Windows 7, undecorated X11 windows (Wine draws the frames), Western code page 1252.
  cat > "$WINEPREFIX/quorvel.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine]
"Version"="win7"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Nls\CodePage]
"ACP"="1252"
"OEMCP"="850"

[HKEY_CURRENT_USER\Control Panel\International]
"Locale"="00000407"
"sShortDate"="dd.MM.yyyy"
"sTimeFormat"="HH:mm:ss"
REG
  # A persistent server first: the Wine services that the next command starts then stay
  # up for the whole run, with their output going nowhere. (Started later by a test, they
  # would inherit CTest's output pipe and keep it open.)
  wineserver -p || true
  wine regedit "$WINEPREFIX/quorvel.reg" </dev/null >/dev/null 2>&1 || true
  echo "test environment: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

quorvel_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "${QUORVEL_XVFB_PID:-}" ] && kill "$QUORVEL_XVFB_PID" >/dev/null 2>&1 || true
  if [ -z "${QUORVEL_WINEPREFIX:-}" ] && [ -n "${WINEPREFIX:-}" ] && [ "${WINEPREFIX#/tmp/quorvel-wine.}" != "$WINEPREFIX" ]; then
    rm -rf "$WINEPREFIX"
  fi
}
