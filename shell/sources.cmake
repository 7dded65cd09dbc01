# Every .cpp file here belongs to the GUI, except the entry point.
file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shell/*.cpp)
list(FILTER _files EXCLUDE REGEX "/main\\.cpp$")
list(APPEND GUI_SOURCES ${_files})
