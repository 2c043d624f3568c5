# Shared build helpers: generated sources live under ${DICEBOARD_GENERATED_DIR},
# which is an include root beside src/.
set(DICEBOARD_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
# The asset root the client loads from: "Assets/Res/..." paths resolve below it.
set(DICEBOARD_ASSET_ROOT "${CMAKE_BINARY_DIR}/assetroot")
file(MAKE_DIRECTORY "${DICEBOARD_GENERATED_DIR}")

# diceboard_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One library per source directory; src/ and the generated tree are its include roots.
function(diceboard_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    # A directory with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src" "${DICEBOARD_GENERATED_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src" "${DICEBOARD_GENERATED_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# diceboard_add_test(NAME SOURCES ... [LIBS ...])
# A GoogleTest executable whose cases CTest discovers one by one.
function(diceboard_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a test folder whose cases are not written yet
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()

# diceboard_sproto_generate(TARGET OUT_SUBDIR SCHEMAS ... [PROTOCOL_TABLE])
# Runs sprotogen on the schemas at build time; the generated headers land in
# ${DICEBOARD_GENERATED_DIR}/<OUT_SUBDIR>/ and their sources are added to TARGET.
function(diceboard_sproto_generate target)
  cmake_parse_arguments(ARG "PROTOCOL_TABLE" "OUT_SUBDIR" "SCHEMAS" ${ARGN})
  set(out_dir "${DICEBOARD_GENERATED_DIR}/${ARG_OUT_SUBDIR}")
  set(outputs)
  set(abs_schemas)
  foreach(schema ${ARG_SCHEMAS})
    get_filename_component(abs "${schema}" ABSOLUTE)
    get_filename_component(stem "${schema}" NAME_WE)
    list(APPEND abs_schemas "${abs}")
    list(APPEND outputs "${out_dir}/${stem}.h" "${out_dir}/${stem}.cpp")
  endforeach()
  set(table_flag)
  if(ARG_PROTOCOL_TABLE)
    list(APPEND outputs "${out_dir}/ProtocolTable.h" "${out_dir}/ProtocolTable.cpp")
    set(table_flag --protocol-table)
  endif()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND sprotogen --out-dir "${out_dir}" --include-prefix "${ARG_OUT_SUBDIR}" ${table_flag} ${abs_schemas}
    DEPENDS sprotogen ${abs_schemas}
    COMMENT "sprotogen ${ARG_OUT_SUBDIR}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
endfunction()
