# Project-wide build settings and the helpers every library, plug-in and test uses.
include_guard(GLOBAL)
include(GenerateExportHeader)

# The build tree is a runnable home.
set(VEMORA_BIN_DIR     ${CMAKE_BINARY_DIR}/bin)
set(VEMORA_LIB_DIR     ${CMAKE_BINARY_DIR}/lib)
set(VEMORA_PLUGINS_DIR ${CMAKE_BINARY_DIR}/plugins)
set(VEMORA_SHARED_DIR  ${CMAKE_BINARY_DIR}/shared)
set(VEMORA_TESTS_DIR   ${CMAKE_BINARY_DIR}/tests)
set(VEMORA_GENERATED_INCLUDE_DIR ${CMAKE_BINARY_DIR}/include)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VEMORA_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VEMORA_LIB_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/archive)

set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

find_program(VEMORA_CCACHE ccache)
if(VEMORA_CCACHE)
  # One cache serves every clone on the machine: paths below the source root are hashed as
  # relative paths and the working folder is left out of the hash. The sloppiness lets ccache
  # reuse objects built against the precompiled header.
  set(VEMORA_CCACHE_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VEMORA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${VEMORA_CCACHE_LAUNCHER})
  set(CMAKE_C_COMPILER_LAUNCHER ${VEMORA_CCACHE_LAUNCHER})
endif()

