#!/usr/bin/python3
# atspi_texts.py PID : prints the accessible objects of the program with that process id, one per
# line: depth, role, name, "showing" or "hidden", the screen rectangle x,y,w,h and the text it holds
# (an edit field's contents; empty for objects without text), tab-separated.
# The end-to-end tests read window texts this way (the program runs with Qt's accessibility on).
# Exit 2 when the accessibility bus is not there, 1 when the program is not (yet) on it.
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def text_of(node):
    try:
        if "Text" not in node.get_interfaces():
            return ""
        return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)) or ""
    except Exception:
        return ""


def walk(node, depth):
    try:
        role = node.get_role_name()
        name = node.get_name() or ""
        showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
        box = node.get_extents(Atspi.CoordType.SCREEN)
    except Exception:  # the object went away while we looked
        return
    print("%d\t%s\t%s\t%s\t%d,%d,%d,%d\t%s" % (depth, role, name.replace("\n", "\\n"),
                                              "showing" if showing else "hidden",
                                              box.x, box.y, box.width, box.height,
                                              text_of(node).replace("\n", "\\n").replace("\t", " ")))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def main():
    pid = int(sys.argv[1])
    try:
        desktop = Atspi.get_desktop(0)
    except Exception as error:
        print("no accessibility bus: %s" % error, file=sys.stderr)
        return 2
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        walk(app, 0)
        return 0
    return 1


sys.exit(main())
