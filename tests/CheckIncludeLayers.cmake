# Fails when a source or header includes a folder its row of the table below
# does not name. A folder may always include itself; `sys/` and the like are
# no folders of the table and are not looked at.
#   -DROOT=<source tree> [-DFOLDERS="<folder>;<folder>..."]
# FOLDERS are the folders the build knows: each needs a row, so a new folder
# cannot slip past the table.
cmake_minimum_required(VERSION 3.20)

# folder: what it may include besides itself, lowest first
set(layer_table
  "codec:"
  "school: codec"
  "platform: codec school"
  "timetable: codec school platform"
  "records: codec school platform"
  "editors: codec school platform timetable records"
  "printing: codec school platform timetable records"
  "project: codec school platform timetable records editors printing"
  "app: codec school platform timetable records editors printing project"
  "installer: codec")

set(table_folders "")
foreach(row IN LISTS layer_table)
  string(REGEX MATCH "^([a-z_]+):(.*)$" parsed "${row}")
  if(NOT parsed)
    message(FATAL_ERROR "Unreadable row of the layer table: ${row}")
  endif()
  set(folder ${CMAKE_MATCH_1})
  separate_arguments(allowed UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND table_folders ${folder})
  set(allowed_${folder} ${folder} ${allowed})
endforeach()

set(bad "")
set(missing_count 0)
foreach(folder IN LISTS FOLDERS)
  if(NOT folder IN_LIST table_folders)
    list(APPEND bad "${folder}/ has no row in the layer table")
    math(EXPR missing_count "${missing_count} + 1")
  endif()
endforeach()

# Every include is resolved to its file as the compiler finds it: a quoted
# one beside the including file first, then from the top of the tree, an
# angled one from the top only. A name found nowhere stands where it would
# be: a relative one ("./", "../") beside the including file, any other at
# the top. The folder judged is the file's, so "../project/X.h" counts as
# project/ whatever its spelling.
get_filename_component(root_real "${ROOT}" REALPATH)
set(include_pattern "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
set(file_count 0)
set(bad_count 0)
foreach(folder IN LISTS table_folders)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    math(EXPR file_count "${file_count} + 1")
    get_filename_component(dir ${f} DIRECTORY)
    file(STRINGS ${f} lines REGEX "${include_pattern}")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "${include_pattern}" hit "${line}")
      set(quoted OFF)
      if(CMAKE_MATCH_1 STREQUAL "\"")
        set(quoted ON)
      endif()
      set(name "${CMAKE_MATCH_2}")
      set(candidates "")
      if(quoted)
        list(APPEND candidates "${dir}/${name}")
      endif()
      list(APPEND candidates "${root_real}/${name}")
      set(target "")
      foreach(candidate IN LISTS candidates)
        if(NOT target AND EXISTS "${candidate}")
          set(target "${candidate}")
        endif()
      endforeach()
      if(NOT target)
        if(quoted AND name MATCHES "^\\.\\.?/")
          set(target "${dir}/${name}")
        else()
          set(target "${root_real}/${name}")
        endif()
      endif()
      get_filename_component(target "${target}" REALPATH)
      file(RELATIVE_PATH inside "${root_real}" "${target}")
      # Outside the tree, or in no folder of the table (<sys/stat.h>, <QWidget>).
      if(NOT inside MATCHES "^([^/]+)/" OR NOT CMAKE_MATCH_1 IN_LIST table_folders)
        continue()
      endif()
      if(NOT CMAKE_MATCH_1 IN_LIST allowed_${folder})
        file(RELATIVE_PATH shown ${ROOT} ${f})
        string(STRIP "${line}" line)
        list(JOIN allowed_${folder} "/, " may)
        list(APPEND bad "${shown}: ${line} (${folder}/ may include ${may}/)")
        math(EXPR bad_count "${bad_count} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(bad)
  # Printed as they are: an error message would wrap the long lines.
  string(REPLACE ";" "\n" lines "${bad}")
  message(NOTICE "Against the layer table:\n${lines}")
  message(FATAL_ERROR "${bad_count} includes and ${missing_count} folders break the layer table")
endif()
if(file_count EQUAL 0)
  message(FATAL_ERROR "No sources of the table's folders under ${ROOT}")
endif()
message(STATUS "${file_count} files include only what the layer table allows")
