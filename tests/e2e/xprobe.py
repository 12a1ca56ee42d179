#!/usr/bin/python3
# xprobe.py COMMAND ... : what the X server knows that no command-line tool prints.
#
#   saver              state of the MIT-SCREEN-SAVER extension: "on" (display blanked), "off",
#                      "cycle" or "disabled" (XScreenSaverQueryInfo); exit 2 without the extension
#   stack              the root window's children, bottom to top (XQueryTree order), one per
#                      line: id, map state (viewable/unviewable/unmapped), override/managed, x y w h
#   rest-latency [home|company]  waits for the reminder window (an override-redirect window that maps in the
#                      bottom-right corner), then for the lock screen 15 s later; prints when the
#                      lock screen mapped and when its countdown was drawn, in ms after the rest
#                      was due (the reminder's map + 15 s: both come from the same one-second tick)
#   hotkey-latency N   during a home-mode rest: N times Ctrl+Alt+U through XTest, then the time
#                      until the question window is mapped and drawn at the centre of the primary
#                      monitor, then Escape and the time until it has gone again; prints each
#   key KEYSYM...      presses and releases the keys in order (a chord: all down, then all up)
#   colours X Y W H    counts of the rectangle's pixels on screen (what import -window root shows):
#                      "total N red N black N light N dark N other N" and the red pixels' box
#                      "redbox X0 Y0 X1 Y1" (one past the edge; "redbox none" without red);
#                      light = a pale grey or white, dark = a dark grey (#333333 of the tray panel)
#   icon X Y W H       where in the rectangle the program's icon is drawn, found by its blue
#                      (31,95,139): "X Y W H" of the largest patch of it; exit 1 when there is none
#                      (a tray host that draws the icon itself has no window of the program there)
#
# Uses libX11, libXss and libXtst through ctypes, so that it needs nothing built.
import array
import ctypes
import os
import select
import sys
import time

X = ctypes.CDLL("libX11.so.6")
Window = ctypes.c_ulong


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int), ("depth", ctypes.c_int),
                ("visual", ctypes.c_void_p), ("root", Window), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XScreenSaverInfo(ctypes.Structure):
    _fields_ = [("window", Window), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("eventMask", ctypes.c_ulong)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class XAnyEvent(ctypes.Structure):  # the leading fields of the structure events share
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", Window), ("window", Window)]


class XMapEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("override_redirect", ctypes.c_int)]


class XConfigureEvent(ctypes.Structure):
    _fields_ = XAnyEvent._fields_ + [("x", ctypes.c_int), ("y", ctypes.c_int),
                                     ("width", ctypes.c_int), ("height", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("any", XAnyEvent), ("map", XMapEvent), ("configure", XConfigureEvent),
                ("pad", ctypes.c_long * 24)]


X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = Window
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XQueryTree.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(Window), ctypes.POINTER(Window),
                         ctypes.POINTER(ctypes.POINTER(Window)), ctypes.POINTER(ctypes.c_uint)]
X.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
X.XGetImage.restype = ctypes.POINTER(XImage)
X.XGetImage.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
X.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
X.XFree.argtypes = [ctypes.c_void_p]
X.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
X.XConnectionNumber.argtypes = [ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XStringToKeysym.restype = ctypes.c_ulong
X.XStringToKeysym.argtypes = [ctypes.c_char_p]
X.XKeysymToKeycode.restype = ctypes.c_ubyte
X.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
X.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
X.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]

# A window that is gone by the time we ask about it is no reason to die.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
X.XSetErrorHandler(ERROR_HANDLER)

MAP_NOTIFY, UNMAP_NOTIFY, CONFIGURE_NOTIFY = 19, 18, 22
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


def now_ms():
    return time.monotonic_ns() / 1e6


def open_display():
    display = X.XOpenDisplay(None)
    if not display:
        sys.exit("xprobe: cannot open display %s" % os.environ.get("DISPLAY", "(unset)"))
    return display


def children(display, root):
    root_ret, parent_ret = Window(), Window()
    kids = ctypes.POINTER(Window)()
    count = ctypes.c_uint()
    if not X.XQueryTree(display, root, ctypes.byref(root_ret), ctypes.byref(parent_ret),
                        ctypes.byref(kids), ctypes.byref(count)):
        return []
    out = [kids[i] for i in range(count.value)]
    if kids:
        X.XFree(kids)
    return out


