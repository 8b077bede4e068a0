# Writes the page's files that hold the game's figures: runs PRINTER (print_page_figures built
# for node) under NODE, keeps what it prints in FIGURES (a JSON object of names and values, read
# by the web tests too), and writes each of TEMPLATES (a ;-separated list) to the file of the
# same place in OUTPUTS with every @NAME@ in it replaced by that figure's value. A file is
# rewritten only when its bytes change.
execute_process(
    COMMAND ${NODE} ${PRINTER}
    OUTPUT_VARIABLE json
    ERROR_VARIABLE why
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR json STREQUAL "")
    message(FATAL_ERROR "Could not work out the page's figures with ${PRINTER}: ${why}")
endif()
set(old "")
if(EXISTS ${FIGURES})
    file(READ ${FIGURES} old)
endif()
if(NOT old STREQUAL json)
    file(WRITE ${FIGURES} "${json}")
endif()
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
    string(JSON name MEMBER "${json}" ${i})
    string(JSON ${name} GET "${json}" ${name})
endforeach()
list(LENGTH TEMPLATES templates)
math(EXPR last "${templates} - 1")
foreach(i RANGE ${last})
    list(GET TEMPLATES ${i} template)
    list(GET OUTPUTS ${i} output)
    # A name the figures do not hold would be left out silently.
    file(READ ${template} written)
    string(REGEX MATCHALL "@[A-Z_]+@" wanted "${written}")
    foreach(placeholder IN LISTS wanted)
        string(REGEX REPLACE "^@(.*)@$" "\\1" name ${placeholder})
        if(NOT DEFINED ${name})
            message(FATAL_ERROR "${template} asks for the figure ${name}, which ${PRINTER} has not")
        endif()
    endforeach()
    configure_file(${template} ${output} @ONLY)
endforeach()
