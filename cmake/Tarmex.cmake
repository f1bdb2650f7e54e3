# Helpers shared by the folder CMakeLists files.

# tarmex_batch_sources(<target> [OWN_NAMES_ALONE] [SIZE <files>] [ALONE <files...>])
# Compiles the target's sources in batches when TARMEX_BATCH_BUILD is on: one compiler run parses the
# shared headers and emits the shared inline code once for several files, which is most of what an
# ordinary unit costs. Names a file keeps to itself at file scope would meet those of the other files of
# its batch, so ALONE names the files (relative to the folder) that are compiled on their own.
# OWN_NAMES_ALONE sends every file with such names (a static, an unnamed namespace, a using-directive, a
# macro at file scope) on its own; that scan runs when CMake configures, so a file that gains such a name
# later is sorted again by the next configure (cmake -S . -B build).
# With OWN_NAMES_ALONE (the libraries) a batch holds files of one folder, which share most of their
# headers, up to SIZE ordinary files (TARMEX_BATCH_SIZE when not given). A file that compiles templates
# for the whole program (it includes a template body header, "...Body.h", to instantiate a record's, a
# recordset's or a work type's templates once) costs what several ordinary files cost and counts as
# TARMEX_BATCH_TEMPLATE_WEIGHT of them, so no batch of them grows to several times an ordinary unit.
# Without it (a test suite) the batches are CMake's, SIZE files in the target's order.
function(tarmex_batch_sources target)
  if(NOT TARMEX_BATCH_BUILD)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_NAMES_ALONE" "SIZE" "ALONE" ${ARGN})
  if(NOT ARG_SIZE)
    set(ARG_SIZE ${TARMEX_BATCH_SIZE})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  if(NOT ARG_OWN_NAMES_ALONE)
    # A test suite's files may share names in unnamed namespaces: its ALONE list was written for the
    # batches CMake makes of its files in their order, which stay as they are.
    foreach(source IN LISTS ARG_ALONE)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_SIZE})
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    return()
  endif()
  set(batched 0)
  set(groups)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(own_names)
    if(ARG_OWN_NAMES_ALONE)
      file(STRINGS ${path} own_names REGEX "^(static |namespace *\\{|using namespace |#define )")
    endif()
    if(own_names OR relative IN_LIST ARG_ALONE)
      continue()
    endif()
    file(STRINGS ${path} template_bodies REGEX "^#include \"[^\"]*Body\\.h\"")
    set(weight 1)
    if(template_bodies)
      set(weight ${TARMEX_BATCH_TEMPLATE_WEIGHT})
    endif()
    # The folder's open batch takes the file while it has room, else the folder starts its next batch.
    cmake_path(GET relative PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${target}_${folder}" key)
    if(NOT DEFINED index_${key})
      set(index_${key} 0)
      set(load_${key} 0)
    endif()
    math(EXPR load "${load_${key}} + ${weight}")
    if(load GREATER ARG_SIZE AND load_${key} GREATER 0)
      math(EXPR index_${key} "${index_${key}} + 1")
      set(load ${weight})
    endif()
    set(load_${key} ${load})
    set(group ${key}_${index_${key}})
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    list(APPEND groups ${group})
    math(EXPR batched "${batched} + 1")
  endforeach()
  if(batched GREATER 1)
    # Files without a group (those with names of their own) are compiled alone.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # A batch includes its sources as headers, and GCC warns of a type from an unnamed namespace used by
    # another type only in a header; in a source (a test fixture and its tests) that use is sound.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# tarmex_test_code(<target>)
# The code of a test suite or a benchmark is optimised at -O1 in a build with debug information: what it
# runs is the library, which keeps its -O2, while -O2 on the expansions of GoogleTest's assertions and
# fixtures costs a fifth of such a unit's compile time. (Benchmarks are measured in a Release build.)
function(tarmex_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
endfunction()

# tarmex_platform_library(<folder> DEPS <targets...> [ALONE <files...>])
# Builds platform/<folder>/*.cpp into the static library tarmex_<folder>; ALONE as for tarmex_batch_sources.
function(tarmex_platform_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarmex_${folder} STATIC ${sources})
  target_include_directories(tarmex_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(tarmex_${folder} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARMEX_PLATFORM_LIBS tarmex_${folder})
  tarmex_batch_sources(tarmex_${folder} OWN_NAMES_ALONE ALONE ${ARG_ALONE})
endfunction()

# tarmex_test(<name> LIBS <targets...> [ALONE <files...>])
# One GoogleTest executable per test folder, registered with CTest; compiled in batches, but for the
# ALONE files (see tarmex_batch_sources).
function(tarmex_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarmex_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE ${TARMEX_TEST_DEFINITIONS})
  tarmex_test_code(${name})
  tarmex_batch_sources(${name} ALONE ${ARG_ALONE})
  set(fork_check)
  if(NOT TARMEX_SANITIZE)
    target_link_libraries(${name} PRIVATE tarmex_forkcheck)
    set(fork_check FIXTURES_REQUIRED tarmex_fork_check)
  endif()
  # No test stands for good: one that hangs fails at its bound. A sanitizer build runs several times slower.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TARMEX_DATA_DIR=${CMAKE_SOURCE_DIR}/data"
                       TIMEOUT ${TARMEX_TEST_TIMEOUT} ${fork_check})
endfunction()
