list(APPEND CORE_SOURCES
  document/map_document.cpp
  document/host.cpp
  document/atomic_file.cpp
)
