# What `cmake --install` puts under the prefix, in three components that
# cpack makes into three Debian packages:
#
#   runtime (libwmlfilter1)
#     lib/libwmlfilter.so.1.0.0, .so.1        the filter
#     lib/libquarnel.so.1.0.0, .so.1          our stand-in for the host's utility library
#   dev (libwmlfilter-dev)
#     lib/libwmlfilter.so, lib/libquarnel.so  the development symlinks
#     include/wmlfilter/host/*.h               the host contract, C and C++
#     include/wmlfilter/quarnel/quarnel_control.h  setting the utility library's options
#     lib/pkgconfig/wmlfilter.pc               for pkg-config
#     lib/cmake/wmlfilter/                     for find_package(wmlfilter): wmlfilter::wmlfilter
#   host (wmlhost)
#     bin/wmlhost, share/man/man1/wmlhost.1.gz the host program and its page
#
# Each package also has share/doc/PACKAGE/ with the copyright and the
# changelog. Installed outside the system's library directory, everything
# is found relative to where it lies, so the tree works wherever it is put
# (cmake --install --prefix P).
include(CMakePackageConfigHelpers)

install(TARGETS wmlfilter quarnel EXPORT wmlfilterTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)

# host/ is the whole contract, and includes only itself, so it is installed
# as it stands, with the header that sets our utility library's options: a
# host includes <wmlfilter/host/filter_api.h> with -I.../include, so that
# no folder of its own can stand in for ours.
file(GLOB WML_CONTRACT_HEADERS ${PROJECT_SOURCE_DIR}/host/*.h)
install(FILES ${WML_CONTRACT_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wmlfilter/host COMPONENT dev)
install(FILES ${PROJECT_SOURCE_DIR}/quarnel/quarnel_control.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wmlfilter/quarnel COMPONENT dev)

# pkg-config: the prefix is found from the .pc file's own place.
set(WML_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(WML_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(WML_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(WML_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH pc_to_prefix /prefix/${WML_PC_DIR} /prefix)
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(WML_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  set(WML_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(WML_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/wmlfilter.pc.in ${PROJECT_BINARY_DIR}/wmlfilter.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/wmlfilter.pc DESTINATION ${WML_PC_DIR} COMPONENT dev)

# find_package(wmlfilter): the imported target wmlfilter::wmlfilter (and
# wmlfilter::quarnel, which it needs at link time).
set(WML_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wmlfilter)
install(EXPORT wmlfilterTargets NAMESPACE wmlfilter:: DESTINATION ${WML_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/wmlfilterConfig.cmake.in
  ${PROJECT_BINARY_DIR}/wmlfilterConfig.cmake INSTALL_DESTINATION ${WML_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/wmlfilterConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/wmlfilterConfig.cmake ${PROJECT_BINARY_DIR}/wmlfilterConfigVersion.cmake
  DESTINATION ${WML_CMAKE_DIR} COMPONENT dev)

# The manual page and the changelog as Debian keeps them: compressed with
# no time stamp (gzip -n), so the same sources give the same files.
find_program(WML_GZIP gzip)
function(wml_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${WML_GZIP} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

set(WML_PACKAGES runtime libwmlfilter${PROJECT_VERSION_MAJOR} dev libwmlfilter-dev)
if(TARGET wmlhost)
  install(TARGETS wmlhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
  list(APPEND WML_PACKAGES host wmlhost)
  if(WML_GZIP)
    wml_gzip(${PROJECT_SOURCE_DIR}/wmlhost/wmlhost.1 ${PROJECT_BINARY_DIR}/wmlhost.1.gz)
    add_custom_target(wml_manual ALL DEPENDS ${PROJECT_BINARY_DIR}/wmlhost.1.gz)
    install(FILES ${PROJECT_BINARY_DIR}/wmlhost.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT host)
  else()
    install(FILES ${PROJECT_SOURCE_DIR}/wmlhost/wmlhost.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT host)
  endif()
endif()

# Each package's share/doc/PACKAGE: the licence as a Debian copyright file,
# the changelog in Debian's form (CHANGELOG.md has the whole list); and the
# README with the development files.
if(WML_GZIP)
  wml_gzip(${PROJECT_SOURCE_DIR}/cmake/debian/changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_target(wml_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
endif()
while(WML_PACKAGES)
  list(POP_FRONT WML_PACKAGES component package)
  set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package})
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${docdir} COMPONENT ${component})
  if(WML_GZIP)
    install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${docdir} COMPONENT ${component})
  endif()
endwhile()
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/libwmlfilter.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME libwmlfilter${PROJECT_VERSION_MAJOR}
  COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/host-contract.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/libwmlfilter-dev
  COMPONENT dev)
# cpack: the three Debian packages, stripped, with their debug symbols in
# -dbgsym packages, their dependencies worked out by dpkg-shlibdeps; and a
# tarball of the whole tree.
set(CPACK_PACKAGE_NAME wmlfilter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each package's first description line is its own synopsis: a summary
# equal to CPack's default is one it does not put in front of them.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_CONTACT "The wmlfilter developers <maintainers@wmlfilter.invalid>")
set(CPACK_PACKAGE_VENDOR "The wmlfilter developers")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL runtime dev)
if(TARGET wmlhost)
  list(APPEND CPACK_COMPONENTS_ALL host)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
set(WML_SO libwmlfilter${PROJECT_VERSION_MAJOR})
set(WML_EXACT "(= ${PROJECT_VERSION})")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${WML_SO})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "WML document filter library
libwmlfilter reads WML decks (the markup of early mobile phones) in eleven
text encodings and hands a host document engine their content as a stream
of calls: characters, breaks, formats, fonts, tables, images, links and
cards. A read can stop at any break and resume at any earlier stop.
.
This package has the filter and the small utility library it asks for its
options.")
# The dynamic linker's cache learns of the libraries through dpkg's
# trigger when the package is installed or removed; the shlibs file tells
# the packages built against them what to depend on.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/shlibs.in ${PROJECT_BINARY_DIR}/debian/shlibs @ONLY)
# The scripts stand in for CPack's own, which would call ldconfig by hand.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/cmake/debian/triggers ${PROJECT_BINARY_DIR}/debian/shlibs
  ${PROJECT_SOURCE_DIR}/cmake/debian/postinst ${PROJECT_SOURCE_DIR}/cmake/debian/postrm)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libwmlfilter-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "${WML_SO} ${WML_EXACT}")
set(CPACK_COMPONENT_DEV_DESCRIPTION "WML document filter library: development files
libwmlfilter reads WML decks and hands a host document engine their
content as a stream of calls.
.
This package has the C and C++ headers of the host contract, the
development symlinks, and the pkg-config and CMake files to build a host
against the library.")

set(CPACK_DEBIAN_HOST_PACKAGE_NAME wmlhost)
set(CPACK_DEBIAN_HOST_PACKAGE_SECTION text)
# wmlhost loads the filter at run time, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "${WML_SO} ${WML_EXACT}")
set(CPACK_COMPONENT_HOST_DESCRIPTION "convert WML decks to text and web pages
wmlhost loads the libwmlfilter library as a document engine would, and
renders WML decks (the markup of early mobile phones) as UTF-8 text or as
standalone web pages, or prints the exact trace of the library's calls.")
include(CPack)
