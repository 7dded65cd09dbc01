# The texture browser window and the enlarged-texture popup (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/browser/texture_browser_widget.cpp
  ${CMAKE_SOURCE_DIR}/browser/texture_preview_widget.cpp
)
