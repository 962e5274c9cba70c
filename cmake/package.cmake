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
# strip writes the PE header anew, with the time of the run unless
# SOURCE_DATE_EPOCH names one: zero, as the linker leaves it.
if(CMAKE_STRIP)
  set(copy_exe ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
      ${CMAKE_STRIP} --strip-all -o ${VARNELO_PACKAGE_STAGE}/varnelo.exe $<TARGET_FILE:varnelo>)
else()
  # A toolchain without strip (MSVC) keeps its symbols in the .pdb anyway.
  set(copy_exe ${CMAKE_COMMAND} -E copy $<TARGET_FILE:varnelo> ${VARNELO_PACKAGE_STAGE}/varnelo.exe)
endif()

# The zip's entries, in this order.
set(VARNELO_PACKAGE_FILES varnelo.exe ${VARNELO_WRAPPER} LICENSE README.ru.txt)
# cmake -E tar writes each file's access and change times, owner and mode
# into its entry, so two builds never give the same zip; the script writes
# fixed ones. Without Python the zip is still made, only not byte for byte.
find_package(Python3 COMPONENTS Interpreter)
set(VARNELO_RELEASE_ZIP_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/release_zip.py)
if(Python3_Interpreter_FOUND)
  set(pack_zip ${Python3_EXECUTABLE} ${VARNELO_RELEASE_ZIP_SCRIPT} ${VARNELO_PACKAGE_ZIP}
      ${VARNELO_PACKAGE_STAGE} ${VARNELO_PACKAGE_FILES})
else()
  message(STATUS "No Python 3: ${VARNELO_PACKAGE_NAME} carries the build's file times and owners")
  set(pack_zip ${CMAKE_COMMAND} -E chdir ${VARNELO_PACKAGE_STAGE}
      ${CMAKE_COMMAND} -E tar cf ${VARNELO_PACKAGE_ZIP} --format=zip "--mtime=1980-01-01 00:00:00 UTC"
      -- ${VARNELO_PACKAGE_FILES})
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
  COMMAND ${pack_zip}
  DEPENDS varnelo ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/README.ru.md
          ${VARNELO_WRAPPER_SOURCE} ${CMAKE_CURRENT_LIST_FILE} ${VARNELO_RELEASE_ZIP_SCRIPT}
  COMMENT "Packing ${VARNELO_PACKAGE_NAME}"
  VERBATIM)
add_custom_target(package ALL DEPENDS ${VARNELO_PACKAGE_ZIP})

# Checks that only read the release's files (the test package runs the exe
# instead): the exe as linked and its copy in the zip, the zip itself.
if(VARNELO_TESTS AND CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
  # Three quarters of 1 MiB, for both builds.
  set(VARNELO_EXE_SIZE_LIMIT 786432)
  add_test(NAME exe_within_size_limit
           COMMAND sh ${PROJECT_SOURCE_DIR}/tools/check-size.sh ${VARNELO_EXE_SIZE_LIMIT}
                   $<TARGET_FILE:varnelo> ${VARNELO_PACKAGE_STAGE}/varnelo.exe)
  varnelo_package_skip(exe_within_size_limit
    "checks the size of the build's exe and of its copy for the zip in the build folder")
  varnelo_reads_files_only(exe_within_size_limit)
  # The linker's and strip's zero time stamp and the prefix maps are GCC's
  # and Clang's ways; the fixed zip entries are the script's.
  if(Python3_Interpreter_FOUND AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    string(REPLACE ";" "," entries "${VARNELO_PACKAGE_FILES}")
    add_test(NAME release_without_build_stamps
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_release_stamps.py
                     --zip ${VARNELO_PACKAGE_ZIP} --entries ${entries}
                     --exe $<TARGET_FILE:varnelo> --exe ${VARNELO_PACKAGE_STAGE}/varnelo.exe
                     --path ${PROJECT_SOURCE_DIR} --path ${PROJECT_BINARY_DIR}
                     --path ${VARNELO_LIBYAML_DIR})
    varnelo_package_skip(release_without_build_stamps
      "reads the exe's header and the release zip in the build folder with the build machine's Python")
    varnelo_reads_files_only(release_without_build_stamps)
  endif()
endif()

# The release as published: both builds' zips and their SHA-256 sums side by
# side in release/ of the 64-bit build folder, made on request once the
# windows-i686 preset is configured:
#   cmake --build --preset windows --target release
set(VARNELO_I686_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/windows-i686" CACHE PATH
    "Build folder of the windows-i686 preset, whose zip and tests the 64-bit release and test package carry")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(release_dir ${CMAKE_BINARY_DIR}/release)
  set(i686_zip varnelo-${PROJECT_VERSION}-win32.zip)
  set(sums varnelo-${PROJECT_VERSION}-SHA256SUMS.txt)
  add_custom_target(release
    COMMAND ${CMAKE_COMMAND} --build ${VARNELO_I686_BUILD_DIR} --target package
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${release_dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${release_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${VARNELO_PACKAGE_ZIP} ${VARNELO_I686_BUILD_DIR}/${i686_zip}
            ${release_dir}
    COMMAND ${CMAKE_COMMAND} -DOUT=${release_dir}/${sums}
            "-DFILES=${VARNELO_PACKAGE_NAME}$<SEMICOLON>${i686_zip}"
            -P ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake
    COMMENT "Collecting both zips and ${sums} in ${release_dir}"
    VERBATIM)
  add_dependencies(release package)
endif()

# The release test reads the version resource and the finished zip; the
# wrapper test runs the staged batch file and exe.
if(TARGET win_release_test)
  target_link_libraries(win_release_test PRIVATE version)
  add_dependencies(win_release_test package)
endif()
if(TARGET win_release_wrapper_test)
  add_dependencies(win_release_wrapper_test package)
endif()
