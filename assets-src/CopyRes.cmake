# cmake -DSRC=<repo>/assets/Res -DDST=<asset root>/Assets/Res -P CopyRes.cmake
# Copies the run-time assets of the repository into the asset root; a missing
# source tree copies nothing. Files already up to date are left alone.
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
