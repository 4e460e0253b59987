# Shared helpers for the two builds: where outputs go, how libraries are named
# and exported, how tests are registered.

set(QM_SOURCE_ROOT "${CMAKE_SOURCE_DIR}")
if(WIN32)
  # Every Windows deliverable lands in one folder that runs as it stands.
  set(QM_DIST_DIR "${CMAKE_BINARY_DIR}/dist")
  set(QM_BIN_DIR "${QM_DIST_DIR}")
  set(QM_LIB_DIR "${QM_DIST_DIR}")
else()
  set(QM_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
  set(QM_LIB_DIR "${CMAKE_BINARY_DIR}/lib")
endif()
set(QM_TEST_DIR "${CMAKE_BINARY_DIR}/tests")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${QM_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${QM_LIB_DIR}")
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/archive")

# Real documents made by AppleWorks, beside the repository; tests skip without them.
set(QM_CORPUS_DIR "${CMAKE_SOURCE_DIR}/../shared/corpus")
get_filename_component(QM_CORPUS_DIR "${QM_CORPUS_DIR}" ABSOLUTE)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(QM_CORPUS_DIR_FOR_TARGET "Z:${QM_CORPUS_DIR}")
else()
  set(QM_CORPUS_DIR_FOR_TARGET "${QM_CORPUS_DIR}")
endif()

add_compile_options(-Wall -Wextra)
if(NOT WIN32)
  set(CMAKE_C_VISIBILITY_PRESET hidden)
  set(CMAKE_CXX_VISIBILITY_PRESET hidden)
  set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
  # RUNPATH, so programs in the build tree find the libraries without a library path.
  add_link_options(-Wl,--enable-new-dtags)
  # Relative relocations packed (DT_RELR): at each start the loader reads a
  # few hundred bytes instead of tens of kilobytes of relocation entries.
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" QM_LINKER_PACKS_RELOCATIONS)
  if(QM_LINKER_PACKS_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
  set(CMAKE_BUILD_RPATH "${QM_LIB_DIR}")
  set(CMAKE_SKIP_BUILD_RPATH OFF)
  set(CMAKE_BUILD_RPATH_USE_ORIGIN OFF)
  # Every library and program carries its own C++ runtime, as on Windows: only
  # C interfaces cross between them, and a process then starts without
  # loading and binding the shared C++ runtime for each library. A sanitizer
  # build keeps the shared one, which its runtime expects.
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(qm_static_cxx_runtime OFF)
  else()
    set(qm_static_cxx_runtime ON)
  endif()
  option(QM_STATIC_CXX_RUNTIME "Link the C++ runtime into every library and program" ${qm_static_cxx_runtime})
  if(QM_STATIC_CXX_RUNTIME)
    add_link_options(-static-libstdc++ -static-libgcc)
    # The runtime's symbols stay inside each library.
    add_link_options("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:--exclude-libs,ALL>")
    # Only the parts of the runtime that are used: its long double number
    # printing, among the rest, would otherwise have the filter load the maths
    # library at every start.
    add_link_options(LINKER:--gc-sections)
  endif()
else()
  # The Windows folder must run on a machine without a MinGW runtime.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
endif()

# qm_add_shared_library(<target> NAME <Windows name> SOURCES ... [DEF <file.def>] [LIBS ...])
# Linux: lib<lower-case name>.so with RUNPATH $ORIGIN. Windows: <Name>.dll whose
# exports come from the module-definition file, with an import library that
# binds by ordinal.
function(qm_add_shared_library target)
  cmake_parse_arguments(A "" "NAME;DEF" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${A_SOURCES})
  target_include_directories(${target} PUBLIC "${QM_SOURCE_ROOT}")
  if(A_LIBS)
    target_link_libraries(${target} PRIVATE ${A_LIBS})
  endif()
  if(WIN32)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${A_NAME}" PREFIX "")
    if(A_DEF)
      target_sources(${target} PRIVATE "${A_DEF}")
    endif()
  else()
    string(TOLOWER "${A_NAME}" lower)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${lower}" BUILD_RPATH "$ORIGIN")
  endif()
endfunction()

# qm_add_test(<target> SOURCES ... [LIBS ...] [SPLIT <gtest filter> ...]): a
# GoogleTest program run by CTest, natively or under Wine (the cross-compiling
# emulator). Each SPLIT filter (a GoogleTest pattern, or several joined by ":",
# none overlapping another) runs as a CTest entry of its own, <target>_<n>, and
# <target> runs the rest, so long groups of cases run side by side.
function(qm_add_test target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;SPLIT" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE "${QM_SOURCE_ROOT}")
  target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE QM_CORPUS_DIR="${QM_CORPUS_DIR_FOR_TARGET}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${QM_TEST_DIR}")
  set(names ${target})
  if(A_SPLIT)
    list(JOIN A_SPLIT ":" split_filters)
    add_test(NAME ${target} COMMAND ${target} "--gtest_filter=-${split_filters}")
    set(part 0)
    foreach(filter IN LISTS A_SPLIT)
      math(EXPR part "${part} + 1")
      add_test(NAME ${target}_${part} COMMAND ${target} "--gtest_filter=${filter}")
      list(APPEND names ${target}_${part})
    endforeach()
  else()
    add_test(NAME ${target} COMMAND ${target})
  endif()
  set_tests_properties(${names} PROPERTIES TIMEOUT 600)
  if(WIN32)
    # The Wine wrapper puts this build's deliverables on the DLL search path.
    set_tests_properties(${names} PROPERTIES ENVIRONMENT "QM_WINE_DIST=${QM_DIST_DIR}")
  endif()
endfunction()

macro(qm_add_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  if(EXISTS /usr/src/googletest/CMakeLists.txt)
    add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
  else()
    message(FATAL_ERROR "GoogleTest sources missing: run scripts/setup")
  endif()
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
  endif()
endmacro()
