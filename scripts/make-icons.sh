#!/usr/bin/env bash
# Renders the program's icon (app/resources/icons/quillrest.svg) to the PNG
# sizes the tray and the window manager ask for. Run after editing the SVG;
# the PNGs are committed so that building needs no ImageMagick.
set -euo pipefail

dir="$(cd "$(dirname "$0")/.." && pwd)/app/resources/icons"
for size in 16 22 24 32 48 64; do
  # Render large, then scale down: thin strokes stay crisp at small sizes.
  convert -background none -density 384 "$dir/quillrest.svg" -resize "${size}x${size}" \
    -strip "PNG32:$dir/quillrest-$size.png"
done
echo "icons written to $dir"
