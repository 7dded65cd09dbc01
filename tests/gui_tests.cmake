# One Qt Test executable per file tests/gui/<name>_test.cpp, linked with the whole GUI.
# Each runs on an Xvfb display of its own (tests/gui/own_display.sh), so that window
# tests run side by side (ctest -j) never share the keyboard focus or the active window.
file(GLOB GUI_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/*_test.cpp)
foreach(file ${GUI_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE mapedit_gui mapedit_test_support Qt6::Test)
  add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/gui/own_display.sh $<TARGET_FILE:${name}>)
  # Each test gets its own settings and data folders, so a developer's real settings
  # and autosaves are neither read nor touched.
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/data)
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=xcb;LIBGL_ALWAYS_SOFTWARE=1;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data")
endforeach()

# The smoke check: the real editor started under X, its frame, menu and child windows
# seen from inside by a preloaded probe, and a screenshot.
add_library(smoke_probe MODULE ${CMAKE_SOURCE_DIR}/tests/smoke/smoke_probe.cpp)
target_link_libraries(smoke_probe PRIVATE Qt6::Widgets)
add_test(NAME smoke COMMAND bash ${CMAKE_SOURCE_DIR}/tests/gui/own_display.sh
                         bash ${CMAKE_SOURCE_DIR}/scripts/smoke.sh $<TARGET_FILE:mapedit>
                                 $<TARGET_FILE:smoke_probe>)
set_tests_properties(smoke PROPERTIES TIMEOUT 60)

# A test display must never reset between clients (a test's own clients connect one
# after another).
add_test(NAME display_keeps COMMAND bash ${CMAKE_SOURCE_DIR}/tests/gui/own_display.sh
                                 bash ${CMAKE_SOURCE_DIR}/tests/smoke/display_keeps.sh)
set_tests_properties(display_keeps PROPERTIES TIMEOUT 30)

# The command-line tool's picture against the editor's own frame: the test runs the tool
# and decodes its PNG.
find_package(PNG REQUIRED)
target_sources(render_matches_editor_test PRIVATE ${CMAKE_SOURCE_DIR}/cli/png_file.cpp)
target_link_libraries(render_matches_editor_test PRIVATE PNG::PNG)
target_compile_definitions(render_matches_editor_test PRIVATE MAPEDIT_CLI="$<TARGET_FILE:mapedit-cli>")
add_dependencies(render_matches_editor_test mapedit-cli sample_level sample_textures)

# The command-line tool's edits against the editor's own: the test runs the tool.
target_compile_definitions(apply_matches_editor_test PRIVATE MAPEDIT_CLI="$<TARGET_FILE:mapedit-cli>")
add_dependencies(apply_matches_editor_test mapedit-cli sample_level sample_textures)
