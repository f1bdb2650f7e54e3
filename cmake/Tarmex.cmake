# Helpers shared by the folder CMakeLists files.

# tarmex_batch_sources(<target> [OWN_NAMES_APART] [SIZE <files>] [ALONE <files...>])
# Compiles the target's sources in batches when TARMEX_BATCH_BUILD is on: one compiler run parses the
# shared headers and emits the shared inline code once for several files, which is most of what an
# ordinary unit costs. ALONE names the files (relative to the folder) that are compiled on their own.
# Without OWN_NAMES_APART (a test suite) the batches are CMake's, SIZE files in the target's order, and
# ALONE keeps apart the files whose names at file scope would meet (its list was written for those
# batches).
# With OWN_NAMES_APART (the libraries) the batches are made when CMake configures, from what
# each file says, so a file that gains a name is sorted again by the next configure (cmake -S . -B build):
# - A name a file declares at file scope (a static, a member of an unnamed namespace, a free function or
#   variable of its own) would be seen by every later file of its batch, and a later file's call or use of
#   a like-named thing could take it instead of its own. So a file joins a batch only where none of its
#   names is a word of another file of the batch, and none of theirs a word of it.
# - A file with a macro or a using-directive at file scope reaches every later file: it is compiled alone.
# - Every file's own trace source, the static s_pszSource, takes a name of its own inside a batch (a macro
#   around each file of the batch, from CMake's unique id of the file); no header may use that name.
# - A file that compiles templates for the whole program (it includes a template body header, "...Body.h",
#   to instantiate a record's, a recordset's or a work type's templates once, or a work type's
#   conversions) costs what several ordinary files cost and counts as TARMEX_BATCH_TEMPLATE_WEIGHT of them,
#   a long file as one more for each 12 kB of its text; a batch holds up to SIZE ordinary files
#   (TARMEX_BATCH_SIZE when not given), so no batch grows to several times an ordinary unit.
# Files are taken in their path's order, each into the first batch with room that takes it, so a batch
# mostly holds the files of one folder, which share most of their headers.
function(tarmex_batch_sources target)
  if(NOT TARMEX_BATCH_BUILD)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN_NAMES_APART" "SIZE" "ALONE" ${ARGN})
  if(NOT ARG_SIZE)
    set(ARG_SIZE ${TARMEX_BATCH_SIZE})
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  if(NOT ARG_OWN_NAMES_APART)
    foreach(source IN LISTS ARG_ALONE)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_SIZE})
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    return()
  endif()
  # Words that are no name of a file's own: keywords and the macros of the headers (all capitals).
  set(not_names alignas alignof auto bool char class const constexpr consteval constinit decltype delete double
      enum explicit extern float friend inline int long namespace noexcept operator return short signed sizeof
      static static_assert struct template this thread_local typedef typename union unsigned using virtual void
      volatile wchar_t s_pszSource)
  set(batches 0)
  set(batched 0)
  set(groups)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} OUTPUT_VARIABLE relative)
    if(relative IN_LIST ARG_ALONE)
      continue()
    endif()
    file(READ ${path} text)
    if(text MATCHES "(^|\n)(#define |using namespace )")
      continue()
    endif()
    # A long file costs more than the headers it shares: a file counts one more for each 12 kB of its text.
    string(LENGTH "${text}" bytes)
    math(EXPR weight "1 + ${bytes} / 12000")
    if(text MATCHES "(^|\n)#include \"[^\"]*(Body|WorkArticleConversions)\\.h\"" AND weight LESS TARMEX_BATCH_TEMPLATE_WEIGHT)
      set(weight ${TARMEX_BATCH_TEMPLATE_WEIGHT})
    endif()
    # The names declared at file scope: on a line that starts in the first column, a word before "(", "=",
    # ";", "[", "{" or the line's end (a ";" ends a piece of a line for CMake) that no "::" qualifies (that
    # is a member of a named class), or the word after struct, class, enum or union.
    file(STRINGS ${path} lines REGEX "^[A-Za-z_]")
    set(names)
    foreach(line IN LISTS lines)
      if(line MATCHES "^namespace ")
        continue()
      endif()
      string(REGEX MATCHALL "(::)?[A-Za-z_][A-Za-z0-9_]* *([(=;[{]|$)" declared "${line}")
      string(REGEX MATCHALL "(struct|class|enum|union)( +(class|struct))? +[A-Za-z_][A-Za-z0-9_]*" typed "${line}")
      list(TRANSFORM typed REPLACE "^.* " "")
      foreach(word IN LISTS declared typed)
        if(word MATCHES "^::")
          continue()
        endif()
        string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" word "${word}")
        if(NOT word MATCHES "^[A-Z0-9_]+$" AND NOT word IN_LIST not_names)
          list(APPEND names ${word})
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES names)
    string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
    list(REMOVE_DUPLICATES words)
    foreach(word IN LISTS words)
      set(word_${word} 1)
    endforeach()
    # The first batch with room whose files neither use one of this file's names nor name one of its words.
    set(chosen -1)
    set(index 0)
    while(index LESS batches AND chosen EQUAL -1)
      math(EXPR load "${load_${index}} + ${weight}")
      if(NOT load GREATER ARG_SIZE)
        set(chosen ${index})
        foreach(name IN LISTS names)
          if(DEFINED batch_word_${index}_${name})
            set(chosen -1)
            break()
          endif()
        endforeach()
        if(chosen EQUAL index)
          foreach(name IN LISTS batch_names_${index})
            if(DEFINED word_${name})
              set(chosen -1)
              break()
            endif()
          endforeach()
        endif()
      endif()
      math(EXPR index "${index} + 1")
    endwhile()
    if(chosen EQUAL -1)
      set(chosen ${batches})
      set(load_${chosen} 0)
      set(batch_names_${chosen})
      math(EXPR batches "${batches} + 1")
    endif()
    math(EXPR load_${chosen} "${load_${chosen}} + ${weight}")
    list(APPEND batch_names_${chosen} ${names})
    foreach(word IN LISTS words)
      set(batch_word_${chosen}_${word} 1)
      unset(word_${word})
    endforeach()
    string(MAKE_C_IDENTIFIER "${target}_${chosen}" group)
    set_source_files_properties(${path} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    list(APPEND groups ${group})
    math(EXPR batched "${batched} + 1")
  endforeach()
  if(batched GREATER 1)
    # Files without a group are compiled alone. Each file of a batch gets its own trace source name.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
      UNITY_BUILD_UNIQUE_ID TARMEX_UNIT_ID
      UNITY_BUILD_CODE_BEFORE_INCLUDE "#define TARMEX_UNIT_JOIN(a, b) a##_##b\n#define TARMEX_UNIT_NAME(a, b) TARMEX_UNIT_JOIN(a, b)\n#define s_pszSource TARMEX_UNIT_NAME(s_pszSource, TARMEX_UNIT_ID)"
      UNITY_BUILD_CODE_AFTER_INCLUDE "#undef s_pszSource")
    # A batch includes its sources as headers, and GCC warns of a type from an unnamed namespace used by
    # another type only in a header; in a source that use is sound.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# tarmex_platform_library(<folder> DEPS <targets...> [SIZE <files>] [ALONE <files...>])
