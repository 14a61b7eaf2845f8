# libpanelix: every library layer's objects in one static and one shared
# library, and their install rules (headers, pkg-config file, CMake package).
#
# The static library is the target `panelix` (Panelix::panelix, also in an
# installed package), the shared one `panelix_shared` (Panelix::panelix_shared);
# both are called libpanelix on disk. pkg-config links the shared one unless
# the linker is told to take archives.
include(GNUInstallDirs)

set(PX_OBJECTS)
foreach(layer IN LISTS PX_LAYERS_WITH_CODE)
  list(APPEND PX_OBJECTS $<TARGET_OBJECTS:px_${layer}>)
endforeach()

# What the layers need from the system; a C program linking the archive also
# needs the C++ runtime, which the shared library carries as its own NEEDED entry.
set(PX_SYSTEM_LIBS tinfo util m)

add_library(panelix STATIC ${PX_OBJECTS} ${PROJECT_SOURCE_DIR}/cmake/panelix_version.c)
target_link_libraries(panelix PRIVATE ${PX_SYSTEM_LIBS} stdc++)

add_library(panelix_shared SHARED ${PX_OBJECTS} ${PROJECT_SOURCE_DIR}/cmake/panelix_version.c)
# The only source of its own is C: link as C++ so that libstdc++ is recorded.
set_target_properties(
  panelix_shared PROPERTIES OUTPUT_NAME panelix LINKER_LANGUAGE CXX VERSION ${PROJECT_VERSION}
                            SOVERSION ${PROJECT_VERSION_MAJOR} EXPORT_NAME panelix_shared)
target_link_libraries(panelix_shared PRIVATE ${PX_SYSTEM_LIBS})
if(NOT PANELIX_SANITIZE AND NOT PANELIX_FUZZ)
  # Every symbol resolved inside the library or its NEEDED libraries.
  target_link_options(panelix_shared PRIVATE LINKER:--no-undefined)
endif()

foreach(t panelix panelix_shared)
  target_include_directories(
    ${t} PUBLIC $<BUILD_INTERFACE:${PX_INCLUDE_DIR}>
                $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/panelix>)
endforeach()

# The same names for a project that has panelix as a subdirectory.
add_library(Panelix::panelix ALIAS panelix)
add_library(Panelix::panelix_shared ALIAS panelix_shared)

if(NOT PANELIX_INSTALL)
  return()
endif()

include(CMakePackageConfigHelpers)
set(PX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Panelix)

install(
  TARGETS panelix panelix_shared
  EXPORT PanelixTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The C headers in include/panelix; px_memdisp.h, the C++ test API of the
# memory display, apart in include/panelix/c++.
install(
  DIRECTORY ${PX_INCLUDE_DIR}/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/panelix
  FILES_MATCHING
  PATTERN "*.h"
  PATTERN "px_memdisp.h" EXCLUDE)
install(FILES ${PX_INCLUDE_DIR}/px_memdisp.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/panelix/c++)

install(EXPORT PanelixTargets NAMESPACE Panelix:: DESTINATION ${PX_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PanelixConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/PanelixConfig.cmake
                              INSTALL_DESTINATION ${PX_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PanelixConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PanelixConfig.cmake
              ${PROJECT_BINARY_DIR}/PanelixConfigVersion.cmake DESTINATION ${PX_CMAKE_DIR})

# panelix.pc names the prefix it is installed under, which `cmake --install
# --prefix` may choose after configuring: the folders are filled in now, the
# prefix when installing.
if(IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
  set(PX_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
else()
  set(PX_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE ${CMAKE_INSTALL_INCLUDEDIR})
  set(PX_PC_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/panelix)
else()
  set(PX_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/panelix")
endif()
set(PX_PC_PREFIX "@PX_INSTALL_PREFIX@")
configure_file(${PROJECT_SOURCE_DIR}/cmake/panelix.pc.in ${PROJECT_BINARY_DIR}/panelix.pc.in @ONLY)
install(
  CODE "set(PX_INSTALL_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/panelix.pc.in\" \"${PROJECT_BINARY_DIR}/pkgconfig/panelix.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/panelix.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
