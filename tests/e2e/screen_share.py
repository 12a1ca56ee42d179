#!/usr/bin/python3
# screen_share.py IMAGE X Y W H RRGGBB : the share (in per cent, one decimal) of the rectangle's
# pixels within 6 of that colour in each channel. For screenshots of a Wayland session (grim),
# where the X root shows nothing of the native surfaces.
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("RGB")
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
want = tuple(int(sys.argv[6][i:i + 2], 16) for i in (0, 2, 4))
pixels = image.crop((x0, y0, x0 + w, y0 + h)).getdata()
near = sum(1 for p in pixels if all(abs(p[i] - want[i]) <= 6 for i in range(3)))
print("%.1f" % (100.0 * near / max(len(pixels), 1)))
