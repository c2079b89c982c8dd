# Keeps the layers of src/ honest: a file may include headers of its own folder and of the
# folders below it, never of a folder above or beside it. Run as a test:
#   cmake -DSOURCE_DIR=<src> -P check_layers.cmake
# and fails with every include that breaks the rule.
cmake_minimum_required(VERSION 3.20)

# The folders of src/ from the bottom up, and what each one's files may include besides their
# own folder. A folder that is not listed here may not exist: place a new one in this table.
set(layers core services vars commands files settings system dialog graphics shell start platform)
set(below_core "")
set(below_services core)
set(below_vars core services)
set(below_commands core services vars)
set(subsystem_below core services vars)
set(below_files ${subsystem_below})
set(below_settings ${subsystem_below})
set(below_system ${subsystem_below})
set(below_dialog ${subsystem_below})
set(below_graphics ${subsystem_below} dialog)
set(below_shell ${subsystem_below} files dialog)
set(below_start core services vars commands files settings system dialog graphics shell)
set(below_platform core services vars commands files settings system dialog graphics shell start)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR is not set")
endif()

set(violations "")
file(GLOB top_entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
foreach(entry IN LISTS top_entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/${entry}" AND NOT entry IN_LIST layers)
    string(APPEND violations "\n  src/${entry}/: a folder without a place among the layers")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(checked 0)
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" folder "${source}")
  if(source STREQUAL folder)
    continue()  # a file at the top of src/ (none so far) belongs to no layer
  endif()
  set(allowed ${folder} ${below_${folder}})
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    if(header MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND violations "\n  src/${source}: ${line}  (climbs out with \"..\"; name the folder)")
      continue()
    endif()
    if(NOT header MATCHES "/")
      continue()  # a header of the same folder, or a system header
    endif()
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(NOT target IN_LIST layers)
      continue()  # a system header such as <sys/stat.h>
    endif()
    if(NOT target IN_LIST allowed)
      string(APPEND violations "\n  src/${source}: ${line}  (${folder}/ may include: ${allowed})")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check_layers: no include lines found under ${SOURCE_DIR}")
endif()
if(violations)
  message(FATAL_ERROR "Includes against the layering:${violations}")
endif()
message(STATUS "check_layers: ${checked} include lines follow the layering")
