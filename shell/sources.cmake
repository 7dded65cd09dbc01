# The main frame, its menus, settings and dialogs (GUI). main.cpp is the editor's entry point and is listed in the top CMakeLists.
list(APPEND GUI_SOURCES
  ${CMAKE_SOURCE_DIR}/shell/autosave.cpp
  ${CMAKE_SOURCE_DIR}/shell/bitmaps.cpp
  ${CMAKE_SOURCE_DIR}/shell/block_commands.cpp
  ${CMAKE_SOURCE_DIR}/shell/close_on_signal.cpp
  ${CMAKE_SOURCE_DIR}/shell/command_line.cpp
  ${CMAKE_SOURCE_DIR}/shell/controls_window.cpp
  ${CMAKE_SOURCE_DIR}/shell/file_choosers.cpp
  ${CMAKE_SOURCE_DIR}/shell/frame_views.cpp
  ${CMAKE_SOURCE_DIR}/shell/info_dialogs.cpp
  ${CMAKE_SOURCE_DIR}/shell/key_settings.cpp
  ${CMAKE_SOURCE_DIR}/shell/layout.cpp
  ${CMAKE_SOURCE_DIR}/shell/level_check_views.cpp
  ${CMAKE_SOURCE_DIR}/shell/load_progress.cpp
  ${CMAKE_SOURCE_DIR}/shell/main_frame.cpp
  ${CMAKE_SOURCE_DIR}/shell/map_file_commands.cpp
  ${CMAKE_SOURCE_DIR}/shell/menu_commands.cpp
  ${CMAKE_SOURCE_DIR}/shell/qt_host.cpp
  ${CMAKE_SOURCE_DIR}/shell/replace_texture_dialog.cpp
  ${CMAKE_SOURCE_DIR}/shell/settings.cpp
  ${CMAKE_SOURCE_DIR}/shell/settings_dialog.cpp
  ${CMAKE_SOURCE_DIR}/shell/start_up.cpp
  ${CMAKE_SOURCE_DIR}/shell/texture_commands.cpp
  ${CMAKE_SOURCE_DIR}/shell/title_and_menu.cpp
  ${CMAKE_SOURCE_DIR}/shell/undo_commands.cpp
  ${CMAKE_SOURCE_DIR}/shell/vram_views.cpp
)
