# Python binding modules: SIP 6 generates the C++ sources from .sip files that import PyQt5,
# and the build compiles them like any other target, so that Qt values cross as PyQt5 values.
include_guard(GLOBAL)
include(VemoraHelpers)

# Debian's own interpreter and SIP tools: another python3 or sip-build may come first on PATH.
find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module)
find_program(VEMORA_SIP_BUILD NAMES sip-build PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Binding modules lie beside the kernel library; the kernel puts this folder on Python's path.
set(VEMORA_PYTHON_DIR ${VEMORA_LIB_DIR}/python)

# PyQt5's .sip files and the tags and SIP ABI its modules were built with.
execute_process(
  COMMAND ${Python3_EXECUTABLE} -c
    "import os, PyQt5; print(os.path.join(os.path.dirname(PyQt5.__file__), 'bindings'), end='')"
  OUTPUT_VARIABLE VEMORA_PYQT5_BINDINGS RESULT_VARIABLE pyqt_found)
if(NOT pyqt_found EQUAL 0 OR NOT EXISTS ${VEMORA_PYQT5_BINDINGS}/QtCore/QtCore.toml)
  message(FATAL_ERROR "PyQt5's .sip files were not found: install python3-pyqt5 and pyqt5-dev")
endif()
file(READ ${VEMORA_PYQT5_BINDINGS}/QtCore/QtCore.toml qtcore_toml)
string(REGEX MATCH "sip-abi-version = \"([0-9.]+)\"" found "${qtcore_toml}")
set(VEMORA_PYQT5_SIP_ABI ${CMAKE_MATCH_1})
string(REGEX MATCH "module-tags = \\[([^]]*)\\]" found "${qtcore_toml}")
set(VEMORA_PYQT5_TAGS ${CMAKE_MATCH_1})

execute_process(
  COMMAND ${Python3_EXECUTABLE} -c "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'), end='')"
  OUTPUT_VARIABLE VEMORA_PYTHON_EXT_SUFFIX)

# vemora_add_python_module(<name> SIP_DIR <dir> [CLASSES <table> GENERATOR <script>] [LINKS <target>...])
# The Python module <name> from <dir>/<name>.sip and the .sip files below <dir>, built into
# build/lib/python. With CLASSES, the generator writes .sip files from the table into a folder
# that SIP searches too (see kernel/python/generate_sip.py).
function(vemora_add_python_module name)
  cmake_parse_arguments(A "" "SIP_DIR;CLASSES;GENERATOR" "LINKS" ${ARGN})
  get_filename_component(sip_dir ${A_SIP_DIR} ABSOLUTE)
  set(work_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_sip)
  set(generated_dir ${work_dir}/build)

  set(SIP_MODULE_NAME ${name})
  set(SIP_FILES_DIR ${sip_dir})
  set(SIP_GENERATED_INCLUDE "")
  set(generated_sip "")
  if(A_CLASSES)
    get_filename_component(table ${A_CLASSES} ABSOLUTE)
    get_filename_component(generator ${A_GENERATOR} ABSOLUTE)
    set(classes_dir ${work_dir}/classes)
    set(SIP_GENERATED_INCLUDE ", \"${classes_dir}\"")
    # The file that includes the others: the generator rewrites only what changed.
    set(generated_sip ${classes_dir}/${name}Classes.sip)
    add_custom_command(
      OUTPUT ${generated_sip}
      COMMAND ${Python3_EXECUTABLE} ${generator} ${table} ${classes_dir}
      COMMAND ${CMAKE_COMMAND} -E touch ${generated_sip}
      DEPENDS ${table} ${generator}
      COMMENT "Generating the .sip files of ${name} from ${A_CLASSES}"
      VERBATIM)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/cmake/sip-pyproject.toml.in ${work_dir}/pyproject.toml @ONLY)

  file(GLOB_RECURSE sip_files CONFIGURE_DEPENDS ${sip_dir}/*.sip)
  # One generated source keeps the build lean: the kernel's headers are parsed once.
  set(generated ${generated_dir}/${name}/sip${name}part0.cpp)
  add_custom_command(
    OUTPUT ${generated} ${generated_dir}/${name}/sipAPI${name}.h ${generated_dir}/sip.h
    COMMAND ${VEMORA_SIP_BUILD} --no-compile --no-version-info --quiet --build-dir ${generated_dir}
    # Line directives name absolute paths; without them the sources are the same in every
    # clone and the compiler cache serves them.
    COMMAND sed -i -e "/^#line /d" ${generated} ${generated_dir}/${name}/sipAPI${name}.h
    WORKING_DIRECTORY ${work_dir}
    DEPENDS ${sip_files} ${generated_sip} ${work_dir}/pyproject.toml
    COMMENT "Generating the Python binding ${name}"
    VERBATIM)

  add_library(${name} MODULE ${generated})
  target_include_directories(${name} PRIVATE
    ${generated_dir} ${generated_dir}/${name} ${CMAKE_SOURCE_DIR} ${VEMORA_GENERATED_INCLUDE_DIR})
  target_link_libraries(${name} PRIVATE Python3::Module ${A_LINKS})
  # No precompiled Qt headers: the interpreter's headers must come before Qt's ("slots").
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX "${VEMORA_PYTHON_EXT_SUFFIX}"
    LIBRARY_OUTPUT_DIRECTORY ${VEMORA_PYTHON_DIR}
    BUILD_RPATH "$ORIGIN/.."
    AUTOMOC OFF
    AUTOUIC OFF
    AUTORCC OFF)
endfunction()
