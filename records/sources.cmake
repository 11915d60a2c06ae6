# Sources of records/: QUIB_CORE_SOURCES never include Qt Widgets.
list(APPEND QUIB_CORE_SOURCES
)
list(APPEND QUIB_UI_SOURCES
)
