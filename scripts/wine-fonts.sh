#!/usr/bin/env bash
# Wine's own fonts for a Wine prefix. Wine ships the Windows system fonts the programs' forms
# are laid out for ("MS Sans Serif" at height -11, Tahoma for "MS Shell Dlg") in its data
# folder, but Debian's Wine 8 does not load them from there: every face then falls back to
# fontconfig's DejaVu Sans, about a fifth wider (the settings form's "Aktualisierung in
# Sekunden:" becomes 157 pixels instead of 132 and runs under the combo box). Copied into the
# prefix's Fonts folder they are loaded as on Windows.
# Source it, then: quorvel_wine_fonts "<prefix>" (after the prefix exists).

quorvel_wine_fonts() {
  local prefix=$1 src dst f
  dst="$prefix/drive_c/windows/Fonts"
  [ -d "$dst" ] || return 0
  for src in /usr/share/wine/fonts /usr/share/fonts/wine /usr/lib/wine/fonts; do
    [ -d "$src" ] || continue
    for f in "$src"/*.ttf "$src"/*.fon; do
      [ -f "$f" ] || continue
      [ -e "$dst/$(basename "$f")" ] || cp "$f" "$dst/"
    done
  done
}
