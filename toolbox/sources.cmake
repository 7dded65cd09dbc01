# The toolbox, contour widget and entity dialogs (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/toolbox/contour_widget.cpp
  ${CMAKE_SOURCE_DIR}/toolbox/entity_dialogs.cpp
  ${CMAKE_SOURCE_DIR}/toolbox/ground_dialogs.cpp
  ${CMAKE_SOURCE_DIR}/toolbox/toolbox_commands.cpp
  ${CMAKE_SOURCE_DIR}/toolbox/toolbox_dialog.cpp
)
