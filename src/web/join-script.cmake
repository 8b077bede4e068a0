# Writes OUTPUT, the page's script, from PARTS (a ;-separated list of files) joined in order: the
# parts of one closure, each a concern of the page (its calls into the game, the storage, the
# board, the clock, the sound, the dialogs, the menus, the keys, what the game calls, the start).
# The file is rewritten only when its bytes change.
set(joined "")
foreach(part IN LISTS PARTS)
    file(READ ${part} text)
    if(NOT joined STREQUAL "")
        string(APPEND joined "\n")  # a blank line between two parts
    endif()
    string(APPEND joined "${text}")
endforeach()
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL joined)
    file(WRITE ${OUTPUT} "${joined}")
endif()