def attributes(display, window):
    attrs = XWindowAttributes()
    if not X.XGetWindowAttributes(display, window, ctypes.byref(attrs)):
        return None
    return attrs


def pixels(display, root, x, y, w, h):
    """The rectangle's pixels as rows of 0xRRGGBB values; 24-bit TrueColor in 32-bit units (Xvfb)."""
    image = X.XGetImage(display, root, x, y, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    img = image.contents
    if img.bits_per_pixel != 32:
        X.XDestroyImage(image)
        sys.exit("xprobe: %d bits per pixel; only 32 is read" % img.bits_per_pixel)
    stride = img.bytes_per_line
    raw = ctypes.string_at(img.data, stride * img.height)
    X.XDestroyImage(image)
    values = array.array("I", raw)
    if sys.byteorder != "little":
        values.byteswap()
    per_row = stride // 4
    return [values[row * per_row:row * per_row + w] for row in range(h)]


def screen_pixels(x, y, w, h):
    """pixels() of the rectangle of the screen; None (and said why) where it is off the screen."""
    display = open_display()
    rows = pixels(display, X.XDefaultRootWindow(display), x, y, w, h)
    if rows is None:
        print("xprobe: the rectangle is not on the screen", file=sys.stderr)
    return rows


def rgb(v):
    return (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF


def is_red(v):
    r, g, b = rgb(v)
    return r > 180 and g < 80 and b < 80


def is_black(v):
    return max(rgb(v)) < 24


def cmd_saver():
    display = open_display()
    try:
        xss = ctypes.CDLL("libXss.so.1")
    except OSError as error:
        sys.exit("xprobe: no libXss: %s" % error)
    xss.XScreenSaverQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int)]
    xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XScreenSaverInfo)]
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not xss.XScreenSaverQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        print("xprobe: the server has no MIT-SCREEN-SAVER extension", file=sys.stderr)
        return 2
    info = XScreenSaverInfo()
    if not xss.XScreenSaverQueryInfo(display, X.XDefaultRootWindow(display), ctypes.byref(info)):
        return 1
    print({0: "off", 1: "on", 2: "cycle", 3: "disabled"}.get(info.state, str(info.state)))
    return 0


def cmd_stack():
    display = open_display()
    for window in children(display, X.XDefaultRootWindow(display)):
        attrs = attributes(display, window)
        if attrs is None:
            continue
        print("0x%x %s %s %d %d %d %d" % (
            window, {0: "unmapped", 1: "unviewable", 2: "viewable"}.get(attrs.map_state, "?"),
            "override" if attrs.override_redirect else "managed",
            attrs.x, attrs.y, attrs.width, attrs.height))
    return 0


def wait_event(display, want, deadline_ms):
    """The next event that want(event) accepts, with the time it was read; None at the deadline."""
    event = XEvent()
    fd = X.XConnectionNumber(display)
    while True:
        while X.XPending(display):
            X.XNextEvent(display, ctypes.byref(event))
            if want(event):
                return event, now_ms()
        left = deadline_ms - now_ms()
        if left <= 0:
            return None, now_ms()
        select.select([fd], [], [], left / 1000.0)


