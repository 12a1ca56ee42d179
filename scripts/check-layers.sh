#!/usr/bin/env bash
# Fails, naming file:line, where a source file includes across a layer boundary
# (a lower layer including a higher one, or a toolkit back end including a
# platform's) or includes a toolkit or platform header outside the folders that
# may use it. The layers are those of the README's "Where things are".
#
# Usage: scripts/check-layers.sh [ROOT]   (default: the repository)
set -euo pipefail
exec python3 - "${1:-$(dirname "$0")/..}" <<'PYTHON'
import os
import re
import sys

# Folder (longest prefix wins) -> layer.
LAYER_OF_FOLDER = {
    "include/kpl/": "base",
    "src/base/": "base",
    "include/kplinterface/": "interface",
    "src/interface/": "interface",
    "include/kplsound/": "sound",
    "sound/": "sound",
    "app/ui/include/": "ui",
    "app/ui/src/": "ui",
    "app/resources/": "resources",
    "app/core/": "core",
    "app/ui/qt/": "qt",
    "app/ui/win32/": "win32-ui",
    "app/platform/x11/": "x11",
    "app/platform/wayland/": "wayland",
    "app/platform/gnome/": "gnome",
    "app/platform/win32/": "win32",
    "app/platform/windows/": "windows",
    "app/platform/include/": "platform",
    "app/platform/linux/": "linux",
    "app/platform/journal/": "journal",
    "app/platform/dbus/": "dbus",
    "app/platform/win32_control/": "win32-control",
    "app/main.cpp": "main",
    "app/program.cpp": "main",
    "app/program.h": "main",
    "app/platform/windows/windows_main.cpp": "main",
    "tests/": "tests",
    "bench/": "tests",
    "fuzz/": "tests",
}

# Layer -> the layers it may include besides itself. Tests may include any.
MAY_INCLUDE = {
    "base": set(),
    "interface": {"base"},
    "sound": {"base", "interface"},
    "ui": {"base"},
    "resources": {"base", "ui"},
    "core": {"base", "interface", "sound", "ui", "resources"},
    "qt": {"base", "ui"},
    "win32-ui": {"base", "ui"},
    "x11": {"base", "ui"},
    "wayland": {"base"},
    "gnome": {"base", "ui"},
    "win32": {"base", "ui"},
    "platform": {"base", "ui"},
    "linux": {"base", "ui", "qt", "x11", "wayland", "gnome", "platform"},
    "journal": {"base"},
    "windows": {"base", "ui", "win32-ui", "win32", "platform"},
    # The control channels serve the program's own commands: above the program's logic.
    "dbus": {"base", "ui", "qt", "core"},
    "win32-control": {"base", "ui", "win32-ui", "win32", "core"},
    "main": {"base", "interface", "sound", "ui", "resources", "core", "platform", "journal", "windows"},
}

# Where a quoted include is looked for, after the including file's own folder.
INCLUDE_ROOTS = ["include", "sound/src", "app/ui/include", "app/resources/include", "app/platform/include",
                 "app/core", "app/ui/qt", "app/platform/x11", "app/platform/wayland", "app/platform/gnome", "app/platform/linux", "app/platform/journal", "app/platform/dbus", "app/platform/win32_control",
                 "app/ui/win32", "app/platform/win32", "app/platform/windows", "app", "tests"]

OS_FOLDERS = ["src/base/os/", "src/interface/os/", "app/core/os/"]
# The Win32 API's headers, and the back-end folders (with their tests) that may use them.
WIN32_HEADERS = re.compile(
    r"(windows|windowsx|winuser|winbase|wingdi|winnls|winreg|shellapi|shlobj|shlwapi|shobjidl|knownfolders"
    r"|objbase|mmsystem|digitalv|commctrl|dwmapi|uxtheme|powrprof|wtsapi32|tlhelp32|psapi)\.h$", re.I)
WIN32_FOLDERS = OS_FOLDERS + ["sound/src/mci/", "app/ui/win32/", "app/platform/win32/", "app/platform/windows/",
                              "app/platform/win32_control/", "tests/support/", "tests/base/", "tests/interface/", "tests/sound/", "tests/win32ui/", "tests/win32/",
                              "tests/e2e/windows/"]
# Toolkit and platform headers -> the folders that may include them.
SYSTEM_HEADERS = [
    (re.compile(r"Q"), ["app/ui/qt/", "app/platform/linux/", "app/platform/dbus/", "tests/ui/", "tests/x11/", "tests/wayland/", "bench/"]),
    (re.compile(r"(X11|xcb)/"), ["app/platform/x11/", "app/platform/linux/", "tests/x11/"]),
    (re.compile(r"(wayland-|xkbcommon/)"), ["app/platform/wayland/", "app/platform/linux/", "tests/wayland/"]),
    (re.compile(r"(gio|glib)/|glib\.h"), ["app/platform/gnome/", "tests/gnome/"]),
    (re.compile(r"pulse/"), ["app/platform/x11/", "sound/src/pulse/", "tests/sound/", "tests/x11/"]),
    (re.compile(r"sndfile\.h"), ["sound/src/pulse/", "tests/sound/"]),
    (re.compile(r"gst/"), []),  # no longer a dependency anywhere
    (WIN32_HEADERS, WIN32_FOLDERS),
    (re.compile(r"systemd/"), OS_FOLDERS + ["app/platform/journal/", "tests/journal/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".c", ".cc", ".cpp")
SKIPPED = {".git", "build", "corpus"}


def layer_of(path):
    best = ""
    for folder in LAYER_OF_FOLDER:
        if path.startswith(folder) and len(folder) > len(best):
            best = folder
    return LAYER_OF_FOLDER.get(best)


def resolve(root, including, name):
    """The repository path a quoted include names, or None (generated, system)."""
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check_file(root, path, problems):
    layer = layer_of(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{path}:{number}"
            if kind == "<":
                for pattern, folders in SYSTEM_HEADERS:
                    if pattern.match(name) and not any(path.startswith(f) for f in folders):
                        problems.append(f"{where}: <{name}> outside the folders that may use it")
                continue
            if layer is None or layer == "tests":
                continue
            target = resolve(root, path, name)
            target_layer = layer_of(target) if target else None
            if target_layer and target_layer != layer and target_layer not in MAY_INCLUDE[layer]:
                problems.append(f'{where}: "{name}" ({target_layer}) from the {layer} layer')


def main():
    root = sys.argv[1]
    problems = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(SOURCES):
                check_file(root, os.path.relpath(os.path.join(folder, name), root), problems)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check-layers: {len(problems)} include(s) across the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
PYTHON
