# qel_import_xpress(DIR dir)
# Makes an Xpress optimizer installation the optimizer the plug-in compiles against and links:
# qel::xprs_api carries dir/include, where <xprs.h> lies, and qel::xprs is dir/lib/libxprs.so.
# These are the names our stand-in's targets have, so the layers above link either alike.
function(qel_import_xpress)
  cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
  set(missing)
  foreach(file IN ITEMS include/xprs.h lib/libxprs.so)
    if(NOT EXISTS ${ARG_DIR}/${file} OR IS_DIRECTORY ${ARG_DIR}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " and " missing)
    message(FATAL_ERROR
      "QEL_XPRESS_DIR is ${ARG_DIR}, which has no ${missing}. It must name an Xpress optimizer "
      "installation: the folder that holds include/xprs.h and lib/libxprs.so. Leave it empty to "
      "build on the optimizer stand-in.")
  endif()
  add_library(qel::xprs_api INTERFACE IMPORTED)
  set_target_properties(qel::xprs_api PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ARG_DIR}/include)
  add_library(qel::xprs SHARED IMPORTED)
  set_target_properties(qel::xprs PROPERTIES
    IMPORTED_LOCATION ${ARG_DIR}/lib/libxprs.so
    INTERFACE_LINK_LIBRARIES qel::xprs_api)
endfunction()
