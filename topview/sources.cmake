# The top view window (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/topview/active_edge.cpp
  ${CMAKE_SOURCE_DIR}/topview/pointer_field.cpp
  ${CMAKE_SOURCE_DIR}/topview/height_tint.cpp
  ${CMAKE_SOURCE_DIR}/topview/screen_to_world.cpp
  ${CMAKE_SOURCE_DIR}/topview/top_view_labels.cpp
  ${CMAKE_SOURCE_DIR}/topview/top_view_draw.cpp
  ${CMAKE_SOURCE_DIR}/topview/top_view_edit.cpp
  ${CMAKE_SOURCE_DIR}/topview/top_view_select.cpp
  ${CMAKE_SOURCE_DIR}/topview/top_view_widget.cpp
  ${CMAKE_SOURCE_DIR}/topview/wall_pick.cpp
)
