#!/usr/bin/python3
"""gnome_shot.py FILE [share R G B | find R G B X Y W H] - a screenshot of the whole GNOME Shell
screen through org.gnome.Shell.Screenshot, native Wayland windows included. The shell serves it only
to callers that own one of its allowed bus names, so this one takes 'org.gnome.Screenshot' first (the
test's private bus). Then, for a colour (each channel within 6; within 12 for find):
  share   prints the per cent of the screen in that colour
  find    prints "X Y W H", the bounding box of that colour within the rectangle; exits 1 when
          fewer than 20 pixels have it"""
import sys

from gi.repository import Gio, GLib
from PIL import Image

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
              GLib.Variant("(su)", ("org.gnome.Screenshot", 4)), None, 0, -1, None)
ok, _ = bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot", "org.gnome.Shell.Screenshot",
                      "Screenshot", GLib.Variant("(bbs)", (False, False, sys.argv[1])), GLib.VariantType("(bs)"),
                      0, 10000, None).unpack()
if not ok:
    sys.exit("gnome_shot: the shell took no screenshot")
if len(sys.argv) < 6:
    sys.exit(0)
want = tuple(int(v) for v in sys.argv[3:6])
image = Image.open(sys.argv[1]).convert("RGB")
if sys.argv[2] == "share":
    pixels = list(image.getdata())
    hits = sum(1 for p in pixels if all(abs(a - b) <= 6 for a, b in zip(p, want)))
    print("%.1f" % (100.0 * hits / len(pixels)))
elif sys.argv[2] == "find":
    x0, y0, w, h = (int(v) for v in sys.argv[6:10])
    px = image.load()
    hits = [(x, y) for y in range(y0, min(y0 + h, image.height)) for x in range(x0, min(x0 + w, image.width))
            if all(abs(a - b) <= 12 for a, b in zip(px[x, y], want))]
    if len(hits) < 20:
        sys.exit(1)
    xs, ys = [p[0] for p in hits], [p[1] for p in hits]
    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
