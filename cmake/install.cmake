# What `cmake --install` puts under the prefix, and the packages cpack
# makes of it:
#
#   lib/libwmlfilter.so.1.0.0 (+ .so.1, .so)   the filter
#   lib/libquarnel.so.1.0.0 (+ .so.1, .so)     our stand-in for the host's utility library
#   include/wmlfilter/host/*.h                 the host contract, C and C++
#   include/wmlfilter/quarnel/quarnel_control.h  setting the utility library's options
#   lib/pkgconfig/wmlfilter.pc                 for pkg-config
#   lib/cmake/wmlfilter/                       for find_package(wmlfilter): wmlfilter::wmlfilter
#   bin/wmlhost, share/man/man1/wmlhost.1      the host program and its page
#   share/doc/wmlfilter/README.md
#
# Everything is found relative to where it lies, so a tree installed under
# one prefix works wherever it is put (cmake --install --prefix P).
include(CMakePackageConfigHelpers)

install(TARGETS wmlfilter quarnel EXPORT wmlfilterTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# host/ is the whole contract, and includes only itself, so it is installed
# as it stands, with the header that sets our utility library's options: a
# host includes <wmlfilter/host/filter_api.h> with -I.../include, so that
# no folder of its own can stand in for ours.
file(GLOB WML_CONTRACT_HEADERS ${PROJECT_SOURCE_DIR}/host/*.h)
install(FILES ${WML_CONTRACT_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wmlfilter/host)
install(FILES ${PROJECT_SOURCE_DIR}/quarnel/quarnel_control.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wmlfilter/quarnel)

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
install(FILES ${PROJECT_BINARY_DIR}/wmlfilter.pc DESTINATION ${WML_PC_DIR})

# find_package(wmlfilter): the imported target wmlfilter::wmlfilter (and
# wmlfilter::quarnel, which it needs at link time).
set(WML_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wmlfilter)
install(EXPORT wmlfilterTargets NAMESPACE wmlfilter:: DESTINATION ${WML_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/wmlfilterConfig.cmake.in
  ${PROJECT_BINARY_DIR}/wmlfilterConfig.cmake INSTALL_DESTINATION ${WML_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/wmlfilterConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/wmlfilterConfig.cmake ${PROJECT_BINARY_DIR}/wmlfilterConfigVersion.cmake
  DESTINATION ${WML_CMAKE_DIR})

if(TARGET wmlhost)
  install(TARGETS wmlhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/wmlhost/wmlhost.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack: a Debian package and a tarball of the same tree.
set(CPACK_PACKAGE_NAME wmlfilter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "The wmlfilter developers")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
# The dynamic linker's cache learns of the libraries when the package is
# installed or removed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)
include(CPack)
