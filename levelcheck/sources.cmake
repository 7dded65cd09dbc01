# The Level Check window and the status bar's level check summary (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/levelcheck/level_check_field.cpp
  ${CMAKE_SOURCE_DIR}/levelcheck/level_check_fix_bar.cpp
  ${CMAKE_SOURCE_DIR}/levelcheck/level_check_window.cpp
  ${CMAKE_SOURCE_DIR}/levelcheck/quick_fix.cpp
  ${CMAKE_SOURCE_DIR}/levelcheck/texture_chooser.cpp
)
