# The console-look renderer: the map drawn as the console draws it, in software (core).
list(APPEND CORE_SOURCES
  ${CMAKE_SOURCE_DIR}/psxlook/psx_gpu.cpp
  ${CMAKE_SOURCE_DIR}/psxlook/psx_look.cpp
)
