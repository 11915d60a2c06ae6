# Fails when a source or header of a folder below TOP/ (app/ unless given)
# includes anything of TOP/: the program's start and main window sit on top,
# the project session above the subsystems, and what the windows below them
# share lives below them.
#   -DROOT=<source tree> -DFOLDERS="<folder>;<folder>..." [-DTOP=<folder>]
if(NOT TOP)
  set(TOP app)
endif()
set(bad "")
foreach(folder IN LISTS FOLDERS)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${TOP}/")
    if(lines)
      list(APPEND bad "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Files below ${TOP}/ include ${TOP}/:\n${bad}")
endif()
