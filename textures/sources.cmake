list(APPEND CORE_SOURCES
  textures/texture_library.cpp
)
list(APPEND GUI_SOURCES
  textures/texture_browser_widget.cpp
)
