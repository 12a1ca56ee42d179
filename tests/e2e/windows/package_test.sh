#!/usr/bin/env bash
# package_test.sh BUILD_DIR - the Windows downloads of a built tree (preset windows), checked as
# a user gets them.
#
# The windows-packages target makes the installer and the portable zip. The zip holds the program
# folder, an empty profile/ and the readme, and nothing of the build folder; its programs need no
# DLL that is neither beside them nor part of Windows. Under Wine, in a prefix of the test's own,
# the installer run silently puts the program folder under %LOCALAPPDATA%\Programs\Quillrest, a
# Start-menu entry that starts it and the uninstaller's entry; it starts the program with Windows
# only when asked (/AUTOSTART), and a later installation without it takes that back. The silent
# uninstaller removes program, entries and Run value and keeps the settings in
# %APPDATA%\korrimand.Quillrest, unless asked to remove them (/REMOVESETTINGS).
# Prints one line per check and "N passed, N failed"; exits 1 on any failure.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir=${1:-}
. "$here/../checks.sh"
. "$here/../lab-env.sh"

check "BUILD_DIR is a Windows build" test -f "${build_dir:-/nowhere}/CMakeCache.txt" || finish
check "the tools are installed" _lab_need makensis unzip x86_64-w64-mingw32-objdump strings cmp || finish
export WINEPREFIX=$build_dir/wine-package-prefix
. "$here/wine-env.sh"
trap win_down EXIT
dist=$build_dir/dist
version=$(awk -F= '/^CMAKE_PROJECT_VERSION:/ {print $2}' "$build_dir/CMakeCache.txt")
program_files=(Quillrest.exe kplinterface-1.dll kplsound-1.dll resource/relax.mp3 resource/relaxNotice.mp3
  resource/relaxEnd.mp3)
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
app_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillrest'

make_packages() {
  cmake --build "$build_dir" --target windows-packages >"$build_dir/windows-packages.log" 2>&1 || {
    tail -5 "$build_dir/windows-packages.log" >&2
    return 1
  }
  installer=$dist/Quillrest-$version-win64-setup.exe
  zip=$dist/Quillrest-$version-win64-portable.zip
  [ -s "$installer" ] && [ -s "$zip" ]
}

zip_lists_the_folder() {
  local expected actual
  expected=$(printf 'Quillrest/%s\n' "" "${program_files[@]}" resource/ profile/ readme.txt | sort)
  actual=$(zipinfo -1 "$zip" | sort)
  [ "$expected" = "$actual" ] || {
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /' >&2
    return 1
  }
}

unpack_zip() { rm -rf "$dist/unpacked" && unzip -q "$zip" -d "$dist/unpacked"; }

# MinGW's own DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) are not in the folder: linked in.
imports_are_windows_or_own() {
  local module name ok=0
  for module in Quillrest.exe kplinterface-1.dll kplsound-1.dll; do
    for name in $(x86_64-w64-mingw32-objdump -p "$dist/unpacked/Quillrest/$module" | awk '/DLL Name:/ {print $3}'); do
      [ -f "$dist/unpacked/Quillrest/$name" ] && continue
      if [[ $name == lib* ]]; then
        echo "  $module imports $name, which is not in the folder" >&2
        ok=1
      fi
    done
  done
  return "$ok"
}

readme_is_for_notepad() {
  local readme=$dist/unpacked/Quillrest/readme.txt
  [ "$(head -c3 "$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] && grep -q $'\r$' "$readme" &&
    ! grep -qv $'\r$' "$readme" && grep -q "%APPDATA%\\\\korrimand.Quillrest" "$readme"
}

# A clean user: no earlier installation, no settings.
reset_user() {
  win_run reg delete "$app_key" /f >/dev/null 2>&1
  win_run reg delete "$run_key" /v Quillrest /f >/dev/null 2>&1
  app_dir=$(win_unix_path "$(win_env LOCALAPPDATA)")/Programs/Quillrest
  settings_dir=$(win_unix_path "$(win_env APPDATA)")/korrimand.Quillrest
  link=$(win_unix_path "$(win_env APPDATA)")/Microsoft/Windows/Start\ Menu/Programs/Quillrest.lnk
  rm -rf "$app_dir" "$settings_dir" "$link"
  [ -n "$app_dir" ] && [ ! -e "$app_dir" ]
}

run_installer() { win_run "$installer" /S "$@" </dev/null >/dev/null; }
installed_folder_is_the_zips() {
  local file ok=0
  for file in "${program_files[@]}" Uninstall.exe; do
    [ -s "$app_dir/$file" ] || {
      echo "  missing: $file" >&2
      ok=1
    }
  done
  for file in "${program_files[@]}"; do
    cmp -s "$app_dir/$file" "$dist/unpacked/Quillrest/$file" || {
      echo "  differs from the zip's: $file" >&2
      ok=1
    }
  done
  [ ! -e "$app_dir/profile" ] || {
    echo "  a profile folder was installed" >&2
    ok=1
  }
  return "$ok"
}

