#!/usr/bin/env bash
# Retakes the README's screenshots (docs/screenshots/*.png) from the built programs: the
# admin's compose form, its settings form and the client's message window, each cropped to
# the window. Builds nothing: run `bash scripts/build.sh` first.
#
# It runs on a private Xvfb display in a throwaway Wine prefix (tests/support/test-env.sh),
# with a start directory for each program, a shared folder on drive N: and the ini files the
# programs read; build/bin/quorvel_screenshots.exe (tools/screenshots.cpp) starts the
# programs, types and sends a message through their windows and saves the pictures. Every
# wait is bounded, and the display, the prefix and every program end with the script.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=${QUORVEL_BUILD_DIR:-$top/build}/bin
out=$top/docs/screenshots

for exe in QuorvelAdmin.exe QuorvelClient.exe quorvel_screenshots.exe; do
  if [ ! -f "$bin/$exe" ]; then
    echo "screenshots: $bin/$exe is missing; build first: bash scripts/build.sh" >&2
    exit 1
  fi
done

# A Unix path as the Windows side sees it (Wine maps / to Z:).
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# shellcheck source=/dev/null
. "$top/tests/support/test-env.sh"
unset QUORVEL_WINEPREFIX  # always a throwaway prefix
work=$(mktemp -d /tmp/quorvel-shots.XXXXXX)
finish() {
  quorvel_env_stop
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM
quorvel_env_start >/dev/null
# shellcheck source=/dev/null
. "$top/scripts/wine-fonts.sh"
quorvel_wine_fonts "$WINEPREFIX"

# What the pictures show does not depend on the machine: fixed user and computer names, and
# a caret that does not blink (so the same screen gives the same picture).
timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /d -1 /f >/dev/null 2>&1 || true
for key in ComputerName ActiveComputerName; do
  timeout 60 wine reg add "HKLM\\System\\CurrentControlSet\\Control\\ComputerName\\$key" \
    /v ComputerName /d PC-EMPFANG /f >/dev/null 2>&1 || true
done
export USER=verwaltung USERNAME=verwaltung LOGNAME=verwaltung

# The start directories on C:, the shared folder on a network-style drive N:.
admin_dir=$WINEPREFIX/drive_c/Quorvel/Admin
client_dir=$WINEPREFIX/drive_c/Quorvel/Client
mkdir -p "$admin_dir" "$client_dir" "$work/net/Nachrichten" "$work/out"
ln -sfn "$work/net" "$WINEPREFIX/dosdevices/n:"
printf '[SET]\r\nPATH=N:\\Nachrichten\r\nTIME=10\r\nLOG=0\r\nCCLOSE=1\r\nCSOUND=0\r\n' >"$admin_dir/ADMIN.INI"
printf '[SET]\r\nPATH=N:\\Nachrichten\r\nCCLOSE=1\r\nCSOUND=0\r\n' >"$client_dir/CLIENT.INI"

if ! timeout -k 10 180 wine "$bin/quorvel_screenshots.exe" \
  "$(winpath "$bin/QuorvelAdmin.exe")" 'C:\Quorvel\Admin' \
  "$(winpath "$bin/QuorvelClient.exe")" 'C:\Quorvel\Client' \
  "$(winpath "$work/out")" </dev/null; then
  echo "screenshots: failed (or took longer than 3 minutes); docs/screenshots is unchanged" >&2
  exit 1
fi

mkdir -p "$out"
for shot in compose settings message; do
  cp "$work/out/$shot.png" "$out/$shot.png"
done
echo "screenshots: docs/screenshots/{compose,settings,message}.png"
