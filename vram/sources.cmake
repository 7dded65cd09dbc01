# The Video Memory window (GUI).
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/vram/video_memory_window.cpp
)
