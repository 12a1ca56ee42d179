#!/bin/sh
# Makes a 64-bit Wine prefix fit for the headless tests: Wine places and focuses
# its own windows (no window manager: else hiding a window blocks for 2 s and no
# Wine window gets the keyboard), and the Chinese and dialog font names map to
# WenQuanYi (else Chinese text is drawn as boxes).
set -eu
: "${WINEPREFIX:?set WINEPREFIX}"
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine64=/usr/lib/wine/wine64
[ -d "$WINEPREFIX/drive_c" ] || "$wine64" wineboot --init
reg() { "$wine64" reg add "$@" /f >/dev/null; }
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
for face in "Microsoft YaHei UI" "Microsoft YaHei" "SimSun" "宋体"; do
  reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei"
done
for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI" "Courier New"; do
  reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" /t REG_MULTI_SZ \
    /d "wqy-microhei.ttc,WenQuanYi Micro Hei"
done
/usr/lib/wine/wineserver -w
touch "$WINEPREFIX/.quillrest-ready"
