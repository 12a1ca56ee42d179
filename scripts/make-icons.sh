#!/usr/bin/env bash
# Renders the program's icon (app/resources/icons/quillrest.svg) to the PNG
# sizes the tray and the window manager ask for. Run after editing the SVG;
# the PNGs (and the .ico made from them) are committed so that building needs no ImageMagick.
set -euo pipefail

dir="$(cd "$(dirname "$0")/.." && pwd)/app/resources/icons"
for size in 16 22 24 32 48 64; do
  # Render large, then scale down: thin strokes stay crisp at small sizes.
  convert -background none -density 384 "$dir/quillrest.svg" -resize "${size}x${size}" \
    -strip "PNG32:$dir/quillrest-$size.png"
done
# The Windows icon resource (app/ui/win32/icons.rc): one .ico with the sizes
# Windows picks from (small icon, large icon, and the larger shell views).
convert "$dir"/quillrest-{16,24,32,48,64}.png "$dir/../../ui/win32/quillrest.ico"
echo "icons written to $dir and app/ui/win32/quillrest.ico"
