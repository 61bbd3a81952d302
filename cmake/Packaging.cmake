# Install rules for the programs and their data (the layout is in
# cmake/InstallLayout.cmake; the plugins install themselves through
# billiards_plugin) and the Debian package: `cmake --install build --prefix P`
# gives a working system, `cpack -G DEB` in the build folder a package.

# The programs a player or a table operator runs; the asset generator and the
# tests stay in the build.
set(billiards_programs Billiards billiards-server billiards-bot billiards-hall billiards-hall-window
                       billiards-lobby
                       desk-practice desk-sim billiards-verify)
set(installed_programs)
foreach(program IN LISTS billiards_programs)
  if(TARGET ${program})
    list(APPEND installed_programs ${program})
  endif()
endforeach()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${BILLIARDS_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/play/billiards-play
                 ${PROJECT_SOURCE_DIR}/tools/host/billiards-host
        DESTINATION ${BILLIARDS_INSTALL_BINDIR})
list(APPEND installed_programs billiards-play billiards-host)

# The project's shared libraries that the programs and plugins link, found
# by walking the source tree (the tests' own stay in the build).
function(billiards_collect_shared_libraries dir out)
  set(found ${${out}})
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${child})
    if(NOT relative MATCHES "^(tests|bench|fuzz)(/|$)")
      billiards_collect_shared_libraries(${child} found)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
set(shared_libraries)
billiards_collect_shared_libraries(${PROJECT_SOURCE_DIR} shared_libraries)
if(shared_libraries)
  install(TARGETS ${shared_libraries} LIBRARY DESTINATION ${BILLIARDS_INSTALL_LIBDIR})
endif()

# The generated resources and the sample hall folder beside them (keep the
# folder names in step with assetgen's HallContent).
install(DIRECTORY ${BILLIARDS_RESOURCE_DIR} DESTINATION ${BILLIARDS_INSTALL_ROOT})
foreach(folder IN ITEMS config kvshow KvMagicAction)
  install(DIRECTORY ${BILLIARDS_HALL_DIR}/${folder} DESTINATION ${BILLIARDS_INSTALL_ROOT})
endforeach()

# <prefix>/bin: relative links, so that the tree can be moved (DESTDIR,
# packages) and the programs keep finding their own folder.
install(CODE "set(billiards_programs \"${installed_programs}\")
set(bindir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
file(MAKE_DIRECTORY \"\${bindir}\")
foreach(program IN LISTS billiards_programs)
  message(STATUS \"Linking: \${bindir}/\${program}\")
  file(REMOVE \"\${bindir}/\${program}\")
  file(CREATE_LINK \"../${BILLIARDS_INSTALL_BINDIR}/\${program}\" \"\${bindir}/\${program}\"
       SYMBOLIC)
endforeach()")

# The files that name installed paths are written when installing: --prefix
# may differ from the configured prefix, and a package is staged under
# DESTDIR. The desktop entries start the hall window and a game against the bot (its icon is found
# by name in the icon theme); the bus service file lets the session bus
# start the installed program for any user's hall, with no -RegServer.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/billiards.svg
        DESTINATION share/icons/hicolor/scalable/apps)
install(CODE "set(billiards_templates \"${PROJECT_SOURCE_DIR}/packaging\")
set(billiards_bindir \"${BILLIARDS_INSTALL_BINDIR}\")
set(BILLIARDS_VERSION \"${PROJECT_VERSION}\")")
install(CODE [[
function(billiards_install_configured template destination)
  set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${destination}")
  message(STATUS "Installing: ${file}")
  configure_file("${billiards_templates}/${template}" "${file}" @ONLY)
  set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} "${file}" PARENT_SCOPE)
endfunction()
set(BILLIARDS_PREFIX "${CMAKE_INSTALL_PREFIX}")
# The bus splits Exec like a shell: a path with anything but plain
# characters goes in single quotes, as the program's own -RegServer writes it.
set(BILLIARDS_PROGRAM_EXEC "${CMAKE_INSTALL_PREFIX}/${billiards_bindir}/Billiards")
if(BILLIARDS_PROGRAM_EXEC MATCHES "[^A-Za-z0-9/._+,:@%-]")
  string(REPLACE "'" "'\\''" BILLIARDS_PROGRAM_EXEC "${BILLIARDS_PROGRAM_EXEC}")
  set(BILLIARDS_PROGRAM_EXEC "'${BILLIARDS_PROGRAM_EXEC}'")
endif()
billiards_install_configured(billiards.desktop.in share/applications/billiards.desktop)
billiards_install_configured(billiards-play.desktop.in share/applications/billiards-play.desktop)
billiards_install_configured(Billiards.StartGame.service.in
                             share/dbus-1/services/Billiards.StartGame.service)
# The lobby and its table servers as system services (enabled by the
# operator once /etc/billiards holds their settings and the secret).
billiards_install_configured(systemd/billiards-lobby.service.in
                             lib/systemd/system/billiards-lobby.service)
billiards_install_configured(systemd/billiards-server@.service.in
                             lib/systemd/system/billiards-server@.service)
]])
# What an operator copies to /etc/billiards to start from.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/systemd/lobby.json
              ${PROJECT_SOURCE_DIR}/packaging/systemd/server-east.conf
        DESTINATION share/doc/billiards/examples)

# A manual page for every installed program (section 6 for those a player
# runs, 1 for the tools), compressed as the distribution ships them, and the
# copyright statement.
find_program(BILLIARDS_GZIP gzip)
set(man_pages)
foreach(program IN LISTS installed_programs)
  file(GLOB page ${PROJECT_SOURCE_DIR}/packaging/man/${program}.[16])
  if(NOT page)
    message(FATAL_ERROR "${program} is installed but has no page in packaging/man")
  endif()
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[16]$" section ${name})
  if(BILLIARDS_GZIP)
    set(compressed ${PROJECT_BINARY_DIR}/man/${name}.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${BILLIARDS_GZIP} ${page} ${compressed}
      DEPENDS ${page} VERBATIM)
    list(APPEND man_pages ${compressed})
    install(FILES ${compressed} DESTINATION share/man/man${section})
  else()
    install(FILES ${page} DESTINATION share/man/man${section})
  endif()
endforeach()
add_custom_target(billiards_man_pages ALL DEPENDS ${man_pages})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/billiards)

# The Debian package. DESTDIR staging keeps the prefix /usr while packing,
# so that the desktop entry names /usr/bin/billiards-play.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME billiards)
set(CPACK_PACKAGE_VENDOR "Billiards developers")
set(BILLIARDS_PACKAGE_MAINTAINER "Billiards developers <billiards@example.org>"
    CACHE STRING "the Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${BILLIARDS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${BILLIARDS_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "two-player eight-ball pool for the game hall")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "The player's side of an online eight-ball pool game: the Billiards table program, its "
       "desk, chat, person list and board plugins, a lobby with accounts, rooms and tables over "
       "several table servers, a table server, a bot opponent, a hall stand-in, a practice "
       "table and billiards-play, which starts a game against the bot.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The shared libraries come from dpkg-shlibdeps; what it cannot see: the
# bus (the hall reaches the program through it, billiards-play runs a
# private one), Qt's extra image formats and the GL driver.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The lobby's database drivers are plugins of Qt SQL: SQLite always,
# PostgreSQL when the operator names one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "dbus, qt6-image-formats-plugins, libgl1-mesa-dri, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql, postgresql")
# The table's texts are Chinese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
include(CPack)
