# TIM reader, texture library, texture directory and the browser's
# layout arithmetic (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/textures/texture_browser_logic.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_directory.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_library.cpp
  ${CMAKE_SOURCE_DIR}/textures/tim_reader.cpp
  ${CMAKE_SOURCE_DIR}/textures/vram.cpp
)
