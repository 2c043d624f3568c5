# cmake -DVIEWGEN=... -DLAYOUT=... -DPACKAGE=... -DWORK_DIR=... -DVIEWGEN_CMAKE=... -P
# Predicts viewgen's files for LAYOUT as the build does and has viewgen check them.
include("${VIEWGEN_CMAKE}")
diceboard_viewgen_outputs("${LAYOUT}" "${PACKAGE}" files)
list(PREPEND files "FUIPackage.h")
list(JOIN files "\n" text)
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/expected.txt" "${text}\n")
execute_process(
  COMMAND "${VIEWGEN}" --out-dir "${WORK_DIR}/out" --include-prefix views
          --packages "${PACKAGE}" --expect "${WORK_DIR}/expected.txt" "${LAYOUT}"
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "predicted ${files}\nviewgen: ${err}")
endif()
message(STATUS "predicted and written: ${files}")
