# The layer under the windows: repaint requests, status line, dialog owner, the
# editing state the windows share, undoable steps, pointer flags, colour picking,
# GL and dialog helpers (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/ui/after_edit.cpp
  ${CMAKE_SOURCE_DIR}/ui/bitmaps.cpp
  ${CMAKE_SOURCE_DIR}/ui/current_texture.cpp
  ${CMAKE_SOURCE_DIR}/ui/dialog_units.cpp
  ${CMAKE_SOURCE_DIR}/ui/edit_step.cpp
  ${CMAKE_SOURCE_DIR}/ui/eyedropper.cpp
  ${CMAKE_SOURCE_DIR}/ui/gl_support.cpp
  ${CMAKE_SOURCE_DIR}/ui/key_bindings.cpp
  ${CMAKE_SOURCE_DIR}/ui/paint_now.cpp
  ${CMAKE_SOURCE_DIR}/ui/pick_colour.cpp
  ${CMAKE_SOURCE_DIR}/ui/pointer_flags.cpp
  ${CMAKE_SOURCE_DIR}/ui/upload_textures.cpp
  ${CMAKE_SOURCE_DIR}/ui/view_host.cpp
)
