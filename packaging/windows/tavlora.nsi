; The game's Windows installer, made by CMake with Debian's NSIS (makensis) from the files named on
; its command line: VERSION, VERSION_MAJOR, VERSION_MINOR, PROGRAM (tavlora.exe), SOUND, TABLE,
; ICON, COPYRIGHT and OUTFILE.
;
; It installs for the player alone, without administrator rights, into
; %LOCALAPPDATA%\Programs\Tavlora, or for every user of the machine into Program Files. Silently:
;   tavlora-setup.exe /S              for the player alone
;   tavlora-setup.exe /S /ALLUSERS    for the machine
; and /D=C:\Some\Folder, last on the line, installs into another folder.
;
; Setup and uninstaller run with the player's own rights (asInvoker): only an install or uninstall
; for everyone asks Windows for administrator rights, by starting this same program again, silent
; and elevated, with /ELEVATED and the choice on its command line, and waiting for it. The wizard
; itself, and so the game its Finish page starts, stays unelevated; a setup that was started
; elevated does not offer to start the game.
;
; The Start-menu entry and the entry in Add or Remove Programs are "Tavlora" for the machine's
; install and "Tavlora (current user)" for the player's, so that both installs side by side can be
; told apart. The entry's QuietUninstallString runs the uninstaller where it lies (_?=) so that
; whoever runs it gets its exit status; a copy of it removes it, and the folder, once it has ended.
;
; Exit status: 0 done; 5 administrator rights refused for an install or uninstall for everyone; 32
; (Windows' code for a file another program holds) the game is running, nothing was changed.
;
; The uninstaller removes what was installed but a table the player has played into: the table
; beside the program stays where installing again into that folder finds it, and never a player's
; own table in %APPDATA%\Tavlora.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavlora"
!define UNINSTALLER "uninstall.exe"
!define MACHINE_ENTRY "Tavlora"
!define PLAYER_ENTRY "Tavlora (current user)"
!define TABLE_FILE "highscores\highscores.dat"
!define GAME_RUNNING_STATUS 32
!define RIGHTS_REFUSED_STATUS 5
!define ERROR_CANCELLED 1223
; What the player is asked when the game runs; $1 is "install" or "remove".
!define GAME_RUNNING_TEXT "Tavlora is still running. Close the game, then choose Retry to $1 it, or Cancel to stop."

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

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

; "CurrentUser" or "AllUsers".
Var InstallMode
; The name of the Start-menu entry and of the entry in Add or Remove Programs for $InstallMode.
Var EntryName
; 1 when this process has administrator rights (TokenIsElevated).
Var Elevated
; 1 when it holds the elevated half of a split token: a player who is an administrator, with
; User Account Control on, started it with administrator rights.
Var ElevatedOverLimited
; 1 in the copy started elevated with /ELEVATED, which never starts another.
Var Relaunched
; The folder given with /D=, which the install mode's default must not replace.
Var FolderFromCommandLine
Var ModePage.AllUsers
Var ModePage.CurrentUser

Page custom ModePageShow ModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FolderPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Tavlora"
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame
!define MUI_PAGE_CUSTOMFUNCTION_SHOW FinishPageShow
!insertmacro MUI_PAGE_FINISH

!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.ConfirmPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE un.ConfirmPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; What both the setup and the uninstaller do: read their own rights, find a running game, and
; start themselves again with administrator rights.
!macro SharedFunctions UN

; $Elevated and $ElevatedOverLimited from this process's token.
Function ${UN}ReadRights
    StrCpy $Elevated 0
    StrCpy $ElevatedOverLimited 0
    System::Call 'kernel32::GetCurrentProcess()p.r0'
    System::Call 'advapi32::OpenProcessToken(p r0, i 8, *p .r1)i.r2'
    ${If} $2 != 0
        ; TokenElevationType (18): 2 is the full half of a split token; TokenElevation (20).
        System::Call 'advapi32::GetTokenInformation(p r1, i 18, *i .r3, i 4, *i .r4)i.r2'
        ${If} $2 != 0
        ${AndIf} $3 == 2
            StrCpy $ElevatedOverLimited 1
        ${EndIf}
        System::Call 'advapi32::GetTokenInformation(p r1, i 20, *i .r3, i 4, *i .r4)i.r2'
        ${If} $2 != 0
        ${AndIf} $3 != 0
            StrCpy $Elevated 1
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r1)'
    ${EndIf}