def cmd_rest_latency(company):
    display = open_display()
    root = X.XDefaultRootWindow(display)
    width, height = X.XDisplayWidth(display, 0), X.XDisplayHeight(display, 0)
    X.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    X.XSync(display, 0)

    def reminder(event):
        if event.any.type != MAP_NOTIFY or not event.map.override_redirect:
            return False
        attrs = attributes(display, event.map.window)
        return attrs is not None and attrs.x + attrs.width == width and attrs.y + attrs.height == height \
            and attrs.width < width // 4

    event, reminder_ms = wait_event(display, reminder, now_ms() + 120000)
    if event is None:
        print("xprobe: no reminder window mapped within 120 s", file=sys.stderr)
        return 1
    due_ms = reminder_ms + 15000

    def lock_screen(event):
        if event.any.type != MAP_NOTIFY or not event.map.override_redirect:
            return False
        attrs = attributes(display, event.map.window)
        return attrs is not None and attrs.width >= width and attrs.height >= height

    event, mapped_ms = wait_event(display, lock_screen, due_ms + 5000)
    if event is None:
        print("xprobe: no lock screen mapped within 5 s of the due time", file=sys.stderr)
        return 1
    # Drawn, at home: black in the top corners and red countdown pixels in the band across the
    # middle; in the company: red countdown pixels in the bottom-right corner, left of where the
    # reminder was.
    if company:
        band_x, band_y, band_w, band_h = width - 300, height - 80, 200, 80
    else:
        band_w, band_h = min(width, 800), 80
        band_x, band_y = (width - band_w) // 2, (height - band_h) // 2
    while True:
        corners = pixels(display, root, 0, 0, 1, 1)[0] + pixels(display, root, width - 1, 0, 1, 1)[0]
        band = pixels(display, root, band_x, band_y, band_w, band_h)
        if (company or all(is_black(p) for p in corners)) and any(is_red(p) for row in band for p in row):
            drawn_ms = now_ms()
            break
        if now_ms() > mapped_ms + 5000:
            print("xprobe: the lock screen was not drawn within 5 s of its map", file=sys.stderr)
            return 1
    print("lock screen mapped %.1f ms, drawn %.1f ms after the rest was due" % (
        mapped_ms - due_ms, drawn_ms - due_ms))
    return 0


class Keys:
    def __init__(self, display):
        self.display = display
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

    def code(self, name):
        code = X.XKeysymToKeycode(self.display, X.XStringToKeysym(name.encode()))
        if not code:
            sys.exit("xprobe: no key for %s" % name)
        return code

    def chord(self, *names):
        codes = [self.code(n) for n in names]
        for c in codes:
            self.xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
        X.XFlush(self.display)
        pressed = now_ms()
        for c in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
        X.XFlush(self.display)
        return pressed


def classify(v):
    if is_red(v):
        return "red"
    if is_black(v):
        return "black"
    p = rgb(v)
    if max(p) - min(p) < 16:
        if min(p) > 150:
            return "light"
        if 32 <= min(p) and max(p) <= 80:
            return "dark"
    return "other"


def cmd_colours(x, y, w, h):
    rows = screen_pixels(x, y, w, h)
    if rows is None:
        return 1
    counts = {"red": 0, "black": 0, "light": 0, "dark": 0, "other": 0}
    kinds = {}  # a screen has few colours: classify each once
    box = None
    for row_index, row in enumerate(rows):
        for col_index, v in enumerate(row):
            kind = kinds.get(v)
            if kind is None:
                kind = kinds[v] = classify(v)
            counts[kind] += 1
            if kind == "red":
                px, py = x + col_index, y + row_index
                if box is None:
                    box = [px, py, px + 1, py + 1]
                else:
                    box = [min(box[0], px), min(box[1], py), max(box[2], px + 1), max(box[3], py + 1)]
    print("total %d red %d black %d light %d dark %d other %d" % (
        w * h, counts["red"], counts["black"], counts["light"], counts["dark"], counts["other"]))
    print("redbox %s" % (" ".join(str(v) for v in box) if box else "none"))
    return 0


def is_icon_blue(v):
    r, g, b = rgb(v)
    return abs(r - 31) <= 12 and abs(g - 95) <= 12 and abs(b - 139) <= 12


