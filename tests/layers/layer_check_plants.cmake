# Runs cmake/CheckLayers.cmake on the real tree (must pass) and on small trees that each plant
# one fault (must fail, naming the file).
#   cmake -DPROJECT_DIR=<source> -DWORK_DIR=<scratch> -P layer_check_plants.cmake
cmake_minimum_required(VERSION 3.25)
set(check ${PROJECT_DIR}/cmake/CheckLayers.cmake)

function(run_check tree expect_failure expect_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect_failure AND result EQUAL 0)
    message(FATAL_ERROR "${tree}: the check passed a planted fault")
  endif()
  if(NOT expect_failure AND NOT result EQUAL 0)
    message(FATAL_ERROR "${tree}: the check failed:\n${output}")
  endif()
  if(expect_text AND NOT output MATCHES "${expect_text}")
    message(FATAL_ERROR "${tree}: the message does not name ${expect_text}:\n${output}")
  endif()
endfunction()

run_check(${PROJECT_DIR} FALSE "")

# name | file planted | its line | expected failure
set(cases
  "upward|src/snapshot/planted.h|#include \"app/main_window_controller.h\"|TRUE"
  "sideways|src/platform/linux/planted.cpp|#include \"view/columns.h\"|TRUE"
  "front_end_into_core|src/view/planted.cpp|#include \"ui/qt/main_window.h\"|TRUE"
  "os_header_in_core|src/connlist/planted.cpp|#include <sys/socket.h>|TRUE"
  "qt_in_core|src/app/planted.h|#include <QString>|TRUE"
  "downward|src/app/planted.cpp|#include \"view/columns.h\"|FALSE"
  "os_header_in_platform|src/platform/linux/planted.cpp|#include <sys/socket.h>|FALSE"
  "beside|src/view/planted.cpp|#include \"planted.h\"|FALSE")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 line)
  list(GET fields 3 fails)
  set(tree ${WORK_DIR}/${name})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/${file} "${line}\n")
  if(fails)
    run_check(${tree} TRUE "${file}")
  else()
    run_check(${tree} FALSE "")
  endif()
endforeach()