FunctionEnd

; $0 is 1 when the game in $INSTDIR runs: Windows lets nobody write the file of a running
; program, so a tavlora.exe there that cannot be opened for writing, for a sharing violation (32),
; is in use. Opening it changes nothing in it.
Function ${UN}IsGameRunning
    ; GENERIC_WRITE, shared with everyone, OPEN_EXISTING.
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\tavlora.exe", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0)p.R8 ?e'
    Pop $R9
    StrCpy $0 0
    ${If} $R8 == -1
        ${If} $R9 == 32
            StrCpy $0 1
        ${EndIf}
    ${Else}
        System::Call 'kernel32::CloseHandle(p R8)'
    ${EndIf}
FunctionEnd

; Until the game is closed: $0 is 1 then, 0 when the player chose Cancel. A silent run ends at once
; with status 32 and changes nothing. $1 is what the player is about to do, "install" or "remove".
Function ${UN}WaitForGameClosed
    ${Do}
        Call ${UN}IsGameRunning
        ${If} $0 == 0
            StrCpy $0 1
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel ${GAME_RUNNING_STATUS}
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${GAME_RUNNING_TEXT}" IDRETRY retry
        StrCpy $0 0
        Return
    retry:
    ${Loop}
FunctionEnd

; Starts this program again with administrator rights, Windows asking the player for them, with
; the parameters $R0, and waits for it: $R1 is its exit status, or 1223 when the rights were
; refused.
Function ${UN}RunElevated
    ; SHELLEXECUTEINFOW of 64-bit Windows, its gaps written out: SEE_MASK_NOCLOSEPROCESS and
    ; SEE_MASK_NOASYNC, the verb runas.
    System::Call '*(i 112, i 0x140, p $HWNDPARENT, w "runas", w "$EXEPATH", w "$R0", p 0, i 1, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0)p.r2'
    System::Call 'shell32::ShellExecuteExW(p r2)i.r3 ?e'
    Pop $4
    ${If} $3 == 0
        StrCpy $R1 $4
    ${Else}
        System::Call '*$2(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r5)'
        System::Call 'kernel32::WaitForSingleObject(p r5, i -1)'
        System::Call 'kernel32::GetExitCodeProcess(p r5, *i .R1)'
        System::Call 'kernel32::CloseHandle(p r5)'
    ${EndIf}
    System::Free $2
FunctionEnd

; The install mode from the command line: /ALLUSERS (any case) for the machine, /CurrentUser for
; the player, /ELEVATED for the copy started with administrator rights. $0 is 1 when one of the
; first two was given.
Function ${UN}ReadCommandLine
    ${GetParameters} $1
    StrCpy $0 0
    StrCpy $Relaunched 0
    ClearErrors
    ${GetOptions} $1 "/ELEVATED" $2
    ${IfNot} ${Errors}
        StrCpy $Relaunched 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${IfNot} ${Errors}
        StrCpy $InstallMode CurrentUser
        StrCpy $0 1
    ${EndIf}
    ClearErrors
    ${GetOptions} $1 "/ALLUSERS" $2
    ${IfNot} ${Errors}
        StrCpy $InstallMode AllUsers
        StrCpy $0 1
    ${EndIf}
FunctionEnd

!macroend
!insertmacro SharedFunctions ""
!insertmacro SharedFunctions "un."

; The Start menu, the entry's registry root and the default folder of $InstallMode.
Function UseInstallMode
    ${If} $InstallMode == AllUsers
        StrCpy $EntryName "${MACHINE_ENTRY}"
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\Tavlora"
    ${Else}
        StrCpy $EntryName "${PLAYER_ENTRY}"
        SetShellVarContext current
        GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; UserProgramFiles
        ${If} $INSTDIR == ""
            StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
        ${EndIf}
        StrCpy $INSTDIR "$INSTDIR\Tavlora"
    ${EndIf}
    ${If} $FolderFromCommandLine != ""
        StrCpy $INSTDIR $FolderFromCommandLine
    ${EndIf}
FunctionEnd

Function .onInit
    StrCpy $FolderFromCommandLine $INSTDIR
    StrCpy $InstallMode CurrentUser
    Call ReadRights
    Call ReadCommandLine
    Call UseInstallMode
FunctionEnd

