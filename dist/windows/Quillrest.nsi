; The per-user installer of Quillrest: no administrator rights, the program
; folder under %LOCALAPPDATA%\Programs, a Start-menu entry, an optional start
; with Windows, and an uninstaller the Settings app lists. The settings in
; %APPDATA%\korrimand.Quillrest stay unless the user asks to remove them.
;
; Built by dist/windows/package.cmake, which defines VERSION, VERSION_QUAD,
; PUBLISHER, ICON, FILES (the generated file list: macros
; QuillrestInstallFiles and QuillrestRemoveFiles) and OUTFILE.
;
; Command line, besides NSIS's own /S and /D=: the installer takes
; /AUTOSTART (start with Windows), the uninstaller /REMOVESETTINGS.

Unicode true
; The program is 64-bit; so is its installer (and it needs no 32-bit layer on the system).
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include "${FILES}"

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillrest"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define SETTINGS_DIR "$APPDATA\korrimand.Quillrest"

Name "Quillrest"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quillrest"
InstallDirRegKey HKCU "${APP_KEY}" "InstallLocation"
BrandingText "Quillrest ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=0 "ProductName" "Quillrest"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "Quillrest Setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Quillrest.exe"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString SecProgramName ${LANG_SIMPCHINESE} "Quillrest 定时休息工具"
LangString SecProgramName ${LANG_ENGLISH} "Quillrest break reminder"
LangString SecAutostartName ${LANG_SIMPCHINESE} "随 Windows 启动"
LangString SecAutostartName ${LANG_ENGLISH} "Start with Windows"
LangString UnSecProgramName ${LANG_SIMPCHINESE} "删除程序"
LangString UnSecProgramName ${LANG_ENGLISH} "Remove the program"
LangString UnSecSettingsName ${LANG_SIMPCHINESE} "同时删除我的设置"
LangString UnSecSettingsName ${LANG_ENGLISH} "Also remove my settings"

Section "$(SecProgramName)" SecProgram
  SectionIn RO
  SetShellVarContext current
  !insertmacro QuillrestInstallFiles
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Quillrest.lnk" "$INSTDIR\Quillrest.exe" "" "$INSTDIR\Quillrest.exe" 0

  ; What the Settings app shows; the size is the folder's in KiB.
  WriteRegStr HKCU "${APP_KEY}" "DisplayName" "Quillrest"
  WriteRegStr HKCU "${APP_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${APP_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${APP_KEY}" "DisplayIcon" "$INSTDIR\Quillrest.exe,0"
  WriteRegStr HKCU "${APP_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${APP_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${APP_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${APP_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${APP_KEY}" "EstimatedSize" "$0"

  ; A new installation starts with Windows only when chosen again.
  DeleteRegValue HKCU "${RUN_KEY}" "Quillrest"
SectionEnd

Section /o "$(SecAutostartName)" SecAutostart
  WriteRegStr HKCU "${RUN_KEY}" "Quillrest" '"$INSTDIR\Quillrest.exe"'
SectionEnd

Function .onInit
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/AUTOSTART" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecAutostart}
  ${EndIf}
FunctionEnd

Section "un.$(UnSecProgramName)" UnSecProgram
  SectionIn RO
  SetShellVarContext current
  DeleteRegValue HKCU "${RUN_KEY}" "Quillrest"
  Delete "$SMPROGRAMS\Quillrest.lnk"
  !insertmacro QuillrestRemoveFiles
  Delete "$INSTDIR\Uninstall.exe"
  DeleteRegKey HKCU "${APP_KEY}"
SectionEnd

; Both places the program keeps its settings: the roaming folder, and a
; profile folder the user made beside the program.
Section /o "un.$(UnSecSettingsName)" UnSecSettings
  RMDir /r "${SETTINGS_DIR}"
  RMDir /r "$INSTDIR\profile"
SectionEnd

; Last, so that the folder is empty by now; a folder with files the user put
; there stays.
Section "-un.folder"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${UnSecSettings}
  ${EndIf}
FunctionEnd
