# brivane_refresh_desktop_caches(<data folder>): brings the desktop's caches of the folder's
# application entries, MIME types and hicolor icons up to date, after entries were installed or
# removed. Each cache is rebuilt only where its tool is present and its folder is in use; a cache
# that would describe nothing (no entry left) is removed, so a folder that is left empty can go.
# Used by the install rules and by cmake/uninstall.cmake.
function(brivane_refresh_desktop_caches share)
  find_program(update_desktop update-desktop-database)
  find_program(update_mime update-mime-database)
  find_program(update_icons gtk-update-icon-cache)
  if(IS_DIRECTORY "${share}/applications")
    file(GLOB entries "${share}/applications/*.desktop")
    if(NOT entries)
      file(REMOVE "${share}/applications/mimeinfo.cache")
    elseif(update_desktop)
      execute_process(COMMAND ${update_desktop} -q "${share}/applications")
    endif()
  endif()
  if(update_mime AND IS_DIRECTORY "${share}/mime/packages")
    execute_process(COMMAND ${update_mime} "${share}/mime")
  endif()
  if(update_icons AND EXISTS "${share}/icons/hicolor/index.theme")
    execute_process(COMMAND ${update_icons} -q -t "${share}/icons/hicolor")
  endif()
endfunction()
