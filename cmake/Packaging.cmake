# Man pages, the demo image and the Debian package.
#
# The man pages (man/*.1, the version filled in) are installed gzipped to
# <prefix>/share/man/man1 by `make install`.  `make package` makes
# build/qx71_<version>_<arch>.deb through CPack: the programs in /usr/bin,
# the module files in /usr/lib/qx71 and the help file in /usr/share/qx71
# (where the program looks beside its bin folder), the man pages, and the
# demo radio image as /usr/share/qx71/demo-radio.img.

set(QX71_MAN_PAGES qx71 qx71-radio qx71-codeplug)
set(_man_gz)
foreach(page ${QX71_MAN_PAGES})
  set(VERSION ${PROJECT_VERSION})
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.1.gz
    COMMAND gzip -9 -n -k -f ${page}.1
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.1
    VERBATIM)
  list(APPEND _man_gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(qx71_man_pages ALL DEPENDS ${_man_gz})
install(FILES ${_man_gz} DESTINATION share/man/man1)

if(TARGET qx71_demo_image)
  install(FILES ${CMAKE_BINARY_DIR}/demo-radio.img DESTINATION share/qx71)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qx71)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "service software for the QX71 mobile radio")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads, archives, programs and clones QX71 codeplugs over the radio bus, with a virtual radio (qx71-radio) and the command-line companion qx71-codeplug.")
set(CPACK_PACKAGE_CONTACT "QX71 service software maintainers <qx71@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The module files take the program's own services from the executable
# that loads them; dpkg-shlibdeps need not resolve those.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
include(CPack)
