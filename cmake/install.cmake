# What `cmake --install` puts where, and the Debian package made of it (`make package`).

set(icon_sizes ${TAVLORA_ICON_SIZES})

install(TARGETS tavlora RUNTIME DESTINATION ${TAVLORA_INSTALL_GAMESDIR})
install(TARGETS tavlora_swish LIBRARY DESTINATION ${TAVLORA_INSTALL_PLUGINDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The shipped table is installed read-only: players who may not write it get a copy of their own.
install(FILES ${CMAKE_SOURCE_DIR}/highscores/highscores.dat
        DESTINATION ${TAVLORA_INSTALL_DATADIR}/highscores)
install(FILES ${CMAKE_SOURCE_DIR}/sound/swish.wav DESTINATION ${TAVLORA_INSTALL_DATADIR}/sound)

install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TAVLORA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/${TAVLORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/tavlora.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${TAVLORA_APP_ID}.svg)
foreach(size IN LISTS icon_sizes)
    install(FILES ${CMAKE_SOURCE_DIR}/desktop/icons/tavlora-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TAVLORA_APP_ID}.png)
endforeach()

# Man page and changelog go in gzipped, without a time stamp, so the package is the same
# whenever it is built.
function(tavlora_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9 -n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${source}"
        VERBATIM)
endfunction()
tavlora_gzip(${CMAKE_SOURCE_DIR}/desktop/tavlora.6 ${CMAKE_BINARY_DIR}/tavlora.6.gz)
tavlora_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_target(tavlora_compressed_docs ALL
    DEPENDS ${CMAKE_BINARY_DIR}/tavlora.6.gz ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/tavlora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavlora)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tavlora developers")
set(CPACK_PACKAGE_CONTACT "The Tavlora developers <developers@tavlora.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fifteen-tile sliding puzzle against the clock")
# CPack puts the summary first and indents these lines; an empty line becomes " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tavlora is the classic puzzle of fifteen numbered tiles on a four-by-four
board with one empty cell. New Game shuffles the tiles with 250 random moves
and starts a clock; slide them back into order with the arrow keys or the
mouse.

The five best times are kept with the names of their players. When the
installed table cannot be written, every player keeps a table of their own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without Liberation Sans, the metric twin of Arial, "12" and "13" do not fit their tiles.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
