list(APPEND GUI_SOURCES
  preview/preview_widget.cpp
)
