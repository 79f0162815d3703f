#!/usr/bin/env bash
# Turns Debian's CMU Serif faces (fonts-cmu, SIL Open Font License) into the
# four woff2 files the note stylesheet names, with the licence beside them.
# The interface build copies frontend/public into the embedded assets.
# Quick when the files are already there.
set -euo pipefail
cd "$(dirname "$0")/.."

src=/usr/share/fonts/truetype/cmu
out=frontend/public/fonts
mkdir -p "$out"

convert() { # <debian face> <our name>
  local target="$out/$2.woff2"
  [ -s "$target" ] && [ "$target" -nt "$src/$1.ttf" ] && return 0
  local work
  work=$(mktemp -d)
  cp "$src/$1.ttf" "$work/$2.ttf"
  woff2_compress "$work/$2.ttf" >/dev/null 2>&1
  mv "$work/$2.woff2" "$target"
  rm -rf "$work"
}

convert cmunrm cmu-serif-500-roman
convert cmunti cmu-serif-500-italic
convert cmunbx cmu-serif-700-roman
convert cmunbi cmu-serif-700-italic

zcat /usr/share/doc/fonts-cmu/OFL.txt.gz > "$out/CMU-Serif-OFL.txt"
cp /usr/share/doc/fonts-cmu/copyright "$out/CMU-Serif-copyright.txt"
