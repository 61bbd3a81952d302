# Where an installation puts things. The installed tree keeps the build
# tree's shape under one private folder, <prefix>/lib/billiards: bin/ (the
# programs), plugins/ (the controls), res/ (resource packs, pictures,
# sounds) and the sample hall folder (config/, kvshow/, KvMagicAction/, the
# parent of the game folder res/). The programs find plugins and resources
# by one rule in both trees, beside their own bin folder (<bin>/../plugins,
# <bin>/../res). <prefix>/bin holds links to the programs: Qt takes a
# program's folder from the file the link names, so a program started
# through its link still finds its own tree.
set(BILLIARDS_INSTALL_ROOT lib/billiards)
set(BILLIARDS_INSTALL_BINDIR ${BILLIARDS_INSTALL_ROOT}/bin)
set(BILLIARDS_INSTALL_PLUGINDIR ${BILLIARDS_INSTALL_ROOT}/plugins)
set(BILLIARDS_INSTALL_LIBDIR ${BILLIARDS_INSTALL_ROOT}/lib)
# The project's shared libraries (the timer and message-box blocks, shared
# by the program and its plugins) lie in lib/ beside bin/ and plugins/, as
# in the build tree; installed programs and plugins find them from their own
# folder, wherever the tree is.
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