; The first page: for the player alone (the default) or for everyone.
Function ModePageShow
    !insertmacro MUI_HEADER_TEXT "Choose Users" "Choose for which users you want to install Tavlora."
    nsDialogs::Create 1018
    Pop $0
    ${NSD_CreateLabel} 0 2u 100% 42u "Select whether you want to install Tavlora for yourself only or for all users of this computer. Installing for all users asks for administrator rights. $(^ClickNext)"
    Pop $0
    ${NSD_CreateRadioButton} 15u 50u -15u 10u "Install for &anyone using this computer"
    Pop $ModePage.AllUsers
    ${NSD_CreateRadioButton} 15u 70u -15u 10u "Install just for &me"
    Pop $ModePage.CurrentUser
    ${If} $InstallMode == AllUsers
        ${NSD_Check} $ModePage.AllUsers
    ${Else}
        ${NSD_Check} $ModePage.CurrentUser
    ${EndIf}
    nsDialogs::Show
FunctionEnd

Function ModePageLeave
    ${NSD_GetState} $ModePage.AllUsers $0
    ${If} $0 == ${BST_CHECKED}
        StrCpy $InstallMode AllUsers
    ${Else}
        StrCpy $InstallMode CurrentUser
    ${EndIf}
    Call UseInstallMode
FunctionEnd

; Install shows the shield when it will ask for administrator rights.
Function FolderPageShow
    GetDlgItem $0 $HWNDPARENT 1
    ${If} $InstallMode == AllUsers
    ${AndIf} $Elevated != 1
        SendMessage $0 ${BCM_SETSHIELD} 0 1
    ${Else}
        SendMessage $0 ${BCM_SETSHIELD} 0 0
    ${EndIf}
FunctionEnd

; Before anything is replaced: a game running from that folder is closed first, or the player
; stays on this page.
Function FolderPageLeave
    StrCpy $1 install
    Call WaitForGameClosed
    ${If} $0 == 0
        Abort
    ${EndIf}
FunctionEnd

; The game is not started with administrator rights it was never meant to have: the setup offers
; to start it only when it runs with the player's own rights.
Function FinishPageShow
    ${If} $ElevatedOverLimited == 1
        ${NSD_Uncheck} $mui.FinishPage.Run
        ShowWindow $mui.FinishPage.Run ${SW_HIDE}
    ${EndIf}
FunctionEnd

Function StartGame
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\tavlora.exe"'
FunctionEnd

; An install for everyone by a setup without administrator rights: its elevated copy does it,
; silently, while this one shows the progress and the Finish page.
Function InstallWithAdministratorRights
    ${Do}
        DetailPrint "Installing for everyone, with administrator rights, into $INSTDIR"
        StrCpy $R0 "/S /ALLUSERS /ELEVATED /D=$INSTDIR"
        Call RunElevated
        ${If} $R1 == 0
            Return
        ${ElseIf} $R1 == ${GAME_RUNNING_STATUS}
            ${If} ${Silent}
                SetErrorLevel ${GAME_RUNNING_STATUS}
                Quit
            ${EndIf}
            StrCpy $1 install
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${GAME_RUNNING_TEXT}" IDRETRY retry
            Abort "Tavlora is running: nothing was changed."
        ${ElseIf} $R1 == ${ERROR_CANCELLED}
            ${If} ${Silent}
                SetErrorLevel ${RIGHTS_REFUSED_STATUS}
                Quit
            ${EndIf}
            MessageBox MB_OK|MB_ICONSTOP "Installing Tavlora for all users needs administrator rights, and Windows did not give them. Choose Install just for me to install it for yourself without them."
            Abort "Not installed: no administrator rights."
        ${Else}
            ${If} ${Silent}
                SetErrorLevel $R1
                Quit
            ${EndIf}
            MessageBox MB_OK|MB_ICONSTOP "Installing Tavlora for all users stopped with status $R1."
            Abort "Not installed: the install for all users stopped with status $R1."
        ${EndIf}
    retry:
    ${Loop}
FunctionEnd

