# Writes OUTPUT, the page's script, from PARTS (a ;-separated list of files) joined in order: the
# parts of one closure, each a concern of the page (its calls into the game, the storage, the
# board, the clock, the sound, the dialogs, the menus, the keys, what the game calls, the start).
# JOINED keeps them as written; OUTPUT is that printed without comments or blanks by PRINTER
# (emscripten's script optimizer) under NODE, which finds its parser in NODE_MODULES. The file is
# rewritten only when its bytes change.
set(joined "")
foreach(part IN LISTS PARTS)
    file(READ ${part} text)
    if(NOT joined STREQUAL "")
        string(APPEND joined "\n")  # a blank line between two parts
    endif()
    string(APPEND joined "${text}")
endforeach()
file(WRITE ${JOINED} "${joined}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${NODE_MODULES} ${NODE} ${PRINTER} ${JOINED}
            minifyWhitespace
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE why
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR printed STREQUAL "")
    message(FATAL_ERROR "Could not print the page's script ${JOINED} without its comments: ${why}")
endif()
set(old "")
if(EXISTS ${OUTPUT})
    file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL printed)
    file(WRITE ${OUTPUT} "${printed}")
endif()
