# One GoogleTest executable per file tests/core/<name>_test.cpp, linked with the core
# and the recording host of tests/support.
file(GLOB CORE_TEST_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/core/*_test.cpp)
add_library(mapedit_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/exported_texels.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/map_bytes.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/recording_host.cpp ${CMAKE_SOURCE_DIR}/tests/support/test_files.cpp)
target_link_libraries(mapedit_test_support PUBLIC mapedit_core)
target_compile_definitions(mapedit_test_support PUBLIC
  MAPEDIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}" MAPEDIT_BINARY_DIR="${CMAKE_BINARY_DIR}")
foreach(file ${CORE_TEST_FILES})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE mapedit_test_support GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endforeach()
# The console-look test keeps its golden frame as a PNG, read and written through the
# tool's libpng functions; the video-memory tests read PNG pictures the same way.
find_package(PNG REQUIRED)
target_sources(psx_look_test PRIVATE ${CMAKE_SOURCE_DIR}/cli/png_file.cpp)
target_link_libraries(psx_look_test PRIVATE PNG::PNG)
