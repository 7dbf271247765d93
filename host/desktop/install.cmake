# Run by `cmake --install`: the desktop entry, whose Exec names the installed host under the
# prefix chosen at install time (not the one known when the build was configured).
set(TAVELUNE_EXEC "${CMAKE_INSTALL_PREFIX}/bin/tavelunelive")
configure_file("${TAVELUNE_DESKTOP_TEMPLATE}"
               "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/fr.tavelune.live.desktop" @ONLY)
message(STATUS "Installing: $ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/fr.tavelune.live.desktop")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
file(CREATE_LINK "../lib/tavelunelive/bin/tavelunelive"
     "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/tavelunelive" SYMBOLIC)