install_dir_windows() { win_out cmd /c echo "%LOCALAPPDATA%\\Programs\\Quillrest"; }
# The link's target is stored as an ANSI path (and as UTF-16 parts).
link_starts_the_program() {
  [ -s "$link" ] && strings -a "$link" | grep -qxF "$(install_dir_windows)\\Quillrest.exe"
}

reg_value_is() {  # reg_value_is KEY NAME DATA
  local data
  data=$(win_reg_value "$1" "$2") || {
    echo "  no value $2" >&2
    return 1
  }
  [ "$data" = "$3" ] || {
    echo "  $2 is '$data', not '$3'" >&2
    return 1
  }
}
no_reg_value() { ! win_reg_value "$1" "$2" >/dev/null; }
no_reg_key() { ! win_run reg query "$1" >/dev/null 2>&1; }

uninstall_entry_is_complete() {
  local dir size_kib estimated ok=0
  dir=$(install_dir_windows)
  reg_value_is "$app_key" DisplayName Quillrest || ok=1
  reg_value_is "$app_key" DisplayVersion "$version" || ok=1
  reg_value_is "$app_key" Publisher "the Quillrest developers" || ok=1
  reg_value_is "$app_key" DisplayIcon "$dir\\Quillrest.exe,0" || ok=1
  reg_value_is "$app_key" UninstallString "\"$dir\\Uninstall.exe\"" || ok=1
  reg_value_is "$app_key" InstallLocation "$dir" || ok=1
  # The folder's size in KiB, as the Settings app shows it.
  size_kib=$(du -sk --apparent-size "$app_dir" | cut -f1)
  estimated=$(($(win_reg_value "$app_key" EstimatedSize)))
  if [ "$estimated" -lt $((size_kib * 9 / 10)) ] || [ "$estimated" -gt $((size_kib * 11 / 10 + 4)) ]; then
    echo "  EstimatedSize $estimated KiB for a folder of $size_kib KiB" >&2
    ok=1
  fi
  return "$ok"
}

starts_with_windows() { reg_value_is "$run_key" Quillrest "\"$(install_dir_windows)\\Quillrest.exe\""; }

# The uninstaller copies itself to the temporary folder, starts that copy and returns at once.
uninstall() {
  win_run "$app_dir/Uninstall.exe" /S "$@" </dev/null >/dev/null && lab_wait 30 test ! -e "$app_dir"
}
user_has_settings() {
  mkdir -p "$settings_dir" && printf '<profile/>\r\n' >"$settings_dir/Quillrest.xml" &&
    printf '<profile/>\r\n' >"$settings_dir/2026-01-02.xml"
}
settings_kept() { [ -s "$settings_dir/Quillrest.xml" ] && [ -s "$settings_dir/2026-01-02.xml" ]; }
everything_else_gone() { [ ! -e "$app_dir" ] && [ ! -e "$link" ] && no_reg_value "$run_key" Quillrest && no_reg_key "$app_key"; }

check "windows-packages makes the installer and the zip" make_packages || finish
echo "  $(basename "$installer"): $(stat -c %s "$installer") bytes; $(basename "$zip"): $(stat -c %s "$zip") bytes"
check "the zip holds the program folder, an empty profile/ and the readme, nothing else" zip_lists_the_folder
check "the zip unpacks" unpack_zip || finish
check "its programs import only Windows' DLLs and their own" imports_are_windows_or_own
check "its readme is UTF-8 with a byte-order mark and CR LF, and says where the settings go" readme_is_for_notepad
check "a prefix of the test's own starts" win_prefix_up || finish
check "the user has no installation yet" reset_user || finish

check "the silent installer runs" run_installer || finish
check "it installs the zip's program folder under %LOCALAPPDATA%\\Programs\\Quillrest" installed_folder_is_the_zips
check "the Start-menu entry starts the installed program" link_starts_the_program
check "it does not start with Windows unless asked" no_reg_value "$run_key" Quillrest
check "the uninstaller's entry names the program, its version, publisher, icon and size" uninstall_entry_is_complete
check "the user's settings are there" user_has_settings || finish
check "the silent uninstaller removes the folder" uninstall
check "program, Start-menu entry and uninstall entry are gone" everything_else_gone
check "the settings are kept" settings_kept

check "the installer with /AUTOSTART runs" run_installer /AUTOSTART || finish
check "it starts the program with Windows (Run value)" starts_with_windows
check "the uninstaller removes the folder" uninstall
check "and the Run value" no_reg_value "$run_key" Quillrest
check "and keeps the settings" settings_kept

check "an installation with /AUTOSTART" run_installer /AUTOSTART
check "followed by one without it" run_installer
check "no longer starts with Windows" no_reg_value "$run_key" Quillrest
check "the uninstaller with /REMOVESETTINGS removes the folder" uninstall /REMOVESETTINGS
check "and the settings too" test ! -e "$settings_dir"
check "and everything else" everything_else_gone
finish
