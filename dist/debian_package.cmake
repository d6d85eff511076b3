# The Debian package: the program in /usr/bin, its manual pages, the udev
# rule where udev reads the rules of packages, and the sample settings, the
# key-code page and a text of its own about the installed program among its
# documents, as Debian's policy (and lintian) asks.
set(kf_deb_version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}-1")
set(kf_deb_doc share/doc/keyforker)

# Compressed as Debian asks: the most, and without a name or time in the
# header, so that the same source makes the same package.
set(kf_deb_build ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(KF_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(KF_DEB_VERSION "${kf_deb_version}")
configure_file(debian/changelog.in ${kf_deb_build}/changelog.Debian @ONLY)
add_custom_command(
  OUTPUT ${kf_deb_build}/keyforker.1.gz ${kf_deb_build}/keyforker.ini.5.gz ${kf_deb_build}/changelog.Debian.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/keyforker.1 > ${kf_deb_build}/keyforker.1.gz
  COMMAND gzip -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/debian/keyforker.ini.5 > ${kf_deb_build}/keyforker.ini.5.gz
  COMMAND gzip -9n -c ${kf_deb_build}/changelog.Debian > ${kf_deb_build}/changelog.Debian.gz
  DEPENDS debian/keyforker.1 debian/keyforker.ini.5 ${kf_deb_build}/changelog.Debian
  VERBATIM)
add_custom_target(keyforker_deb_documents ALL
  DEPENDS ${kf_deb_build}/keyforker.1.gz ${kf_deb_build}/keyforker.ini.5.gz ${kf_deb_build}/changelog.Debian.gz)

install(TARGETS keyforker RUNTIME DESTINATION bin COMPONENT deb)
install(FILES ${kf_deb_build}/keyforker.1.gz DESTINATION share/man/man1 COMPONENT deb)
install(FILES ${kf_deb_build}/keyforker.ini.5.gz DESTINATION share/man/man5 COMPONENT deb)
install(FILES 60-keyforker.rules DESTINATION lib/udev/rules.d COMPONENT deb)
# The menu entry and its icon, drawn by scripts/make_icon.py.
install(FILES keyforker.desktop DESTINATION share/applications COMPONENT deb)
install(DIRECTORY icons/hicolor DESTINATION share/icons COMPONENT deb)
# The package's own README speaks of the installed program; the archive's
# speaks of its folder and of copying the udev rule, which the package has
# put in place already.
install(FILES keyforker.ini ${PROJECT_SOURCE_DIR}/docs/key-codes.md debian/copyright debian/README
              ${kf_deb_build}/changelog.Debian.gz
        DESTINATION ${kf_deb_doc} COMPONENT deb)
# The package is made for players' computers, not for the Debian archive:
# there is no bug of Debian's for its first upload to close.
install(FILES debian/lintian-overrides DESTINATION share/lintian/overrides RENAME keyforker COMPONENT deb)

set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Keyforker developers <keyforker@example.org>")
# utils, not games: the program lies in /usr/bin and plays no game itself.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is GTK 3's, loaded when the program starts: without it the
# program serves in the terminal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk-3-0")
# The synopsis is CPACK_PACKAGE_DESCRIPTION_SUMMARY; this is the text below
# it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Keyforker tells the keyboards of a computer apart, asks each of two
players, or up to eight, to press RETURN on their own keyboard, and then
sends, on top of every key a player types, the key that this player's
table in a settings file names, so that a game gets distinct keys for
every player. It can give each player a game pad worked by their keys.
It reads the keyboards through evdev and sends through uinput; its udev
rule lets the group input do both. Where a display is, it shows its
prompts in a window too, and its menu entry starts it with no terminal.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://example.org/keyforker")
set(CPACK_STRIP_FILES ON)

configure_file(cpack_per_generator.cmake.in ${CMAKE_BINARY_DIR}/cpack_per_generator.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_per_generator.cmake)
