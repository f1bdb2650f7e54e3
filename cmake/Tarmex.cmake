# Helpers shared by the folder CMakeLists files.

# tarmex_platform_library(<folder> DEPS <targets...>)
# Builds platform/<folder>/*.cpp into the static library tarmex_<folder>.
function(tarmex_platform_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarmex_${folder} STATIC ${sources})
  target_include_directories(tarmex_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(tarmex_${folder} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARMEX_PLATFORM_LIBS tarmex_${folder})
endfunction()

# tarmex_test(<name> SOURCES_DIR <dir> LIBS <targets...>)
# One GoogleTest executable per test folder, registered with CTest.
function(tarmex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarmex_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${TARMEX_TEST_DEFINITIONS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TARMEX_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
endfunction()
