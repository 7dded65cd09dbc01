# TIM reader, texture library, texture directory, the browser's layout arithmetic,
# video memory (places, pictures, arrangement), picture files checked before decoding
# and pictures converted to TIMs (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/textures/picture_file.cpp
  ${CMAKE_SOURCE_DIR}/textures/picture_reimport.cpp
  ${CMAKE_SOURCE_DIR}/textures/picture_sources.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_browser_logic.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_directory.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_library.cpp
  ${CMAKE_SOURCE_DIR}/textures/texture_import.cpp
  ${CMAKE_SOURCE_DIR}/textures/tim_convert.cpp
  ${CMAKE_SOURCE_DIR}/textures/tim_reader.cpp
  ${CMAKE_SOURCE_DIR}/textures/vram.cpp
  ${CMAKE_SOURCE_DIR}/textures/vram_arrange.cpp
  ${CMAKE_SOURCE_DIR}/textures/vram_picture.cpp
  ${CMAKE_SOURCE_DIR}/textures/vram_place.cpp
)
