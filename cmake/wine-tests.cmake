# Which of a Windows build's tests can run on this Linux. The 32-bit build's
# tests run under Wine's 32-bit loader, which some Linux kernels cannot
# execute at all; tools/probe-32bit.sh says whether this one can (and
# VARNELO_NO_32BIT=1 makes it say no). Where it cannot, every test of the
# 32-bit build is marked not run, but for those that only read files the
# build made (varnelo_reads_files_only), and the build folder gets
# tests-not-run.txt: the probe's reason on its first line, then the names,
# which tools/test.sh reports. The probe runs when the preset is configured.

# A test that starts no Windows program: it runs wherever the build does.
function(varnelo_reads_files_only test)
  set_property(GLOBAL APPEND PROPERTY VARNELO_READS_FILES_ONLY "${test}")
endfunction()

set(VARNELO_TESTS_NOT_RUN_FILE ${CMAKE_BINARY_DIR}/tests-not-run.txt)
set(VARNELO_WINE_CAN_RUN ON)
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND CMAKE_SIZEOF_VOID_P EQUAL 4)
  execute_process(COMMAND sh ${PROJECT_SOURCE_DIR}/tools/probe-32bit.sh
                  RESULT_VARIABLE probe_status OUTPUT_VARIABLE probe_out
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT probe_status EQUAL 0)
    set(VARNELO_WINE_CAN_RUN OFF)
    set(VARNELO_WINE_CANNOT_RUN_WHY "${probe_out}")
    message(STATUS "The 32-bit tests will not run: ${probe_out}")
  endif()
endif()

# Every folder that declares tests calls this once: at the end of that
# folder's configure, where its tests' properties can be set, those that
# start a Windows program are marked not run when this Linux cannot run them.
function(varnelo_wine_tests_here)
  if(NOT WIN32)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY VARNELO_WINE_TEST_DIRS "${CMAKE_CURRENT_SOURCE_DIR}")
  cmake_language(DEFER CALL varnelo_mark_tests_not_run)
endfunction()

function(varnelo_mark_tests_not_run)
  if(VARNELO_WINE_CAN_RUN)
    return()
  endif()
  get_property(keep GLOBAL PROPERTY VARNELO_READS_FILES_ONLY)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    if(NOT test IN_LIST keep)
      set_tests_properties(${test} PROPERTIES DISABLED TRUE)
      set_property(GLOBAL APPEND PROPERTY VARNELO_TESTS_NOT_RUN "${test}")
    endif()
  endforeach()
endfunction()

# A folder whose tests no one marked would let them fail where they cannot run.
function(varnelo_check_test_dirs dir)
  get_property(marked GLOBAL PROPERTY VARNELO_WINE_TEST_DIRS)
  get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
  if(tests AND NOT dir IN_LIST marked)
    message(FATAL_ERROR "${dir} declares tests (${tests}) but does not call varnelo_wine_tests_here()")
  endif()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    varnelo_check_test_dirs(${sub})
  endforeach()
endfunction()

# After the top folder's own marking: the list for tools/test.sh.
function(varnelo_write_tests_not_run)
  if(NOT WIN32)
    return()
  endif()
  varnelo_check_test_dirs(${PROJECT_SOURCE_DIR})
  if(VARNELO_WINE_CAN_RUN)
    file(REMOVE ${VARNELO_TESTS_NOT_RUN_FILE})
    return()
  endif()
  get_property(not_run GLOBAL PROPERTY VARNELO_TESTS_NOT_RUN)
  list(JOIN not_run "\n" names)
  file(WRITE ${VARNELO_TESTS_NOT_RUN_FILE} "${VARNELO_WINE_CANNOT_RUN_WHY}\n${names}\n")
endfunction()

varnelo_wine_tests_here()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL varnelo_write_tests_not_run)
