# Fails when one of the files holds a std::function: the main window's pages
# hear of changes through the project session's signals, the window's own
# signals or the pages' member functions, not through hooks it fills in.
#   -DFILES="<file>;<file>..."
set(bad "")
foreach(f IN LISTS FILES)
  file(STRINGS ${f} lines REGEX "std::function")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "Hooks in the main window:\n${bad}")
endif()
