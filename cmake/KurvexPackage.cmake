# What an installation holds besides the programs and their desktop files (those are installed where
# their targets are made), and the Debian package CPack makes of it: `cpack` in a build tree, or
# tools/package.sh from a clean checkout.
#
# CPack rather than a debian/ folder: the package is made from the same install() rules as any
# installation, from a build tree that is already there (the package check of the test suite costs
# one install and no second build), and it needs no more than dpkg-dev; the dependencies are still
# Debian's own computation (dpkg-shlibdeps). The version is the project's (kurvex --version).

set(KURVEX_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kurvex)
set(KURVEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(KURVEX_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)

# Debian's files are compressed with gzip -9n: the best compression and no name or time stamp, so
# the same input makes the same package.
find_program(KURVEX_GZIP gzip REQUIRED)
set(KURVEX_GZIPPED)
function(kurvex_gzip source target)
  add_custom_command(OUTPUT ${target}
                     COMMAND ${KURVEX_GZIP} -9nc ${source} > ${target}
                     DEPENDS ${source} VERBATIM)
  set(KURVEX_GZIPPED ${KURVEX_GZIPPED} ${target} PARENT_SCOPE)
endfunction()

# The manual pages carry the project's version in their header.
set(KURVEX_MAN_PAGES kurvex-cli)
if(KURVEX_BUILD_GUI)
  list(APPEND KURVEX_MAN_PAGES kurvex)
endif()
foreach(page IN LISTS KURVEX_MAN_PAGES)
  configure_file(${KURVEX_PACKAGING_DIR}/man/${page}.1.in ${KURVEX_PACKAGING_OUT}/${page}.1 @ONLY)
  kurvex_gzip(${KURVEX_PACKAGING_OUT}/${page}.1 ${KURVEX_PACKAGING_OUT}/${page}.1.gz)
  install(FILES ${KURVEX_PACKAGING_OUT}/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# Kurvex is its own upstream, so the package is a native one: its changelog is changelog.gz.
kurvex_gzip(${KURVEX_PACKAGING_DIR}/debian/changelog ${KURVEX_PACKAGING_OUT}/changelog.gz)
add_custom_target(kurvex_packaging_files ALL DEPENDS ${KURVEX_GZIPPED})
install(FILES ${KURVEX_PACKAGING_OUT}/changelog.gz ${KURVEX_PACKAGING_DIR}/debian/copyright
        DESTINATION ${KURVEX_DOC_DIR})

file(GLOB KURVEX_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.kvx ${PROJECT_SOURCE_DIR}/examples/*.json)
install(FILES ${KURVEX_EXAMPLES} DESTINATION ${KURVEX_DOC_DIR}/examples)

if(KURVEX_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/org.example.kurvex.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kurvex team")
set(CPACK_PACKAGE_CONTACT "Kurvex team <kurvex-team@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://kurvex.example.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Read at run time, not linked: the Russian texts of Qt's own buttons, and the opener of the help
# pages and the web site.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "function plotter: explicit, parametric and polar graphs
Kurvex plots functions on a metric sheet. Any number of graphs, each
explicit y = f(x), parametric x(t), y(t) or polar r(a), are given as text
in a small expression language and drawn with axes, a ruler and an endless
zoom. The program shows the integral and the area of the current graph,
prints the sheet at its physical scale, exports it as PNG, SVG or PDF and
keeps the graphs in .kvx files. The user interface is in Russian.
.
kurvex-cli brings the expression engine, the documents and the tracing of
the sheet to the command line.")
include(CPack)