# Builds platform/<folder>/*.cpp into the static library tarmex_<folder>; SIZE and ALONE as for
# tarmex_batch_sources.
function(tarmex_platform_library folder)
  cmake_parse_arguments(ARG "" "SIZE" "DEPS;ALONE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(tarmex_${folder} STATIC ${sources})
  target_include_directories(tarmex_${folder} PUBLIC ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(tarmex_${folder} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY TARMEX_PLATFORM_LIBS tarmex_${folder})
  set(size)
  if(ARG_SIZE)
    set(size SIZE ${ARG_SIZE})
  endif()
  tarmex_batch_sources(tarmex_${folder} OWN_NAMES_APART ${size} ALONE ${ARG_ALONE})
endfunction()

# The headers nearly every unit of a target includes, precompiled once for the target. Clang reads such a
# header in a fraction of the time it takes to parse it, and instantiates its templates there once
# (-fpch-instantiate-templates); GCC's precompiled headers cost more than they saved here, so a GCC build
# parses the headers as before. Only for a batch build: a file compiled alone shows an #include it lacks.
set(TARMEX_COMMON_HEADERS <algorithm> <functional> <map> <memory> <set> <sstream> <string> <vector>
  [["afx/String.h"]] [["afx/Format.h"]] [["eav/EavObject.h"]] [["eav/TVector.h"]] [["eav/EavException.h"]])
function(tarmex_precompile target)
  if(TARMEX_BATCH_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_precompile_headers(${target} PRIVATE ${TARMEX_COMMON_HEADERS} ${ARGN})
    target_compile_options(${target} PRIVATE -fpch-instantiate-templates)
  endif()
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
  tarmex_batch_sources(${name} ALONE ${ARG_ALONE})
  tarmex_precompile(${name} <gtest/gtest.h> <filesystem> [["dbi/DbiRecordset.h"]] [["pbz/PbzWorkPiece.h"]])
  set(fork_check)
  if(NOT TARMEX_SANITIZE)
    target_link_libraries(${name} PRIVATE tarmex_forkcheck)
    set(fork_check FIXTURES_REQUIRED tarmex_fork_check)
  endif()
  # No test stands for good: one that hangs fails at its bound. A sanitizer build runs several times slower.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "TARMEX_DATA_DIR=${CMAKE_SOURCE_DIR}/data"
                       TIMEOUT ${TARMEX_TEST_TIMEOUT} ${fork_check})
endfunction()
