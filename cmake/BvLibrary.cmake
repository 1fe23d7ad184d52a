# bv_folder(<name> [DEPENDS ...] [WINDOW_DEPENDS ...])
# Each folder under src/ is two libraries: bv_<name> (rules and files, Qt Core only)
# and bv_<name>_windows (its windows). Sources are picked up by glob: files under
# windows/, and files named frm*, go to the windows library; the rest to the rules
# library. Rules link bv_platform (interfaces, Qt Core) only, so a widget header in
# rules code fails to build; windows add the Qt implementations.
# Moc runs again when the globbed sources change (a header added by a merge):
# its stamp would otherwise keep the old file list and the link miss the new moc.
function(bv_autogen_follows_sources target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
  set(before "")
  if(EXISTS ${list_file})
    file(READ ${list_file} before)
  endif()
  if(NOT before STREQUAL "${sources}")
    file(WRITE ${list_file} "${sources}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

function(bv_folder name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;WINDOW_DEPENDS" ${ARGN})
  file(GLOB_RECURSE rules CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(windows ${rules})
  set(window_pattern "/windows/|/frm[^/]*$")
  list(FILTER rules EXCLUDE REGEX "${window_pattern}")
  list(FILTER windows INCLUDE REGEX "${window_pattern}")

  if(NOT rules)
    # Nothing here yet: an interface library keeps the dependants linking.
    add_library(bv_${name} INTERFACE)
    target_include_directories(bv_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(bv_${name} INTERFACE Qt6::Core ${ARG_DEPENDS})
    return()
  endif()
  add_library(bv_${name} STATIC ${rules})
  target_include_directories(bv_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bv_${name} PUBLIC Qt6::Core ${ARG_DEPENDS})

  bv_autogen_follows_sources(bv_${name} "${rules}")

  if(windows)
    add_library(bv_${name}_windows STATIC ${windows})
    bv_autogen_follows_sources(bv_${name}_windows "${windows}")
    target_include_directories(bv_${name}_windows PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(bv_${name}_windows PUBLIC bv_${name} bv_platform_qt Qt6::Widgets
                          ${ARG_WINDOW_DEPENDS})
  endif()
endfunction()
