# Windows' libraries that the game needs only for some players, or only later: an import
# library whose functions load their DLL at the first call of any of them (mingw-w64's delay
# import, its loader in delayimp), so that the program starts without it.
# tavlora_delay_import(DLL FUNCTION...) makes the target tavlora_delayed_DLL to link in place of
# DLL; only FUNCTION... can be called through it.
function(tavlora_delay_import dll)
    set(folder ${CMAKE_BINARY_DIR}/delay-import)
    list(JOIN ARGN "\n" exports)
    file(CONFIGURE OUTPUT ${folder}/${dll}.def CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n")
    set(library ${folder}/lib${dll}-delayed.a)
    add_custom_command(OUTPUT ${library}
        COMMAND ${CMAKE_DLLTOOL} --input-def ${folder}/${dll}.def --output-delaylib ${library}
        DEPENDS ${folder}/${dll}.def
        COMMENT "Making the delay-import library of ${dll}.dll"
        VERBATIM)
    add_custom_target(tavlora_delayed_${dll}_library DEPENDS ${library})
    add_library(tavlora_delayed_${dll} INTERFACE)
    add_dependencies(tavlora_delayed_${dll} tavlora_delayed_${dll}_library)
    target_link_libraries(tavlora_delayed_${dll} INTERFACE ${library} delayimp)
endfunction()

# The swish's sound: loaded at the first swish.
tavlora_delay_import(winmm PlaySoundA waveOutGetNumDevs)
# The player's own folder: loaded when the table beside the program is not the player's.
tavlora_delay_import(shell32 SHGetKnownFolderPath)
# A screen reader's board: loaded at the first WM_GETOBJECT, with COM's own accessibility.
tavlora_delay_import(oleacc LresultFromObject CreateStdAccessibleObject)
tavlora_delay_import(oleaut32 SysAllocString)
# COM itself: started for a screen reader's first WM_GETOBJECT, and to free the player's folder's
# name; Wine loads it with its remote-call machinery, which a start without either never needs.
tavlora_delay_import(ole32 CoCreateInstance CoInitializeEx CoTaskMemFree CoUninitialize)
