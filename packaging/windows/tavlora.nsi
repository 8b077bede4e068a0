; The game's Windows installer, made by CMake with Debian's NSIS (makensis) from the files named on
; its command line: VERSION, VERSION_MAJOR, VERSION_MINOR, PROGRAM (tavlora.exe), SOUND, TABLE,
; ICON, COPYRIGHT and OUTFILE.
;
; It installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Tavlora, or for every user of the machine into Program Files. Silently:
;   tavlora-setup.exe /S              for the player alone
;   tavlora-setup.exe /S /ALLUSERS    for the machine
; and /D=C:\Some\Folder, last on the line, installs into another folder.
; The uninstaller removes what was installed and never a player's own table in %APPDATA%\Tavlora.

Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavlora"
!define UNINSTALLER "uninstall.exe"

Name "Tavlora"
OutFile "${OUTFILE}"
BrandingText "Tavlora ${VERSION}"

VIProductVersion "${VERSION_MAJOR}.${VERSION_MINOR}.0.0"
VIFileVersion "${VERSION_MAJOR}.${VERSION_MINOR}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tavlora"
VIAddVersionKey /LANG=1033 "CompanyName" "Tavlora"
VIAddVersionKey /LANG=1033 "FileDescription" "Tavlora Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${COPYRIGHT}"

; Per-user by default, per-machine when chosen on the first page or with /ALLUSERS.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "Tavlora"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_FUNCTION KeepFolderFromCommandLine
!define MULTIUSER_INIT_FUNCTIONQUIT QuitRefused
!define MULTIUSER_INIT_un.FUNCTIONQUIT un.QuitRefused
!define MULTIUSER_MUI
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\tavlora.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Tavlora"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The folder given with /D=, which the install mode's default must not replace.
Var FolderFromCommandLine

Function .onInit
    StrCpy $FolderFromCommandLine $INSTDIR
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function KeepFolderFromCommandLine
    ${If} $FolderFromCommandLine != ""
        StrCpy $INSTDIR $FolderFromCommandLine
    ${EndIf}
FunctionEnd

; A per-machine install asked for by a player who may not make one: said on the way out, and
; told to a silent caller by the exit status (5, access denied).
Function QuitRefused
    SetErrorLevel 5
    Quit
FunctionEnd

Function un.QuitRefused
    SetErrorLevel 5
    Quit
FunctionEnd

Section "Tavlora"
    SetOutPath "$INSTDIR"
    File "/oname=tavlora.exe" "${PROGRAM}"
    SetOutPath "$INSTDIR\sound"
    File "/oname=swish.wav" "${SOUND}"
    ; The table only where there is none: installing again, or a newer version, over a game the
    ; player has played keeps the scores beside it.
    SetOutPath "$INSTDIR\highscores"
    SetOverwrite off
    File "/oname=highscores.dat" "${TABLE}"
    SetOverwrite on
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; $SMPROGRAMS is the player's Start menu or every user's, as the install mode set it.
    CreateShortcut "$SMPROGRAMS\Tavlora.lnk" "$INSTDIR\tavlora.exe" "" "$INSTDIR\tavlora.exe" 0

    ; The entry in Add or Remove Programs: the player's (HKCU) or the machine's (HKLM).
    ${If} $MultiUser.InstallMode == "AllUsers"
        StrCpy $0 "/AllUsers"
    ${Else}
        StrCpy $0 "/CurrentUser"
    ${EndIf}
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Tavlora"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Tavlora"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavlora.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" $0'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" $0 /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    ; Started by hand rather than from the list of programs, without /AllUsers: the install this
    ; uninstaller sits in is the machine's when only the machine's entry names its folder.
    ${If} $MultiUser.InstallMode == "CurrentUser"
        ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $0 != $INSTDIR
        ${AndIf} $1 == $INSTDIR
        ${AndIf} $MultiUser.Privileges == "Admin"
            Call un.MultiUser.InstallMode.AllUsers
        ${EndIf}
    ${EndIf}
FunctionEnd

; Exactly what the installer put there. The player's own table in %APPDATA%\Tavlora is theirs
; and stays.
Section "Uninstall"
    Delete "$INSTDIR\tavlora.exe"
    Delete "$INSTDIR\sound\swish.wav"
    RMDir "$INSTDIR\sound"
    Delete "$INSTDIR\highscores\highscores.dat"
    RMDir "$INSTDIR\highscores"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Tavlora.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
