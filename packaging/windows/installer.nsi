; The Windows installer: installs the program for the current user only (no administrator rights), adds a
; Start-menu shortcut and an entry in "Apps & features", and its uninstaller removes all of that again.
; /S installs or uninstalls without any window. makensis gets the names and paths with -D (see windows.cmake).

Unicode true
Target amd64-unicode  ; the program is 64-bit only
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all

!include FileFunc.nsh
!include MUI2.nsh
!include WinMessages.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP_ID}"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT_NAME}.lnk"
; The uninstall entry's value naming the outermost folder the first install made for $INSTDIR.
!define MADE_FOLDER_VALUE "MadeFolder"
; The exit status when a running copy stays open (NSIS's own for "stopped by the script").
!define EXIT_PROGRAM_STILL_RUNNING 2
; How long a running copy gets to end after it was asked to close.
!define CLOSE_WAIT_MS 10000

Name "${PRODUCT_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT_NAME}"
; An upgrade goes where the first install went, /D= or not.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT_NAME}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${FILES}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running copy keeps its program file in use, so Windows would refuse to replace or delete it. Before anything
; changes, each running copy (found by its window class) is asked to close and waited for; the user may instead
; close it and retry, or cancel. Silent, it is closed, and if it does not end the run stops with everything left
; as it was. The installer and the uninstaller each need their own copy of the function.
!macro DEFINE_CLOSE_RUNNING_COPIES prefix
  Function ${prefix}CloseRunningCopies
    look:
      FindWindow $0 "${WINDOW_CLASS}"
      IntCmp $0 0 none_running
      MessageBox MB_YESNOCANCEL|MB_ICONEXCLAMATION \
        "${PRODUCT_NAME} is running.$\r$\n$\r$\nYes: close it now.$\r$\nNo: try again, once you have closed it yourself.$\r$\nCancel: stop here and change nothing." \
        /SD IDYES IDNO look IDCANCEL stop
      System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
      System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r2'  ; SYNCHRONIZE, to wait for its end
      SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
      System::Call 'kernel32::WaitForSingleObject(p r2, i ${CLOSE_WAIT_MS}) i .r3'
      System::Call 'kernel32::CloseHandle(p r2)'
      IntCmp $3 0 look  ; WAIT_OBJECT_0: it ended; there may be another
      IfSilent stop look
    stop:
      SetErrorLevel ${EXIT_PROGRAM_STILL_RUNNING}
      Quit
    none_running:
  FunctionEnd
!macroend
!insertmacro DEFINE_CLOSE_RUNNING_COPIES ""
!insertmacro DEFINE_CLOSE_RUNNING_COPIES "un."

; The outermost folder of $INSTDIR that does not exist yet, which the install is about to make: the uninstaller
; removes the folders from $INSTDIR up to it and no others. An upgrade into the existing folder keeps what the
; first install recorded.
Function RecordFolderToMake
  StrCpy $0 "$INSTDIR"
  StrCpy $1 ""
  outward:
    IfFileExists "$0\*.*" found
    StrCpy $1 "$0"
    ${GetParent} "$0" $0
    StrCmp $0 "" found outward
  found:
  StrCmp $1 "" +2
    WriteRegStr HKCU "${UNINSTALL_KEY}" "${MADE_FOLDER_VALUE}" "$1"
FunctionEnd

; Removes $INSTDIR and the folders above it up to the one the install made, each only if empty; none if the
; install made none (a folder of the user's own, or one from before it kept count).
Function un.RemoveFoldersMade
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "${MADE_FOLDER_VALUE}"
  StrCmp $1 "" done
  ; Only a folder that is $INSTDIR or holds it: any other record is not this install's.
  StrLen $2 $1
  StrCpy $3 "$INSTDIR" $2
  StrCmp $3 $1 0 done
  StrCpy $3 "$INSTDIR" 1 $2
  StrCmp $3 "" upward
  StrCmp $3 "\" upward done
  upward:
    StrCpy $0 "$INSTDIR"
  next_up:
    RMDir "$0"
    StrCmp $0 $1 done
    ${un.GetParent} "$0" $0
    StrCmp $0 "" done next_up
  done:
FunctionEnd

Section "Install"
  Call CloseRunningCopies
  SetShellVarContext current
  Call RecordFolderToMake
  SetOutPath "$INSTDIR"
  File "${FILES}\${PROGRAM_FILE}"
  File "${FILES}\LICENSE.txt"
  File "${FILES}\THIRD-PARTY-NOTICES.txt"
  File "${FILES}\README.txt"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${PROGRAM_FILE}" "" "$INSTDIR\${PROGRAM_FILE}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
  Call un.CloseRunningCopies
  SetShellVarContext current
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\${PROGRAM_FILE}"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY-NOTICES.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\${UNINSTALLER}"
  Call un.RemoveFoldersMade
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
