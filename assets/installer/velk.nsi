; The setup program for Windows users: velk.exe for the whole machine in Program Files\velk, a
; Start-menu shortcut and an entry in Installed apps, and an uninstaller that leaves no tunnel
; behind. scripts/package makes it:
;   makensis -DVERSION=<x.y.z> -DVELK_EXE=<velk.exe> -DNOTICES=<THIRD-PARTY-NOTICES.txt>
;            -DUNINSTALLER_COPY=<uninstall.exe> [-DSIGN=<signing command>] -DOUT_FILE=<setup.exe>
;            velk.nsi
; The same inputs give the same bytes: no file times are stored.
Unicode true
Target amd64-unicode
!include LogicLib.nsh
!include FileFunc.nsh
!include MUI2.nsh
!include known_folders.nsh
!include running_velk.nsh

!ifndef VERSION | VELK_EXE | NOTICES | UNINSTALLER_COPY | OUT_FILE
  !error "VERSION, VELK_EXE, NOTICES, UNINSTALLER_COPY and OUT_FILE must be defined"
!endif

!define PUBLISHER "VelkVPN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\velk"

Name "velk"
OutFile "${OUT_FILE}"
; The manifest asks Windows for an administrator; Windows' own prompt refuses anyone else.
RequestExecutionLevel admin
SetCompressor /SOLID lzma
SetDateSave off
VIProductVersion "${VERSION}.0"
VIAddVersionKey ProductName "velk"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey CompanyName "${PUBLISHER}"
VIAddVersionKey FileDescription "velk setup"
VIAddVersionKey LegalCopyright "© ${PUBLISHER}"
VIAddVersionKey InternalName "velk setup"
VIAddVersionKey OriginalFilename "velk-${VERSION}-setup.exe"

; The uninstaller once made, before it is packed: signed when the setup program is, and kept for
; the list of checksums.
!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1" uninstall.exe' = 0
!endif
!uninstfinalize 'cp "%1" "${UNINSTALLER_COPY}"' = 0

!define MUI_FINISHPAGE_NOAUTOCLOSE
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var ProgramFilesFolder
Var ProgramDataFolder

!macro FindFolders
  !insertmacro KnownFolder ${FOLDERID_ProgramFiles} $ProgramFilesFolder
  !insertmacro KnownFolder ${FOLDERID_ProgramData} $ProgramDataFolder
!macroend

!macro RequireAdministrator
  ; With UAC turned off the manifest asks nothing; a standard user would fail half-way.
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP "Setup needs an administrator: velk is installed for every user of this computer." /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
!macroend

Function .onInit
  !insertmacro RequireAdministrator
  !insertmacro FindFolders
  ; Always the one folder that only administrators can change: velk runs elevated, so a
  ; folder of the user's choice could let anyone replace what it runs. /D is ignored.
  StrCpy $INSTDIR "$ProgramFilesFolder\velk"
  !insertmacro WaitUntilVelkEnds "Setup cannot replace velk while it runs."
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "/oname=velk.exe" "${VELK_EXE}"
  File "/oname=THIRD-PARTY-NOTICES.txt" "${NOTICES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateShortcut "$SMPROGRAMS\velk.lnk" "$INSTDIR\velk.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayName "velk"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" Publisher "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\velk.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoModify 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" NoRepair 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" EstimatedSize $0

  ; Where velk itself looks for it.
  ${IfNot} ${FileExists} "$ProgramFilesFolder\WireGuard\wireguard.exe"
    DetailPrint "WireGuard for Windows is not installed."
    MessageBox MB_ICONINFORMATION "velk needs WireGuard for Windows to connect, and it is not installed on this computer. Install it from wireguard.com before you connect; velk is installed now either way." /SD IDOK
  ${EndIf}
SectionEnd

Function un.onInit
  !insertmacro RequireAdministrator
  !insertmacro FindFolders
  !insertmacro WaitUntilVelkEnds "velk cannot be removed while it runs."
FunctionEnd

Section "Uninstall"
  Call un.RemoveTunnel

  Delete "$INSTDIR\velk.exe"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\velk.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ; The account number is the user's only key to their paid time.
  DetailPrint "Your account number stays in %APPDATA%\VelkVPN\account.json."
  MessageBox MB_ICONINFORMATION "velk is removed. Your account number stays in %APPDATA%\VelkVPN\account.json (for each Windows user who used velk): keep it to use your paid time again." /SD IDOK
SectionEnd

; Takes down the tunnel velk set up, as velk's own Disconnect does, before the program goes.
Function un.RemoveTunnel
  StrCpy $R0 "$ProgramFilesFolder\WireGuard"
  ; Asked the way velk asks: wg.exe knows the key of a running tunnel named velk.
  nsExec::Exec '"$R0\wg.exe" show velk public-key'
  Pop $0
  ${If} $0 == 0
    DetailPrint "Removing the velk tunnel"
    ; nsExec hands the program output handles: without them WireGuard shows a message box.
    nsExec::ExecToLog '"$R0\wireguard.exe" /uninstalltunnelservice velk'
    Pop $0
    ${If} $0 != 0
      MessageBox MB_ICONSTOP "The velk tunnel could not be removed (WireGuard ended with $0). Disconnect it in WireGuard, then remove velk again." /SD IDOK
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${EndIf}
  ; Only what velk writes: a folder that holds anything else, or is a link, stays.
  Delete "$ProgramDataFolder\VelkVPN\velk.conf"
  RMDir "$ProgramDataFolder\VelkVPN"
FunctionEnd