Section "Tavlora"
    ${If} $InstallMode == AllUsers
    ${AndIf} $Elevated != 1
    ${AndIf} $Relaunched != 1
        Call InstallWithAdministratorRights
        Return
    ${EndIf}
    ; Again here, for a silent run and for a game started since the folder page.
    StrCpy $1 install
    Call WaitForGameClosed
    ${If} $0 == 0
        Abort "Tavlora is running: nothing was changed."
    ${EndIf}

    SetOutPath "$INSTDIR"
    File "/oname=tavlora.exe" "${PROGRAM}"
    SetOutPath "$INSTDIR\sound"
    File "/oname=swish.wav" "${SOUND}"
    ; The table only where there is none: installing again, or a newer version, over a game the
    ; player has played, or into the folder an uninstall left the played table in, keeps the
    ; scores.
    SetOutPath "$INSTDIR\highscores"
    SetOverwrite off
    File "/oname=highscores.dat" "${TABLE}"
    SetOverwrite on
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; $SMPROGRAMS is the player's Start menu or every user's, as the install mode set it. The
    ; player's own menu may still hold the plain name an earlier install gave it.
    ${If} $InstallMode == CurrentUser
        Delete "$SMPROGRAMS\${MACHINE_ENTRY}.lnk"
    ${EndIf}
    CreateShortcut "$SMPROGRAMS\$EntryName.lnk" "$INSTDIR\tavlora.exe" "" "$INSTDIR\tavlora.exe" 0

    ; The entry in Add or Remove Programs: the player's (HKCU) or the machine's (HKLM).
    ${If} $InstallMode == AllUsers
        StrCpy $0 "/AllUsers"
    ${Else}
        StrCpy $0 "/CurrentUser"
    ${EndIf}
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "$EntryName"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Tavlora"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tavlora.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" $0'
    ; Run in place, so that its exit status is the caller's to read (not that of a copy it would
    ; start in the temporary folder and leave to run alone).
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" $0 /S _?=$INSTDIR'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

; "played" when the table beside the program is not the one the game ships (a player has entered
; a time, or it cannot be read to tell), "shipped" when it is, "none" when there is none.
Var TableState

; $TableState, comparing the table byte for byte with the shipped one this uninstaller carries.
Function un.ReadTableState
    StrCpy $TableState none
    IfFileExists "$INSTDIR\${TABLE_FILE}" 0 done
    StrCpy $TableState played
    InitPluginsDir
    File "/oname=$PLUGINSDIR\shipped-highscores.dat" "${TABLE}"
    ClearErrors
    FileOpen $1 "$INSTDIR\${TABLE_FILE}" r
    IfErrors done
    FileOpen $2 "$PLUGINSDIR\shipped-highscores.dat" r
    IfErrors closeTable
    ${Do}
        StrCpy $5 ""
        StrCpy $6 ""
        ClearErrors
        FileReadByte $1 $3
        ${If} ${Errors}
            StrCpy $5 end
        ${EndIf}
        ClearErrors
        FileReadByte $2 $4
        ${If} ${Errors}
            StrCpy $6 end
        ${EndIf}
        ${If} $5 != $6
        ${OrIf} $3 != $4
            ${Break}
        ${EndIf}
        ${If} $5 == end
            StrCpy $TableState shipped
            ${Break}
        ${EndIf}
    ${Loop}
    FileClose $2
closeTable:
    FileClose $1
done:
FunctionEnd

Function un.onInit
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/REMOVEFOLDER" $2
    ${IfNot} ${Errors}
        Call un.RemoveFolderOnceFree
        Quit
    ${EndIf}
    StrCpy $InstallMode CurrentUser
    Call un.ReadRights
    Call un.ReadCommandLine
    ; Started by hand rather than from the list of programs, without /AllUsers: the install this
    ; uninstaller sits in is the machine's when only the machine's entry names its folder.
    ${If} $0 == 0
        ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $1 != $INSTDIR
        ${AndIf} $2 == $INSTDIR
            StrCpy $InstallMode AllUsers
        ${EndIf}
    ${EndIf}
    ${If} $InstallMode == AllUsers
        StrCpy $EntryName "${MACHINE_ENTRY}"
        SetShellVarContext all
    ${Else}
        StrCpy $EntryName "${PLAYER_ENTRY}"
        SetShellVarContext current
    ${EndIf}
    Call un.ReadTableState
FunctionEnd

; The page that asks to uninstall says which times stay, and where.
Function un.ConfirmPageShow
    ${If} $TableState == played
        ${NSD_GetText} $mui.UnConfirmPage.Text $0
        ${NSD_SetText} $mui.UnConfirmPage.Text "$0$\r$\nYour best times stay in ${TABLE_FILE} in this folder, where installing Tavlora again finds them."
    ${EndIf}
