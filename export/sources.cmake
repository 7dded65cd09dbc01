# The PlayStation export and its visible sets (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/export/export_indexes.cpp
  ${CMAKE_SOURCE_DIR}/export/export_refusal.cpp
  ${CMAKE_SOURCE_DIR}/export/finding_order.cpp
  ${CMAKE_SOURCE_DIR}/export/finding_places.cpp
  ${CMAKE_SOURCE_DIR}/export/level_check.cpp
  ${CMAKE_SOURCE_DIR}/export/level_check_fix.cpp
  ${CMAKE_SOURCE_DIR}/export/psx_export.cpp
  ${CMAKE_SOURCE_DIR}/export/pvs.cpp
  ${CMAKE_SOURCE_DIR}/export/pvs_sight.cpp
  ${CMAKE_SOURCE_DIR}/export/textures_in_use.cpp
)
