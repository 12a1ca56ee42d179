#!/usr/bin/python3
"""gnome_shot.py FILE [share R G B] - a screenshot of the whole GNOME Shell screen through
org.gnome.Shell.Screenshot, native Wayland windows included. The shell serves it only to callers that
own one of its allowed bus names, so this one takes 'org.gnome.Screenshot' first (the test's private
bus). With `share R G B`: prints the per cent of the screen in that colour (each channel within 6)."""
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
if len(sys.argv) >= 6 and sys.argv[2] == "share":
    want = tuple(int(v) for v in sys.argv[3:6])
    pixels = list(Image.open(sys.argv[1]).convert("RGB").getdata())
    hits = sum(1 for p in pixels if all(abs(a - b) <= 6 for a, b in zip(p, want)))
    print("%.1f" % (100.0 * hits / len(pixels)))
