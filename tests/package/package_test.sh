#!/usr/bin/env bash
# package_test.sh BUILD_DIR - the Debian package of a built tree, checked as installed.
#
# cpack makes the .deb; lintian finds no error in it; it depends on run-time packages only;
# unpacked into an empty root it has the program's folder under usr/lib/quillrest/ with
# usr/bin/quillrest a relative link to it, the menu and autostart entries, the icons and the
# AppStream file, all valid. Started through usr/bin/quillrest on a private headless desktop,
# the unpacked program shows its icon, loads its modules from its own folder and, in its
# first rest, opens the rest music from there.
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-}
. "$here/../e2e/checks.sh"
. "$here/../e2e/lab-env.sh"
. "$here/../e2e/program-probe.sh"

check "BUILD_DIR has a CPack configuration" test -f "${build_dir:-/nowhere}/CPackConfig.cmake" || finish
check "the tools are installed" _lab_need cpack dpkg-deb lintian desktop-file-validate appstreamcli xprop xwininfo ||
  finish
# The desktop first: its folder holds the package's too, and goes with it.
export LAB_PULSE=1
check "a headless desktop with a sound server starts" lab_up || finish
work=$LAB_DIR/package
root=$work/root
app=$root/usr/lib/quillrest
mkdir -p "$work"

make_package() {
  cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1 || {
    tail -5 "$work/cpack.log" >&2
    return 1
  }
  deb=$(echo "$work"/out/quillrest_*.deb)
  [ -f "$deb" ]
}

lintian_finds_no_error() {
  lintian --fail-on error "$deb" 2>/dev/null | sed 's/^/  /' >&2
  [ "${PIPESTATUS[0]}" -eq 0 ]
}

# Every dependency is a shared library's package or a sound plugin; none is a -dev
# package or a tool of the build and the tests; shlibdeps did find Qt and the journal's library.
depends_on_run_time_packages_only() {
  local depends name ok=0
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "  Depends: $depends" >&2
  grep -qw libqt6widgets6 <<<"$depends" || ok=1
  grep -qw libsystemd0 <<<"$depends" || ok=1
  for name in $(tr ',|' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g'); do
    if [[ ! $name =~ ^lib[a-z0-9.+-]+$ || $name == *-dev ]]; then
      echo "  not a run-time package: $name" >&2
      ok=1
    fi
  done
  return "$ok"
}

unpack() { mkdir -p "$root" && dpkg-deb -x "$deb" "$root"; }

link_is_relative() { [ "$(readlink "$root/usr/bin/quillrest")" = ../lib/quillrest/quillrest ]; }

has_every_file() {
  local f ok=0 size
  for f in usr/lib/quillrest/quillrest usr/lib/quillrest/libkplinterface-1.so usr/lib/quillrest/kplsound-1.so \
    usr/lib/quillrest/resource/relax.mp3 usr/lib/quillrest/resource/relaxNotice.mp3 \
    usr/lib/quillrest/resource/relaxEnd.mp3 usr/share/applications/quillrest.desktop \
    etc/xdg/autostart/quillrest.desktop usr/share/metainfo/quillrest.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/quillrest.svg usr/share/man/man1/quillrest.1.gz \
    usr/share/doc/quillrest/copyright; do
    [ -s "$root/$f" ] || {
      echo "  missing: $f" >&2
      ok=1
    }
  done
  for size in 16 22 24 32 48 64; do
    [ -s "$root/usr/share/icons/hicolor/${size}x$size/apps/quillrest.png" ] || {
      echo "  missing: the ${size}x$size icon" >&2
      ok=1
    }
  done
  return "$ok"
}

entries_are_valid() {
  desktop-file-validate "$root/usr/share/applications/quillrest.desktop" "$root/etc/xdg/autostart/quillrest.desktop" >&2 &&
    grep -qx 'Exec=env QT_QPA_PLATFORM=xcb quillrest' "$root/etc/xdg/autostart/quillrest.desktop"
}

# Warnings are allowed (the id is not a reverse domain name); errors are not.
appstream_file_is_valid() {
  local out
  out=$(appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/quillrest.metainfo.xml" 2>&1)
  if grep -q '^E:' <<<"$out"; then
    sed 's/^/  /' <<<"$out" >&2
    return 1
  fi
  grep -q '<screenshot' "$root/usr/share/metainfo/quillrest.metainfo.xml"
}

# The program maps or opens FILE, by its path in the unpacked root.
uses() {
  local fd
  grep -qF "$1" "/proc/$QR_PID/maps" && return 0
  for fd in "/proc/$QR_PID"/fd/*; do
    [ "$(readlink "$fd")" = "$1" ] && return 0
  done
  return 1
}

start_installed_copy() {
  # A rest 8 s after the start. program_prepare writes the settings into a copy of the folder;
  # only that profile/ is kept, next to the unpacked executable, which is the one that runs.
  program_prepare "$app" 8 20 || return 1
  mv "$QR_APP/profile" "$app/" && rm -rf "$QR_APP"
  QR_APP=$root/usr/bin
  program_start
}

check "cpack makes the .deb" make_package || finish
echo "  $(basename "$deb"): $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
check "lintian finds no error" lintian_finds_no_error
check "it depends on run-time packages only" depends_on_run_time_packages_only
check "it unpacks into an empty root" unpack || finish
check "usr/bin/quillrest is a relative link into usr/lib/quillrest" link_is_relative
check "program, modules, sounds, entries, icons, manual and AppStream file are there" has_every_file
check "the menu and autostart entries are valid" entries_are_valid
check "the AppStream file is valid and lists screenshots" appstream_file_is_valid
check "the unpacked program is started" start_installed_copy || finish
check "its tray icon embeds" lab_wait 10 icon_count_is 1
check "the runtime comes from its own folder" uses "$app/libkplinterface-1.so"
check "the sound module comes from its own folder" uses "$app/kplsound-1.so"
check "its first rest opens the rest music from its own folder" lab_wait 20 uses "$app/resource/relax.mp3"
finish
