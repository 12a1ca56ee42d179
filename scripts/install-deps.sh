#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quillrest needs;
# with --run only what building and running the program needs.
# Idempotent and quiet when everything is present; uses sudo when not root.
set -euo pipefail

run_packages=(
  # the build
  cmake ninja-build g++ pkg-config
  # Qt 6 + X11 back end, with fonts for its Latin and Chinese texts
  qt6-base-dev libx11-dev libxext-dev libxss-dev libxcb1-dev
  fonts-liberation2 fonts-arphic-uming
  # X11 desktop services: screens, beep
  libxrandr-dev libpulse-dev
  # the log in the systemd journal
  libsystemd-dev
  # sound component: libsndfile decodes, libpulse (above) plays
  libsndfile1-dev
  # Wayland sessions: the overlay layer and output power (wayland-scanner generates the protocols)
  libwayland-dev wayland-protocols libwayland-bin libxkbcommon-dev
  # GNOME Wayland sessions: mutter's settings (GSettings, kept by dconf) and display power (GDBus)
  # through GIO
  libglib2.0-dev dconf-gsettings-backend
)
test_packages=(
  # unit tests, benchmarks, formatting
  clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev
  # audio tests
  pulseaudio pulseaudio-utils sox libsox-fmt-mp3 lame
  # headless desktop for end-to-end tests, the demo and the benchmarks
  xvfb openbox trayer dbus-daemon dbus-bin dunst xdotool x11-utils
  x11-xserver-utils imagemagick xterm procps
  # icon rendering (scripts/make-icons.sh: ImageMagick reads SVG through rsvg-convert)
  librsvg2-bin
  # reading window texts from outside in the end-to-end tests (AT-SPI)
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  # a notification during a rest in the end-to-end tests (notify-send)
  libnotify-bin
  # the .deb: dpkg-shlibdeps for its dependencies, lintian over it
  dpkg-dev lintian
  # checks of the desktop entries and the AppStream file
  desktop-file-utils appstream
  # a rest in a Wayland session: headless sway (swaybar comes with it) and XWayland, a native
  # terminal, keys from outside, screenshots and their colours
  sway xwayland foot wtype grim python3-pil
  # real desktops' panels for the end-to-end tests: Xfce (window manager, panel, settings store,
  # notifications) and lxqt-panel
  xfwm4 xfce4-panel xfconf xfce4-notifyd lxqt-panel
  # GNOME end-to-end tests: GNOME Shell headless with its XWayland, the AppIndicator extension,
  # gsettings, a native Wayland terminal, input and screenshots through the shell (Python GI, Xlib, PIL)
  gnome-shell mutter gnome-shell-extension-appindicator gjs libglib2.0-bin
  python3-xlib
  # the Windows build: MinGW-w64 (posix threads) with windres, Wine to run its tests, and the
  # fonts Wine draws Latin and Chinese dialog texts with
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine fonts-wqy-microhei fonts-wine
)

packages=("${run_packages[@]}")
[ "${1:-}" = --run ] || packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=900 -qq update
$sudo apt-get -o DPkg::Lock::Timeout=900 -qq install -y --no-install-recommends "${missing[@]}" >/dev/null
