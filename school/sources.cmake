# Sources of school/: QUIB_CORE_SOURCES never include Qt Widgets.
list(APPEND QUIB_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ByteStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Win1250.cpp
)
list(APPEND QUIB_UI_SOURCES
)