set(VEMORA_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Sanitizer flags of every compiled target: ASan and UBSan for VEMORA_SANITIZE, and the fuzzer's coverage
# for VEMORA_FUZZ. Undefined behaviour stops the program, so that a test or a fuzz run cannot pass over it.
set(VEMORA_SANITIZER_FLAGS "")
if(VEMORA_SANITIZE OR VEMORA_FUZZ)
  set(VEMORA_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
endif()
set(VEMORA_FUZZ_COMPILE_FLAGS "")
if(VEMORA_FUZZ)
  set(VEMORA_FUZZ_COMPILE_FLAGS -fsanitize=fuzzer-no-link)
endif()

# Qt headers precompiled once and reused by every target that asks for them.
set(VEMORA_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVector> <QtCore/QList>
  <QtCore/QHash> <QtCore/QMap> <QtCore/QVariant> <QtCore/QDebug> <QtCore/QDataStream>
  <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>)

# Test programs are compiled without optimisation: their code generation was the largest part
# of a clean build, and the libraries they test keep the build type's flags, so the suite still
# proves the optimised build users run.
set(VEMORA_TEST_COMPILE_OPTIONS -O0 CACHE STRING "Compile options added to test programs")

# The target that carries the precompiled Qt headers: "qt" for libraries and programs, "test"
# for test programs (built with the test options, or GCC would refuse it). Made on first use.
function(_vemora_pch_target kind out)
  if(kind STREQUAL "test")
    set(pch vemora_test_pch)
    set(options ${VEMORA_TEST_COMPILE_OPTIONS})
  else()
    set(pch vemora_pch)
    set(options "")
  endif()
  if(NOT TARGET ${pch})
    add_library(${pch} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
    target_link_libraries(${pch} PUBLIC Qt5::Core)
    target_compile_options(${pch} PRIVATE ${VEMORA_WARNINGS} ${options} ${VEMORA_SANITIZER_FLAGS}
      ${VEMORA_FUZZ_COMPILE_FLAGS})
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${pch} PRIVATE ${VEMORA_PCH_HEADERS})
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# _vemora_common(<target> [PCH qt|test])
function(_vemora_common target)
  cmake_parse_arguments(C "" "PCH" "" ${ARGN})
  if(NOT C_PCH)
    set(C_PCH qt)
  endif()
  target_compile_options(${target} PRIVATE ${VEMORA_WARNINGS} ${VEMORA_SANITIZER_FLAGS}
    ${VEMORA_FUZZ_COMPILE_FLAGS})
  target_link_options(${target} PRIVATE ${VEMORA_SANITIZER_FLAGS})
  if(C_PCH STREQUAL "test")
    target_compile_options(${target} PRIVATE ${VEMORA_TEST_COMPILE_OPTIONS})
  endif()
  # Ninja reruns moc only for files it already knows: when the globbed list changes, drop the
  # autogen stamp so that a header added to a topic folder gets its moc output.
  get_target_property(listed ${target} SOURCES)
  list(SORT listed)
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${listing})
    file(READ ${listing} previous)
  endif()
  if(NOT previous STREQUAL "${listed}")
    file(WRITE ${listing} "${listed}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
    $<BUILD_INTERFACE:${VEMORA_GENERATED_INCLUDE_DIR}>)
  if(VEMORA_PCH)
    _vemora_pch_target(${C_PCH} pch)
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# The given files plus every source, header, form and resource file of the topic folders
# (A_SOURCES and A_SOURCE_DIRS of the calling helper).
macro(_vemora_sources out)
  set(${out} ${A_SOURCES})
  foreach(dir IN LISTS A_SOURCE_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
    list(APPEND ${out} ${found})
  endforeach()
endmacro()

# vemora_topic_folders(<variable> [EXCLUDE <regex>])
# The sub-folders of the current source folder, each a topic of a library, less those the regex matches.
function(vemora_topic_folders variable)
  cmake_parse_arguments(A "" "EXCLUDE" "" ${ARGN})
  file(GLOB children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  set(topics "")
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND NOT (A_EXCLUDE AND child MATCHES "${A_EXCLUDE}"))
      list(APPEND topics ${child})
    endif()
  endforeach()
  set(${variable} ${topics} PARENT_SCOPE)
endfunction()

# vemora_add_library(<name> EXPORT_HEADER <folder/file.h> EXPORT_MACRO <MACRO>
#   [SOURCE_DIRS <dir>...] [SOURCES <file>...] [LINKS <target>...] [PRIVATE_LINKS <target>...])
# A shared library from the given files and every source in the topic folders.
function(vemora_add_library name)
  cmake_parse_arguments(A "" "EXPORT_HEADER;EXPORT_MACRO" "SOURCE_DIRS;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  _vemora_sources(sources)
  add_library(${name} SHARED ${sources})
  _vemora_common(${name})
  target_link_libraries(${name} PUBLIC ${A_LINKS} PRIVATE ${A_PRIVATE_LINKS})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${VEMORA_LIB_DIR}
    BUILD_RPATH "$ORIGIN")
  if(A_EXPORT_HEADER)
    generate_export_header(${name}
      EXPORT_MACRO_NAME ${A_EXPORT_MACRO}
      EXPORT_FILE_NAME ${VEMORA_GENERATED_INCLUDE_DIR}/${A_EXPORT_HEADER})
  endif()
endfunction()

# vemora_add_plugin(<name> DESCRIPTION <file.xml> [OUTPUT_DIR <dir>] [SOURCE_DIRS ...] [SOURCES ...] [LINKS ...]
#   [SHARED EXPORT_HEADER <folder/file.h> EXPORT_MACRO <MACRO>])
# A plug-in library in the plug-ins folder with its description file beside it. A SHARED plug-in can
# also be linked by other plug-ins and by tests; it gets an export header like a library.
function(vemora_add_plugin name)
  cmake_parse_arguments(A "SHARED" "DESCRIPTION;OUTPUT_DIR;EXPORT_HEADER;EXPORT_MACRO" "SOURCE_DIRS;SOURCES;LINKS" ${ARGN})
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${VEMORA_PLUGINS_DIR})
  endif()
  _vemora_sources(sources)
  if(A_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} MODULE ${sources})
  endif()
  _vemora_common(${name})
  if(A_SHARED)
    target_link_libraries(${name} PUBLIC ${A_LINKS})
  else()
    target_link_libraries(${name} PRIVATE ${A_LINKS})
  endif()
  if(A_EXPORT_HEADER)
    generate_export_header(${name}
      EXPORT_MACRO_NAME ${A_EXPORT_MACRO}
      EXPORT_FILE_NAME ${VEMORA_GENERATED_INCLUDE_DIR}/${A_EXPORT_HEADER})
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX "lib"
    LIBRARY_OUTPUT_DIRECTORY ${A_OUTPUT_DIR}
    BUILD_RPATH "$ORIGIN/../lib")
  if(A_DESCRIPTION)
    get_filename_component(xml ${A_DESCRIPTION} NAME)
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different
              ${CMAKE_CURRENT_SOURCE_DIR}/${A_DESCRIPTION} ${A_OUTPUT_DIR}/${xml})
  endif()
endfunction()