def cmd_icon(x, y, w, h):
    rows = screen_pixels(x, y, w, h)
    if rows is None:
        return 1
    # Blue pixels by 8-pixel cell; neighbouring cells form one patch.
    cells = {}
    for row_index, row in enumerate(rows):
        for col_index, v in enumerate(row):
            if is_icon_blue(v):
                cells.setdefault((col_index // 8, row_index // 8), []).append((x + col_index, y + row_index))
    seen, best = set(), []
    for start in cells:
        if start in seen:
            continue
        seen.add(start)
        stack, patch = [start], []
        while stack:
            cx, cy = stack.pop()
            patch += cells[(cx, cy)]
            for near in ((cx + dx, cy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if near in cells and near not in seen:
                    seen.add(near)
                    stack.append(near)
        if len(patch) > len(best):
            best = patch
    if len(best) < 20:  # a few stray pixels of a similar blue are no icon
        return 1
    xs, ys = [p[0] for p in best], [p[1] for p in best]
    print(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    return 0


def cmd_key(names):
    display = open_display()
    Keys(display).chord(*names)
    X.XSync(display, 0)
    return 0


def primary_monitor(display):
    """x, y, w, h of the primary RandR monitor; the whole screen without RandR 1.5."""
    try:
        xrandr = ctypes.CDLL("libXrandr.so.2")

        class XRRMonitorInfo(ctypes.Structure):
            _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                        ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int),
                        ("width", ctypes.c_int), ("height", ctypes.c_int), ("mwidth", ctypes.c_int),
                        ("mheight", ctypes.c_int), ("outputs", ctypes.c_void_p)]
        xrandr.XRRGetMonitors.restype = ctypes.POINTER(XRRMonitorInfo)
        xrandr.XRRGetMonitors.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
        count = ctypes.c_int()
        monitors = xrandr.XRRGetMonitors(display, X.XDefaultRootWindow(display), 1, ctypes.byref(count))
        found = [monitors[i] for i in range(count.value)]
        for m in found:
            if m.primary:
                return m.x, m.y, m.width, m.height
        if found:
            return found[0].x, found[0].y, found[0].width, found[0].height
    except (OSError, AttributeError):
        pass
    return 0, 0, X.XDisplayWidth(display, 0), X.XDisplayHeight(display, 0)


def cmd_hotkey_latency(rounds):
    display = open_display()
    root = X.XDefaultRootWindow(display)
    keys = Keys(display)
    mx, my, mw, mh = primary_monitor(display)
    # The question window is light (window colour, a white edit field) where the home-mode lock
    # screen is black or red: a 40x40 box at the primary monitor's centre tells them apart.
    box = (mx + mw // 2 - 20, my + mh // 2 - 20, 40, 40)

    def light_share():
        rows = pixels(display, root, *box)
        light = sum(1 for row in rows for v in row if min(rgb(v)) > 150)
        return light / float(box[2] * box[3])

    if light_share() > 0.1:
        print("xprobe: the centre of the primary monitor is not dark: no home-mode lock screen?", file=sys.stderr)
        return 1
    X.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    results = []
    for _ in range(rounds):
        X.XSync(display, 1)  # drop events from before
        pressed = keys.chord("Control_L", "Alt_L", "u")
        mapped = None
        event = XEvent()
        while True:
            while X.XPending(display):
                X.XNextEvent(display, ctypes.byref(event))
                if event.any.type == MAP_NOTIFY and mapped is None:
                    mapped = now_ms()
            if light_share() > 0.8:
                drawn = now_ms()
                break
            if now_ms() - pressed > 5000:
                print("xprobe: no question window within 5 s of Ctrl+Alt+U", file=sys.stderr)
                return 1
        results.append((mapped - pressed if mapped is not None else float("nan"), drawn - pressed))
        keys.chord("Escape")
        end = now_ms() + 5000
        while light_share() > 0.1:
            if now_ms() > end:
                print("xprobe: Escape did not close the question window", file=sys.stderr)
                return 1
        time.sleep(0.3)
    for mapped, drawn in results:
        print("question window mapped %.1f ms, drawn %.1f ms after Ctrl+Alt+U" % (mapped, drawn))
    return 0


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__ if __doc__ else "usage: xprobe.py saver|stack|rest-latency|hotkey-latency N|key KEYSYM...")
    command = argv[1]
    if command == "saver":
        return cmd_saver()
    if command == "stack":
        return cmd_stack()
    if command == "rest-latency":
        return cmd_rest_latency(len(argv) > 2 and argv[2] == "company")
    if command == "hotkey-latency":
        return cmd_hotkey_latency(int(argv[2]) if len(argv) > 2 else 10)
    if command == "key":
        return cmd_key(argv[2:])
    if command == "colours" and len(argv) == 6:
        return cmd_colours(*(int(v) for v in argv[2:6]))
    if command == "icon" and len(argv) == 6:
        return cmd_icon(*(int(v) for v in argv[2:6]))
    sys.exit("xprobe: unknown command %s" % command)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
