#!/usr/bin/env bash
# Draws the program icon (a rectangle with its reference point on the dialog's
# green) and writes app/k418.ico with 16, 24, 32, 48 and 256 pixel images.
# Needs ImageMagick. The generated icon is committed; run this after a change.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert -size 256x256 xc:none \
  -fill 'rgb(192,220,192)' -stroke 'rgb(60,110,60)' -strokewidth 8 \
  -draw 'roundrectangle 8,8 247,247 36,36' \
  -fill white -stroke black -strokewidth 18 -draw 'rectangle 40,72 216,184' \
  -fill 'rgb(210,30,30)' -stroke none -draw 'circle 40,184 40,212' \
  "$tmp/k418-256.png"
for s in 16 24 32 48; do convert "$tmp/k418-256.png" -resize ${s}x${s} "$tmp/k418-$s.png"; done
convert "$tmp/k418-16.png" "$tmp/k418-24.png" "$tmp/k418-32.png" "$tmp/k418-48.png" \
  "$tmp/k418-256.png" k418.ico
