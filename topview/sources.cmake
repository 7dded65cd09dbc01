list(APPEND GUI_SOURCES
  topview/top_view_widget.cpp
)
