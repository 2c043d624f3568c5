# diceboard_viewgen_outputs(LAYOUT PACKAGE OUT_VAR)
# The files viewgen writes for the layout of PACKAGE, relative to its output directory:
# "<P>/FUI<C>.h" and "<P>/FUI<C>.cpp" for every <component> tag, except branch versions
# and components marked view="false" (or "0"), which give no class. Usable in script mode.
function(diceboard_viewgen_outputs layout package out_var)
  file(READ "${layout}" text)
  string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" text "${text}")
  string(REGEX MATCHALL "<component[ \t\r\n][^>]*>" tags "${text}")
  set(files)
  foreach(tag ${tags})
    if(tag MATCHES "[ \t\r\n]branch=\"[^\"]+\"")
      continue()  # a branch version has no class of its own
    endif()
    if(tag MATCHES "[ \t\r\n]view=\"(false|0)\"")
      continue()  # an address constant only
    endif()
    if(tag MATCHES "[ \t\r\n]name=\"([^\"]*)\"")
      list(APPEND files "${package}/FUI${CMAKE_MATCH_1}.h" "${package}/FUI${CMAKE_MATCH_1}.cpp")
    endif()
  endforeach()
  set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# diceboard_viewgen(TARGET OUT_SUBDIR LAYOUT_DIR PACKAGES ...)
# Runs viewgen at build time on the layouts LAYOUT_DIR/<P>/<P>_fui.bytes of the PACKAGES
# that have one; the view classes land in ${DICEBOARD_GENERATED_DIR}/<OUT_SUBDIR>/<P>/ and
# the FUIPackage table (with a constant for every package of PACKAGES) beside them. The
# generated sources are added to TARGET.
function(diceboard_viewgen target)
  cmake_parse_arguments(ARG "" "OUT_SUBDIR;LAYOUT_DIR" "PACKAGES" ${ARGN})
  set(out_dir "${DICEBOARD_GENERATED_DIR}/${ARG_OUT_SUBDIR}")
  # A layout that appears or goes re-runs the configuration.
  file(GLOB present CONFIGURE_DEPENDS "${ARG_LAYOUT_DIR}/*/*_fui.bytes")
  set(layouts)
  set(outputs "${out_dir}/FUIPackage.h")
  set(expected "FUIPackage.h")
  foreach(package ${ARG_PACKAGES})
    set(layout "${ARG_LAYOUT_DIR}/${package}/${package}_fui.bytes")
    if(NOT layout IN_LIST present)
      continue()
    endif()
    list(APPEND layouts "${layout}")
    # The output names follow the component names, so a changed layout re-configures.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${layout}")
    diceboard_viewgen_outputs("${layout}" "${package}" files)
    list(APPEND expected ${files})
    foreach(f ${files})
      list(APPEND outputs "${out_dir}/${f}")
    endforeach()
  endforeach()
  # viewgen checks that it writes exactly the files the build expects of it.
  list(JOIN expected "\n" expected_text)
  set(expect_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_viewgen_outputs.txt")
  file(CONFIGURE OUTPUT "${expect_file}" CONTENT "${expected_text}\n" @ONLY)
  list(JOIN ARG_PACKAGES "," package_list)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND viewgen --out-dir "${out_dir}" --include-prefix "${ARG_OUT_SUBDIR}"
            --packages "${package_list}" --expect "${expect_file}" ${layouts}
    DEPENDS viewgen ${layouts} "${expect_file}"
    COMMENT "viewgen ${ARG_OUT_SUBDIR}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
endfunction()
