#!/usr/bin/env bash
# The layer check on small trees: each planted include must fail it, naming
# the file and line; the same tree without it passes.
# Usage: check_layers_test.sh CHECK_SCRIPT
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# Headers of each layer for the includes to name.
for header in include/kpl/string_kpl.h include/kplinterface/kplinterface.h app/ui/include/ui/dialog.h \
  app/resources/include/resources/main_window_resources.h app/core/kpltoolapp.h app/ui/qt/qt_window.h \
  app/platform/x11/x11_desktop.h app/platform/wayland/overlay_surface.h app/platform/gnome/mutter_grab_settings.h \
  app/platform/linux/qt_x11_desktop.h app/ui/win32/win32_backend.h app/platform/win32/win32_desktop.h; do
  mkdir -p "$tree/$(dirname "$header")" && touch "$tree/$header"
done
# A file of every layer with what it may include.
clean() {
  mkdir -p "$tree"/{src/base/os,app/ui/src,app/core,app/ui/qt,app/platform/x11,app/platform/wayland,app/platform/gnome,app/platform/linux,tests/x11}
  mkdir -p "$tree"/{app/ui/win32,app/platform/win32,app/platform/windows}
  printf '#include "kpl/string_kpl.h"\n#include <vector>\n' >"$tree/src/base/a.cpp"
  printf '#include "ui/dialog.h"\n' >"$tree/app/ui/src/a.cpp"
  printf '#include "kpltoolapp.h"\n#include "resources/main_window_resources.h"\n' >"$tree/app/core/a.cpp"
  printf '#include <QWidget>\n#include "qt_window.h"\n#include "ui/dialog.h"\n' >"$tree/app/ui/qt/a.cpp"
  printf '#include <X11/Xlib.h>\n#include <pulse/simple.h>\n#include "x11_desktop.h"\n' >"$tree/app/platform/x11/a.cpp"
  printf '#include <wayland-client.h>\n#include <xkbcommon/xkbcommon.h>\n#include "kpl/string_kpl.h"\n' \
    >"$tree/app/platform/wayland/a.cpp"
  printf '#include <gio/gio.h>\n#include "ui/dialog.h"\n' >"$tree/app/platform/gnome/a.cpp"
  printf '#include <QObject>\n#include <xcb/xcb.h>\n#include <wayland-client.h>\n#include "qt_window.h"\n#include "x11_desktop.h"\n#include "overlay_surface.h"\n#include "mutter_grab_settings.h"\n' \
    >"$tree/app/platform/linux/a.cpp"
  printf '#include <QWidget>\n#include <X11/Xlib.h>\n#include "qt_x11_desktop.h"\n' >"$tree/tests/x11/a.cpp"
  printf '#include <windows.h>\n#include <shlobj.h>\n#include "kpl/string_kpl.h"\n' >"$tree/src/base/os/a_win32.cpp"
  printf '#include <windows.h>\n#include <commctrl.h>\n#include "ui/dialog.h"\n#include "win32_backend.h"\n' \
    >"$tree/app/ui/win32/a.cpp"
  printf '#include <windows.h>\n#include <shellapi.h>\n#include "ui/dialog.h"\n#include "win32_desktop.h"\n' \
    >"$tree/app/platform/win32/a.cpp"
  printf '#include <windows.h>\n#include "win32_backend.h"\n#include "win32_desktop.h"\n#include "ui/dialog.h"\n' \
    >"$tree/app/platform/windows/a.cpp"
}

failures=0
clean
if ! bash "$check" "$tree"; then
  echo "FAIL: the clean tree is refused"
  failures=$((failures + 1))
fi

# file | planted include (becomes line 2 or later)
cases=(
  'src/base/a.cpp|#include "kplinterface/kplinterface.h"'
  'app/ui/src/a.cpp|#include "kpltoolapp.h"'
  'app/ui/src/a.cpp|#include "resources/main_window_resources.h"'
  'app/ui/src/a.cpp|#include "qt_window.h"'
  'app/core/a.cpp|#include "x11_desktop.h"'
  'app/core/a.cpp|#include <QWidget>'
  'app/platform/x11/a.cpp|#include "qt_window.h"'
  'app/platform/x11/a.cpp|#include <QObject>'
  'app/ui/qt/a.cpp|#include <xcb/xcb.h>'
  'app/platform/gnome/a.cpp|#include <QObject>'
  'app/platform/gnome/a.cpp|#include <X11/Xlib.h>'
  'app/platform/gnome/a.cpp|#include "x11_desktop.h"'
  'app/platform/x11/a.cpp|#include "mutter_grab_settings.h"'
  'app/core/a.cpp|#include <gio/gio.h>'
  'app/ui/qt/a.cpp|#include <glib.h>'
  'app/ui/qt/a.cpp|#include "x11_desktop.h"'
  'app/ui/qt/a.cpp|#include "qt_x11_desktop.h"'
  'src/base/a.cpp|#include <windows.h>'
  'app/core/a.cpp|#include <gst/gst.h>'
  'tests/x11/a.cpp|#include <sndfile.h>'
  'app/platform/wayland/a.cpp|#include <QObject>'
  'app/platform/wayland/a.cpp|#include <X11/Xlib.h>'
  'app/platform/wayland/a.cpp|#include "ui/dialog.h"'
  'app/platform/x11/a.cpp|#include "overlay_surface.h"'
  'app/ui/qt/a.cpp|#include <wayland-client.h>'
  'app/core/a.cpp|#include <xkbcommon/xkbcommon.h>'
  'app/core/a.cpp|#include <shellapi.h>'
  'app/ui/src/a.cpp|#include <MMSystem.h>'
  'app/ui/win32/a.cpp|#include "win32_desktop.h"'
  'app/platform/win32/a.cpp|#include "win32_backend.h"'
  'app/platform/windows/a.cpp|#include "kpltoolapp.h"'
  'app/platform/windows/a.cpp|#include "qt_window.h"'
  'app/ui/qt/a.cpp|#include <windows.h>'
)
for entry in "${cases[@]}"; do
  file=${entry%%|*}
  include=${entry#*|}
  clean
  echo "$include" >>"$tree/$file"
  line=$(wc -l <"$tree/$file")
  if output=$(bash "$check" "$tree" 2>&1); then
    echo "FAIL: $file with $include passes"
    failures=$((failures + 1))
  elif ! grep -q "^$file:$line:" <<<"$output"; then
    echo "FAIL: $file with $include is not named at line $line: $output"
    failures=$((failures + 1))
  fi
done
echo "$failures failed"
[ "$failures" -eq 0 ]
