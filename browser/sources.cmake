# The texture browser window, the enlarged-texture popup and the Import Image dialog (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/browser/import_image_dialog.cpp
  ${CMAKE_SOURCE_DIR}/browser/picture_reading.cpp
  ${CMAKE_SOURCE_DIR}/browser/texture_browser_widget.cpp
  ${CMAKE_SOURCE_DIR}/browser/texture_preview_widget.cpp
  ${CMAKE_SOURCE_DIR}/browser/texture_span_dialog.cpp
)
