# Helpers shared by the folder CMakeLists files.

# Precompiled headers (named in angle brackets, so they are found on the include path): the headers nearly every unit of a target parses are compiled once for the
# target instead of once per unit (the test framework alone is a hundred thousand lines a unit).
# Only headers that change rarely belong here: a change to one of them rebuilds the whole target.
set(TARMEX_PCH_STD
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <set> <string>
  <unordered_map> <utility> <vector>)
set(TARMEX_PCH_PLATFORM
  <afx/String.h> <eav/EavObject.h> <eav/EavException.h> <eav/CatchChain.h> <eav/TVector.h>
  <eav/Convert.h> <eav/Texts.h> <eav/EavTracer.h> <eav/AttrList.h> <eav/Serialize.h>
  <dbi/RecordColumns.h> <pbz/PbzEnums.h> <pbz/PbzWorkPiece.h> <pbz/PbzTools.h> <pbz/PbzConnection.h>
  <pbz/PbzWorking.h> <pbz/PbzField.h> <pbz/PbzFittingPart.h>)

# tarmex_platform_library(<folder> DEPS <targets...>)
# Builds platform/<folder>/*.cpp into the static library tarmex_<folder>.
function(tarmex_platform_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarmex_${folder} STATIC ${sources})
  target_include_directories(tarmex_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(tarmex_${folder} PUBLIC ${ARG_DEPS})
  target_precompile_headers(tarmex_${folder} PRIVATE ${TARMEX_PCH_STD})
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
  # Compiled with exactly the test support's flags, so its precompiled headers serve every suite.
  target_precompile_headers(${name} REUSE_FROM tarmex_testsupport)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TARMEX_DATA_DIR=${CMAKE_SOURCE_DIR}/data")
endfunction()
