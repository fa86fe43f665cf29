#!/usr/bin/env bash
# Installs everything the build and the tests need on a Debian 12 machine (run as root),
# and builds the static libjpeg-turbo for mingw (x86-64 and i686) into a cache folder
# outside the tree.
# Safe to run again: it only does what is missing.
set -euo pipefail

PKGS=(cmake make g++ clang libclang-rt-14-dev
      g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools libz-mingw-w64-dev
      wine wine64 fonts-wine xvfb xauth nasm dpkg-dev imagemagick
      googletest libgtest-dev libbenchmark-dev zlib1g-dev
      libpng-dev libspng-dev libstb-dev libjpeg62-turbo-dev pkg-config python3)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

need_src=0
JPEG_CACHE=${QUORVEL_DEPS:-/var/cache/quorvel-deps}
# One static libjpeg per Windows target: the folder name and the toolchain file.
JPEG_TARGETS=("libjpeg-mingw:mingw-toolchain.cmake" "libjpeg-mingw-i686:mingw-i686-toolchain.cmake")
for t in "${JPEG_TARGETS[@]}"; do
  [ -f "$JPEG_CACHE/${t%%:*}/lib/libjpeg.a" ] || need_src=1
done

if [ ${#missing[@]} -gt 0 ] || [ $need_src = 1 ]; then
  # deb-src entries for the same suites, so the jpeg source package can be fetched
  if [ ! -f /etc/apt/sources.list.d/quorvel-src.sources ]; then
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      > /etc/apt/sources.list.d/quorvel-src.sources
  fi
  apt-get update -qq || true
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ $need_src = 1 ]; then
  here=$(cd "$(dirname "$0")/.." && pwd)
  work=$(mktemp -d)
  ( cd "$work" && apt-get source --download-only -qq libjpeg-turbo >/dev/null 2>&1 \
      && dpkg-source -x --no-check libjpeg-turbo_*.dsc src >/dev/null ) \
    || { echo "setup: could not fetch or unpack Debian's libjpeg-turbo source package" >&2; exit 1; }
  for t in "${JPEG_TARGETS[@]}"; do
    dir=${t%%:*}
    toolchain=${t#*:}
    [ -f "$JPEG_CACHE/$dir/lib/libjpeg.a" ] && continue
    echo "setup: building libjpeg-turbo for mingw into $JPEG_CACHE/$dir"
    cmake -S "$work/src" -B "$work/build-$dir" -DCMAKE_TOOLCHAIN_FILE="$here/cmake/$toolchain" \
          -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_INSTALL_PREFIX="$JPEG_CACHE/$dir" >/dev/null
    cmake --build "$work/build-$dir" -j"$(nproc)" >/dev/null
    cmake --install "$work/build-$dir" >/dev/null
  done
  rm -rf "$work"
fi
echo "setup: ready"
