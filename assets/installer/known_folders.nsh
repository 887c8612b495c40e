; The machine's folders as velk itself finds them: from the known-folder settings, which only
; an administrator can change, never from variables a user may set for themselves. The GUIDs
; are those of the SDK's knownfolders.h.
!define FOLDERID_ProgramFiles "{905E63B6-C1BF-494E-B29C-65B732D3D21A}"
!define FOLDERID_ProgramData "{62AB5D82-FDC1-4DC3-A9DD-070D1D495D97}"

; Sets `result` to the folder, or ends setup when Windows does not know it.
!macro KnownFolder id result
  System::Call 'shell32::SHGetKnownFolderPath(g "${id}", i 0, p 0, *p .r1) i .r0'
  ${If} $0 != 0
    MessageBox MB_ICONSTOP "Windows does not tell where its folder ${id} is (error $0)." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
  System::Call 'kernel32::lstrcpynW(w .s, p r1, i ${NSIS_MAX_STRLEN})'
  System::Call 'ole32::CoTaskMemFree(p r1)'
  Pop ${result}
!macroend
