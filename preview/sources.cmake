# The 3D preview window (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/preview/preview_camera.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_draw.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_eyedropper.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_keys.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_pick.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_psx_look.cpp
  ${CMAKE_SOURCE_DIR}/preview/preview_widget.cpp
  ${CMAKE_SOURCE_DIR}/preview/walk_mode.cpp
)
