list(APPEND GUI_SOURCES
  shell/app_globals.h
  shell/gl_support.cpp
  shell/qt_host.cpp
  shell/main_frame.cpp
)
