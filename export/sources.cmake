# Every .cpp file here belongs to the core.
file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/export/*.cpp)
list(APPEND CORE_SOURCES ${_files})
