# Fails when a source or header of a folder below app/ includes anything of
# app/: the program's start and main window sit on top, and what the
# subsystems' windows share lives below them.
#   -DROOT=<source tree> -DFOLDERS="<folder>;<folder>..."
set(bad "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]app/")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Files below app/ include app/:\n${bad}")
endif()
