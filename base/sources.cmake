# Helpers that know no map: atomic files, backups of files written over, byte I/O,
# text formatting, the host seam, settings text, the key index, the command table and
# the controls table (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/base/atomic_file.cpp
  ${CMAKE_SOURCE_DIR}/base/commands.cpp
  ${CMAKE_SOURCE_DIR}/base/controls.cpp
  ${CMAKE_SOURCE_DIR}/base/file_backups.cpp
  ${CMAKE_SOURCE_DIR}/base/format_text.cpp
  ${CMAKE_SOURCE_DIR}/base/host.cpp
  ${CMAKE_SOURCE_DIR}/base/key_index.cpp
  ${CMAKE_SOURCE_DIR}/base/recent_maps.cpp
  ${CMAKE_SOURCE_DIR}/base/settings_keys.cpp
  ${CMAKE_SOURCE_DIR}/base/settings_text.cpp
)
