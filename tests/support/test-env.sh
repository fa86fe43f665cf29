#!/usr/bin/env bash
# The test environment of the Windows build: private desktops, each an Xvfb display with a
# throwaway Wine prefix of its own (its own wineserver, registry and c:\Skins), with fixed
# settings. Tests on different desktops run side by side without seeing each other's windows,
# mouse or files.
#
# Source it, then call `quorvel_env_start [N]` (N desktops, default 1); quorvel_env_stop ends
# them all. Desktop 0 is also the current one (DISPLAY, WINEPREFIX), so `wine prog.exe` just
# works. For CTest, QUORVEL_RESOURCE_SPEC names a resource file with one "desktops" slot per
# desktop; wine-run.sh moves each test onto the desktop CTest gave it.

quorvel_env_start() {
  local count=${1:-1}
  export QUORVEL_TEST_ENV=1
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export WINEARCH=win64
  QUORVEL_ENV_ROOT=$(mktemp -d /tmp/quorvel-env.XXXXXX)
  export QUORVEL_ENV_ROOT
  QUORVEL_XVFB_PIDS=()

  local template=${QUORVEL_WINEPREFIX:-$QUORVEL_ENV_ROOT/template}
  local k
  for k in $(seq 0 $((count - 1))); do
    _quorvel_start_display "$k" || return 1
  done

  # One prefix made and set up once; every desktop gets a copy of it.
  DISPLAY=$(_quorvel_slot_value 0 DISPLAY)
  export DISPLAY
  if [ ! -f "$template/system.reg" ]; then
    WINEPREFIX=$template wineboot -i >/dev/null 2>&1 || true
  fi
  # Windows 7, undecorated X11 windows (Wine draws the frames), Western code page 1252.
  cat > "$QUORVEL_ENV_ROOT/quorvel.reg" <<'REG'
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
  WINEPREFIX=$template wine regedit "$QUORVEL_ENV_ROOT/quorvel.reg" </dev/null >/dev/null 2>&1 || true
  # The registry reaches the disk when the prefix's server ends.
  WINEPREFIX=$template wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$template wineserver -w >/dev/null 2>&1 || true

  local pids=()
  for k in $(seq 0 $((count - 1))); do
    _quorvel_start_prefix "$k" "$template" &
    pids+=($!)
  done
  local p
  for p in "${pids[@]}"; do wait "$p" || true; done

  WINEPREFIX=$(_quorvel_slot_value 0 WINEPREFIX)
  export WINEPREFIX
  QUORVEL_RESOURCE_SPEC=$QUORVEL_ENV_ROOT/resources.json
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktops": ['
    for k in $(seq 0 $((count - 1))); do
      [ "$k" -gt 0 ] && printf ', '
      printf '{"id": "%d", "slots": 1}' "$k"
    done
    printf ']}]}\n'
  } > "$QUORVEL_RESOURCE_SPEC"
  export QUORVEL_RESOURCE_SPEC
  echo "test environment: $count desktop(s) under $QUORVEL_ENV_ROOT, the first DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

# An Xvfb display that picks a free number itself (no race with other runs on the machine).
_quorvel_start_display() {
  local k=$1 numfile="$QUORVEL_ENV_ROOT/display-$1"
  : > "$numfile"
  Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$numfile" >/dev/null 2>&1 &
  QUORVEL_XVFB_PIDS+=($!)
  local i
  for i in $(seq 1 200); do
    [ -s "$numfile" ] && break
    sleep 0.05
  done
  [ -s "$numfile" ] || { echo "test environment: Xvfb did not start" >&2; return 1; }
  printf 'DISPLAY=:%s\n' "$(tr -dc 0-9 < "$numfile")" > "$QUORVEL_ENV_ROOT/slot-$k.env"
}

# Desktop k's prefix: a copy of the template with a persistent server of its own. The Wine
# services the first command starts then stay up for the whole run, their output going
# nowhere (started later by a test, they would inherit CTest's output pipe and keep it open).
_quorvel_start_prefix() {
  local k=$1 template=$2 prefix="$QUORVEL_ENV_ROOT/prefix-$1"
  cp -a "$template" "$prefix"
  printf 'WINEPREFIX=%s\n' "$prefix" >> "$QUORVEL_ENV_ROOT/slot-$k.env"
  (
    export WINEPREFIX=$prefix
    DISPLAY=$(_quorvel_slot_value "$k" DISPLAY)
    export DISPLAY
    wineserver -p >/dev/null 2>&1 || true
    wine regedit "$QUORVEL_ENV_ROOT/quorvel.reg" </dev/null >/dev/null 2>&1 || true
  )
}

_quorvel_slot_value() {
  sed -n "s/^$2=//p" "$QUORVEL_ENV_ROOT/slot-$1.env"
}

quorvel_env_stop() {
  [ -n "${QUORVEL_ENV_ROOT:-}" ] && [ -d "$QUORVEL_ENV_ROOT" ] || return 0
  local f p
  for f in "$QUORVEL_ENV_ROOT"/slot-*.env; do
    [ -f "$f" ] || continue
    p=$(sed -n 's/^WINEPREFIX=//p' "$f")
    [ -n "$p" ] && WINEPREFIX=$p wineserver -k >/dev/null 2>&1 || true
  done
  for p in "${QUORVEL_XVFB_PIDS[@]}"; do kill "$p" >/dev/null 2>&1 || true; done
  case "$QUORVEL_ENV_ROOT" in
    /tmp/quorvel-env.*) rm -rf "$QUORVEL_ENV_ROOT" ;;
  esac
  unset QUORVEL_ENV_ROOT
}
