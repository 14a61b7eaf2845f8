# px_layer(NAME [USES LAYER...] [LIBS LIB...]): builds folder NAME into the
# static library px_NAME. USES names the layers below it whose symbols its
# code references (and nothing more: the layer-order check and the linker
# keep that list honest); LIBS names system libraries it needs itself.
#
# Sources are every *.cpp and *.c below the folder except tests, test data
# (testdata/) and test helpers (testing/). Each *_test.cpp becomes a
# GoogleTest executable registered with CTest when tests are built. The
# *.cpp files of a layer's testing/ folder are linked into that layer's
# tests; those of support/testing/ (failure injection for operator new and
# the like) into every test, and into nothing else.
set(PX_LAYERS_WITH_CODE)
set(PX_LAYERS)
set(PX_INCLUDE_DIR ${PROJECT_SOURCE_DIR}/include)

# Include path of a layer's own sources, besides the public headers: the
# layer's own folder only, so that a layer reaches the layers below it through
# include/ and never through their private headers. Within a layer, headers
# are named relative to the file that includes them.
function(px_layer_private_includes target name)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/${name})
endfunction()

function(px_add_test file layer)
  get_filename_component(tname ${file} NAME_WE)
  add_executable(${tname} ${file})
  target_link_libraries(${tname} PRIVATE px_${layer} ${ARGN})
  # Test helpers are object files: they are always linked, so a replacement
  # they define (operator new) takes the place of the runtime's.
  if(TARGET px_${layer}_testing)
    target_link_libraries(${tname} PRIVATE px_${layer}_testing)
  endif()
  if(TARGET px_support_testing AND NOT layer STREQUAL "support")
    target_link_libraries(${tname} PRIVATE px_support_testing)
  endif()
  target_link_libraries(${tname} PRIVATE GTest::gtest_main GTest::gmock ${RAPIDCHECK_LIB}
                                         PkgConfig::VTERM util pthread)
  target_include_directories(${tname} PRIVATE ${RAPIDCHECK_INCLUDE} ${PX_INCLUDE_DIR}
                                              ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${tname} PRIVATE PX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                              PX_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(
    ${tname} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PX_SOURCE_DIR=${PROJECT_SOURCE_DIR};PX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

function(px_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;LIBS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "px_layer(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(dep IN LISTS arg_USES)
    if(NOT dep IN_LIST PX_LAYERS)
      message(FATAL_ERROR "px_layer(${name}): ${dep} is not a layer below it")
    endif()
  endforeach()
  set(dir ${PROJECT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(srcs)
  set(tests)
  set(helpers)
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${dir} ${f})
    if(rel MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    elseif(rel MATCHES "(^|/)testing/")
      list(APPEND helpers ${f})
    elseif(NOT rel MATCHES "(^|/)testdata/")
      list(APPEND srcs ${f})
    endif()
  endforeach()
  list(TRANSFORM arg_USES PREPEND px_ OUTPUT_VARIABLE depl)
  if(srcs)
    add_library(px_${name} STATIC ${srcs})
    target_include_directories(px_${name} PUBLIC ${PX_INCLUDE_DIR})
    px_layer_private_includes(px_${name} ${name})
    target_link_libraries(px_${name} PUBLIC ${depl} ${arg_LIBS})
    set_target_properties(px_${name} PROPERTIES PX_USES "${arg_USES}")
    set(PX_LAYERS_WITH_CODE ${PX_LAYERS_WITH_CODE} ${name} PARENT_SCOPE)
  else()
    add_library(px_${name} INTERFACE)
    target_include_directories(px_${name} INTERFACE ${PX_INCLUDE_DIR})
    target_link_libraries(px_${name} INTERFACE ${depl} ${arg_LIBS})
  endif()
  set(PX_LAYERS ${PX_LAYERS} ${name} PARENT_SCOPE)
  if(NOT PANELIX_BUILD_TESTS)
    return()
  endif()
  if(helpers)
    add_library(px_${name}_testing OBJECT ${helpers})
    target_link_libraries(px_${name}_testing PUBLIC px_${name})
    px_layer_private_includes(px_${name}_testing ${name})
  endif()
  foreach(t IN LISTS tests)
    px_add_test(${t} ${name})
  endforeach()
endfunction()
