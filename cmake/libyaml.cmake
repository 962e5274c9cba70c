# libyaml 0.2.5, unpacked from Debian's source package by tools/setup.sh, built
# here as a static library so that the exe carries it and needs no DLL.
set(VARNELO_LIBYAML_DIR "${PROJECT_SOURCE_DIR}/build/deps/libyaml"
    CACHE PATH "Unpacked libyaml source package")
if(NOT EXISTS "${VARNELO_LIBYAML_DIR}/src/api.c")
  message(FATAL_ERROR "libyaml sources not found in ${VARNELO_LIBYAML_DIR}; run tools/setup.sh")
endif()

add_library(yaml_static STATIC
  ${VARNELO_LIBYAML_DIR}/src/api.c
  ${VARNELO_LIBYAML_DIR}/src/dumper.c
  ${VARNELO_LIBYAML_DIR}/src/emitter.c
  ${VARNELO_LIBYAML_DIR}/src/loader.c
  ${VARNELO_LIBYAML_DIR}/src/parser.c
  ${VARNELO_LIBYAML_DIR}/src/reader.c
  ${VARNELO_LIBYAML_DIR}/src/scanner.c
  ${VARNELO_LIBYAML_DIR}/src/writer.c)
target_include_directories(yaml_static SYSTEM PUBLIC ${VARNELO_LIBYAML_DIR}/include)
target_compile_definitions(yaml_static
  PUBLIC YAML_DECLARE_STATIC
  PRIVATE YAML_VERSION_MAJOR=0 YAML_VERSION_MINOR=2 YAML_VERSION_PATCH=5
          YAML_VERSION_STRING="0.2.5")
set_target_properties(yaml_static PROPERTIES POSITION_INDEPENDENT_CODE ON)
