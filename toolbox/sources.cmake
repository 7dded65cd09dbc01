list(APPEND GUI_SOURCES
  toolbox/toolbox_dialog.cpp
)
