# Removes what an install put, as its manifest lists it, and brings the desktop's caches up to
# date as the install did:
#   cmake -DBRIVANE_MANIFEST=build/install_manifest.txt -P cmake/uninstall.cmake
# (what `make uninstall` runs). Only the listed files go, and the folders their removal leaves
# empty, up to the folder all of them share (the prefix, which stays). With DESTDIR set, as for
# the install, the staged files go and the caches are left alone, as the staged install did.
if(NOT DEFINED BRIVANE_MANIFEST)
  set(BRIVANE_MANIFEST install_manifest.txt)
endif()
if(NOT EXISTS "${BRIVANE_MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${BRIVANE_MANIFEST} is missing (make install writes it).")
endif()
file(STRINGS "${BRIVANE_MANIFEST}" listed)
if(NOT listed)
  return()
endif()
# The manifest names the files as installed; a staged install put them under DESTDIR.
set(installed)
foreach(file IN LISTS listed)
  list(APPEND installed "$ENV{DESTDIR}${file}")
endforeach()

# Whether path lies inside folder (compared as text: a path may hold any character).
function(inside path folder result)
  string(FIND "${path}" "${folder}/" at)
  if(at EQUAL 0 OR (folder STREQUAL "/" AND NOT path STREQUAL "/"))
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The folder every listed file is in.
list(GET installed 0 first)
get_filename_component(root "${first}" DIRECTORY)
foreach(file IN LISTS installed)
  inside("${file}" "${root}" in)
  while(NOT in)
    get_filename_component(root "${root}" DIRECTORY)
    inside("${file}" "${root}" in)
  endwhile()
endforeach()

set(folders)
set(share)
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  if(file MATCHES "^(.*)/applications/org\\.brivane\\.Brivane\\.desktop$")
    set(share "${CMAKE_MATCH_1}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  inside("${folder}" "${root}" in)
  while(in)
    list(APPEND folders "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
    inside("${folder}" "${root}" in)
  endwhile()
endforeach()

if(share AND "$ENV{DESTDIR}" STREQUAL "")
  include("${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake")
  brivane_refresh_desktop_caches("${share}")
endif()

# Deepest first, so a folder that held only emptied folders goes too.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB left LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
  if(IS_DIRECTORY "${folder}" AND NOT left)
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
