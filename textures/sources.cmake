# TIM reader, texture library and assignment (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/textures/texture_assign.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_browser_logic.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_library.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_names.cpp
  ${CMAKE_SOURCE_DIR}/textures/tim_reader.cpp
)
# The texture browser, the preview popup and the GL upload (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/textures/texture_browser_widget.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_preview_widget.cpp
  ${CMAKE_SOURCE_DIR}/textures/upload_textures.cpp
)
