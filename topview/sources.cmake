# Every .cpp file here belongs to the GUI.
file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/topview/*.cpp)
list(APPEND GUI_SOURCES ${_files})