FunctionEnd

Function un.ConfirmPageLeave
    StrCpy $1 remove
    Call un.WaitForGameClosed
    ${If} $0 == 0
        Abort
    ${EndIf}
FunctionEnd

; An uninstall for everyone by an uninstaller without administrator rights: its elevated copy
; does it, silently.
Function un.UninstallWithAdministratorRights
    ${Do}
        DetailPrint "Removing Tavlora for everyone, with administrator rights, from $INSTDIR"
        StrCpy $R0 "/S /AllUsers /ELEVATED _?=$INSTDIR"
        Call un.RunElevated
        ${If} $R1 == 0
            Return
        ${ElseIf} $R1 == ${GAME_RUNNING_STATUS}
            ${If} ${Silent}
                SetErrorLevel ${GAME_RUNNING_STATUS}
                Quit
            ${EndIf}
            StrCpy $1 remove
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${GAME_RUNNING_TEXT}" IDRETRY retry
            Abort "Tavlora is running: nothing was changed."
        ${ElseIf} $R1 == ${ERROR_CANCELLED}
            ${If} ${Silent}
                SetErrorLevel ${RIGHTS_REFUSED_STATUS}
                Quit
            ${EndIf}
            MessageBox MB_OK|MB_ICONSTOP "Removing Tavlora for all users needs administrator rights, and Windows did not give them."
            Abort "Not removed: no administrator rights."
        ${Else}
            ${If} ${Silent}
                SetErrorLevel $R1
                Quit
            ${EndIf}
            MessageBox MB_OK|MB_ICONSTOP "Removing Tavlora for all users stopped with status $R1."
            Abort "Not removed: the uninstall for all users stopped with status $R1."
        ${EndIf}
    retry:
    ${Loop}
FunctionEnd

; The uninstaller in the game's folder. Run in place (_?=) it cannot remove itself: a copy of it
; in the temporary folder, started with /REMOVEFOLDER, removes it and the folder once no program
; runs it any more, that is once this one has ended with its status.
Function un.RemoveUninstaller
    ${If} $EXEPATH != "$INSTDIR\${UNINSTALLER}"
        Delete "$INSTDIR\${UNINSTALLER}"
        Return
    ${EndIf}
    GetTempFileName $0
    CopyFiles /SILENT "$EXEPATH" $0
    Exec '"$0" /REMOVEFOLDER _?=$INSTDIR'
FunctionEnd

; The copy started with /REMOVEFOLDER: the uninstaller in $INSTDIR is removed once no program
; runs it (a minute at most, for a program that never ends), then the folder if it is empty,
; then this copy at the next start.
Function un.RemoveFolderOnceFree
    ${For} $1 1 600
        Delete "$INSTDIR\${UNINSTALLER}"
        ${IfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
            ${Break}
        ${EndIf}
        Sleep 100
    ${Next}
    RMDir "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
FunctionEnd

; Exactly what the installer put there, but a table the player has played into. The player's own
; table in %APPDATA%\Tavlora is theirs and stays.
Section "Uninstall"
    ${If} $InstallMode == AllUsers
    ${AndIf} $Elevated != 1
    ${AndIf} $Relaunched != 1
        Call un.UninstallWithAdministratorRights
    ${Else}
        StrCpy $1 remove
        Call un.WaitForGameClosed
        ${If} $0 == 0
            Abort "Tavlora is running: nothing was changed."
        ${EndIf}
        Delete "$INSTDIR\tavlora.exe"
        Delete "$INSTDIR\sound\swish.wav"
        RMDir "$INSTDIR\sound"
        ${If} $TableState != played
            Delete "$INSTDIR\${TABLE_FILE}"
            RMDir "$INSTDIR\highscores"
        ${EndIf}
        Call un.RemoveUninstaller
        RMDir "$INSTDIR"
        Delete "$SMPROGRAMS\$EntryName.lnk"
        ${If} $InstallMode == CurrentUser
            Delete "$SMPROGRAMS\${MACHINE_ENTRY}.lnk"
        ${EndIf}
        DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ${EndIf}
    ${If} $TableState == played
        DetailPrint "Your best times stay in $INSTDIR\${TABLE_FILE}."
    ${EndIf}
SectionEnd
