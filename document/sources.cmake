# The map document: tables, walls, lighting, selection, map file (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/document/autosave_file.cpp
  ${CMAKE_SOURCE_DIR}/document/edge_flags.cpp
  ${CMAKE_SOURCE_DIR}/document/edge_index.cpp
  ${CMAKE_SOURCE_DIR}/document/entities.cpp
  ${CMAKE_SOURCE_DIR}/document/floors.cpp
  ${CMAKE_SOURCE_DIR}/document/height_commands.cpp
  ${CMAKE_SOURCE_DIR}/document/library_names.cpp
  ${CMAKE_SOURCE_DIR}/document/light_grid.cpp
  ${CMAKE_SOURCE_DIR}/document/lighting.cpp
  ${CMAKE_SOURCE_DIR}/document/map_document.cpp
  ${CMAKE_SOURCE_DIR}/document/map_edits.cpp
  ${CMAKE_SOURCE_DIR}/document/map_file.cpp
  ${CMAKE_SOURCE_DIR}/document/map_file_read.cpp
  ${CMAKE_SOURCE_DIR}/document/map_textures.cpp
  ${CMAKE_SOURCE_DIR}/document/raise_selection.cpp
  ${CMAKE_SOURCE_DIR}/document/preview_flight.cpp
  ${CMAKE_SOURCE_DIR}/document/selection.cpp
  ${CMAKE_SOURCE_DIR}/document/selection_bounds.cpp
  ${CMAKE_SOURCE_DIR}/document/texture_assign.cpp
  ${CMAKE_SOURCE_DIR}/document/texture_coords.cpp
  ${CMAKE_SOURCE_DIR}/document/texture_names.cpp
  ${CMAKE_SOURCE_DIR}/document/undo_history.cpp
  ${CMAKE_SOURCE_DIR}/document/undo_record.cpp
  ${CMAKE_SOURCE_DIR}/document/walls.cpp
)
