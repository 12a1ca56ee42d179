#!/usr/bin/python3
"""gnome_input.py - keyboard and pointer input into GNOME Shell through org.gnome.Mutter.RemoteDesktop
(a virtual input device inside the compositor). One command a line on stdin; the session stays open
until stdin closes:
  key NAME[+NAME...]   pressed in order, released in reverse (X keysym names; ctrl, alt, super, shift)
  type TEXT            one key per character (letters and digits)
  move X Y             the pointer to X,Y of the 1280x800 screen: first straight down, then along
                       the bottom to the bottom-left corner, then relative to there; never along
                       the top bar (over another panel button an open menu gives way to that
                       button's) nor into the top-left hot corner
  click left|right|middle
"""
import sys
import time

from gi.repository import Gio, GLib
from Xlib import XK

ALIAS = {"ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L", "shift": "Shift_L"}
BUTTON = {"left": 0x110, "right": 0x111, "middle": 0x112}
SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(path, interface, method, args=None, reply=None):
    return bus.call_sync("org.gnome.Mutter.RemoteDesktop", path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 5000, None)


session = call("/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop", "CreateSession",
               None, "(o)").unpack()[0]
call(session, SESSION, "Start")
print("gnome_input: ready", session, file=sys.stderr, flush=True)


def keysym(name):
    sym = XK.string_to_keysym(ALIAS.get(name, name))
    if sym == 0:
        raise ValueError("no keysym " + name)
    return sym


def key(sym, down):
    call(session, SESSION, "NotifyKeyboardKeysym", GLib.Variant("(ub)", (sym, down)))
    time.sleep(0.02)


def move_by(dx, dy):
    call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (float(dx), float(dy))))
    time.sleep(0.03)


def run(command, argument):
    if command == "key":
        syms = [keysym(name) for name in argument.split("+")]
        for sym in syms:
            key(sym, True)
        for sym in reversed(syms):
            key(sym, False)
    elif command == "type":
        for ch in argument:
            key(keysym(ch), True)
            key(keysym(ch), False)
    elif command == "move":
        x, y = map(int, argument.split())
        move_by(0, 5000)
        move_by(-5000, 0)
        move_by(x, y - 799)
    elif command == "click":
        for down in (True, False):
            call(session, SESSION, "NotifyPointerButton", GLib.Variant("(ib)", (BUTTON[argument], down)))
            time.sleep(0.06)
    else:
        raise ValueError("unknown command " + command)


for line in sys.stdin:
    command, _, argument = line.strip().partition(" ")
    if not command:
        continue
    try:
        run(command, argument)
        print("gnome_input: done", line.strip(), file=sys.stderr, flush=True)
    except Exception as error:  # one bad line must not end the session
        print("gnome_input: error", line.strip(), error, file=sys.stderr, flush=True)
call(session, SESSION, "Stop")