# vemora_add_executable(<name> [SOURCE_DIRS ...] [SOURCES ...] [LINKS ...])
# A program whose own exports are searched for symbols.
function(vemora_add_executable name)
  cmake_parse_arguments(A "" "" "SOURCE_DIRS;SOURCES;LINKS" ${ARGN})
  _vemora_sources(sources)
  add_executable(${name} ${sources})
  _vemora_common(${name})
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  set_target_properties(${name} PROPERTIES
    ENABLE_EXPORTS ON
    RUNTIME_OUTPUT_DIRECTORY ${VEMORA_BIN_DIR}
    BUILD_RPATH "$ORIGIN/../lib")
endfunction()

# vemora_add_test(<name> [HARNESS <target>] [SOURCE_DIRS ...] [SOURCES ...] [LINKS ...])
# A GoogleTest program in build/tests whose cases CTest discovers. The harness brings the system up
# once per process and carries main(): vemora_testmain (the headless kernel) unless another is given.
# GUI tests run on the offscreen platform; suites whose name ends in "GLTest" need OpenGL and run on
# the test run's one virtual X server (label gl, see vemora_add_gl_display_fixture).
function(vemora_add_test name)
  if(NOT VEMORA_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "HARNESS" "SOURCE_DIRS;SOURCES;LINKS" ${ARGN})
  if(NOT A_HARNESS)
    set(A_HARNESS vemora_testmain)
  endif()
  _vemora_sources(sources)
  add_executable(${name} ${sources})
  _vemora_common(${name} PCH test)
  target_link_libraries(${name} PRIVATE ${A_HARNESS} vemora_testsupport ${A_LINKS})
  set_target_properties(${name} PROPERTIES
    ENABLE_EXPORTS ON
    RUNTIME_OUTPUT_DIRECTORY ${VEMORA_TESTS_DIR}
    BUILD_RPATH "$ORIGIN/../lib")
  # Discovered tests take a single environment entry (a list loses all but its first);
  # the harness sets the platform itself and finds the build tree from the program's folder.
  set(env VEMORA_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${VEMORA_TESTS_DIR}
    TEST_FILTER "-*GLTest.*"
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  # The gl cases share one screen, and some grab it: one at a time, so no window of another case lies
  # over theirs.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${VEMORA_TESTS_DIR}
    TEST_FILTER "*GLTest.*"
    PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300 LABELS gl FIXTURES_REQUIRED vemora_gl_display
      RESOURCE_LOCK vemora_gl_screen)
endfunction()

# vemora_add_gl_display_fixture()
# One virtual X server (Xvfb with Mesa's software renderer) for all the gl tests of a test run:
# started before the first of them and stopped after the last, whatever ctest -j runs alongside.
# The display number goes to build/xvfb/display, where the test harness reads it.
function(vemora_add_gl_display_fixture)
  set(script ${CMAKE_SOURCE_DIR}/cmake/xvfb-fixture.sh)
  set(folder ${CMAKE_BINARY_DIR}/xvfb)
  add_test(NAME vemora_gl_display_start COMMAND bash ${script} start ${folder})
  add_test(NAME vemora_gl_display_stop COMMAND bash ${script} stop ${folder})
  set_tests_properties(vemora_gl_display_start PROPERTIES FIXTURES_SETUP vemora_gl_display LABELS gl TIMEOUT 60)
  set_tests_properties(vemora_gl_display_stop PROPERTIES FIXTURES_CLEANUP vemora_gl_display LABELS gl TIMEOUT 60)
endfunction()

# vemora_add_benchmark(<name> [SOURCE_DIRS ...] [SOURCES ...] [LINKS ...])
# A Google Benchmark program in build/bench; never run by the tests.
function(vemora_add_benchmark name)
  if(NOT VEMORA_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCE_DIRS;SOURCES;LINKS" ${ARGN})
  _vemora_sources(sources)
  add_executable(${name} ${sources})
  _vemora_common(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${A_LINKS})
  # Figures mean something only when optimised, whatever the build type.
  target_compile_options(${name} PRIVATE -O2)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    BUILD_RPATH "$ORIGIN/../lib")
endfunction()

# vemora_add_header_library(<name> [LINKS <target>...])
# A header-only unit that other targets include by linking its name; nothing is compiled for it.
function(vemora_add_header_library name)
  cmake_parse_arguments(A "" "" "LINKS" ${ARGN})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
  target_link_libraries(${name} INTERFACE ${A_LINKS})
endfunction()
