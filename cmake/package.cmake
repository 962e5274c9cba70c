# The Windows release: varnelo-<version>-win64.zip (or -win32.zip from the
# 32-bit build) in the build folder, holding
# the stripped exe, the batch file that keeps a failed run's window open, the
# licence and the Russian user guide as a text file that Notepad shows right
# (UTF-8 with a byte-order mark, CRLF line ends).
#
# The same file doubles as the conversion script the package step runs:
#   cmake -DIN=<file> -DOUT=<file> [-DBOM=ON] -P package.cmake

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${IN}" text)
  # Normalise first, so a source that already has CRLF is not doubled.
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  if(BOM)
    string(ASCII 239 187 191 bom)
    set(text "${bom}${text}")
  endif()
  file(WRITE "${OUT}" "${text}")
  return()
endif()

# What a user builds is what ships: a Release exe is linked without its symbol
# table, which is almost half its size and needed by no one running it.
target_link_options(varnelo PRIVATE
  $<$<AND:$<CONFIG:Release,MinSizeRel>,$<CXX_COMPILER_ID:GNU>>:-s>)

if(VARNELO_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  add_test(NAME exe_built_without_symbols
           COMMAND sh ${PROJECT_SOURCE_DIR}/tools/check-stripped.sh $<TARGET_FILE:varnelo>
                   ${CMAKE_OBJDUMP})
  varnelo_package_skip(exe_built_without_symbols
    "reads the exe's header with the build machine's MinGW objdump")
  varnelo_reads_files_only(exe_built_without_symbols)
endif()

set(VARNELO_PACKAGE_STAGE ${CMAKE_BINARY_DIR}/package)
# Named the way a user tells the two apart: by the Windows they run on.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(VARNELO_PACKAGE_ARCH win64)
else()
  set(VARNELO_PACKAGE_ARCH win32)
endif()
set(VARNELO_WRAPPER varnelo-pause-on-error.cmd)
set(VARNELO_WRAPPER_SOURCE ${PROJECT_SOURCE_DIR}/dist/${VARNELO_WRAPPER})
set(VARNELO_PACKAGE_NAME varnelo-${PROJECT_VERSION}-${VARNELO_PACKAGE_ARCH}.zip)
set(VARNELO_PACKAGE_ZIP ${CMAKE_BINARY_DIR}/${VARNELO_PACKAGE_NAME})

# A Release exe is stripped already, and its copy is the same bytes; stripping
# the copy keeps the zip free of symbols when made from another build type too.
if(CMAKE_STRIP)
  set(copy_exe ${CMAKE_STRIP} --strip-all -o ${VARNELO_PACKAGE_STAGE}/varnelo.exe $<TARGET_FILE:varnelo>)
else()
  # A toolchain without strip (MSVC) keeps its symbols in the .pdb anyway.
  set(copy_exe ${CMAKE_COMMAND} -E copy $<TARGET_FILE:varnelo> ${VARNELO_PACKAGE_STAGE}/varnelo.exe)
endif()

add_custom_command(
  OUTPUT ${VARNELO_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VARNELO_PACKAGE_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VARNELO_PACKAGE_STAGE}
  COMMAND ${copy_exe}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/LICENSE -DOUT=${VARNELO_PACKAGE_STAGE}/LICENSE
          -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/docs/README.ru.md
          -DOUT=${VARNELO_PACKAGE_STAGE}/README.ru.txt -DBOM=ON -P ${CMAKE_CURRENT_LIST_FILE}
  # cmd.exe reads a byte-order mark as part of the first command: none here.
  COMMAND ${CMAKE_COMMAND} -DIN=${VARNELO_WRAPPER_SOURCE}
          -DOUT=${VARNELO_PACKAGE_STAGE}/${VARNELO_WRAPPER} -P ${CMAKE_CURRENT_LIST_FILE}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${VARNELO_PACKAGE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${VARNELO_PACKAGE_STAGE}
          ${CMAKE_COMMAND} -E tar cf ${VARNELO_PACKAGE_ZIP} --format=zip --
          varnelo.exe ${VARNELO_WRAPPER} LICENSE README.ru.txt
  DEPENDS varnelo ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/README.ru.md
          ${VARNELO_WRAPPER_SOURCE} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Packing ${VARNELO_PACKAGE_NAME}"
  VERBATIM)
add_custom_target(package ALL DEPENDS ${VARNELO_PACKAGE_ZIP})

# The release test reads the version resource and the finished zip; the
# wrapper test runs the staged batch file and exe.
if(TARGET win_release_test)
  target_link_libraries(win_release_test PRIVATE version)
  add_dependencies(win_release_test package)
endif()
if(TARGET win_release_wrapper_test)
  add_dependencies(win_release_wrapper_test package)
endif()
