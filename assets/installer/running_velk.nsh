; Windows keeps a running program's file from being written: setup or removal would stop
; half-way. So before anything changes, a running velk is asked to be closed first; silent
; runs end with error level 2 instead.
!macro WaitUntilVelkEnds refusal
  ${If} ${FileExists} "$INSTDIR\velk.exe"
    ${Do}
      ClearErrors
      FileOpen $0 "$INSTDIR\velk.exe" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "velk is running. Quit it (Settings, Quit), then choose Retry.$\n$\n${refusal}" /SD IDCANCEL IDCANCEL`
        SetErrorLevel 2
        Quit
      ${EndIf}
    ${Loop}
  ${EndIf}
!macroend
