# The browser, the preview popup and the GL upload are GUI; everything else here is core.
file(GLOB _files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/textures/*.cpp)
set(_gui ${_files})
list(FILTER _gui INCLUDE REGEX "/(texture_browser|texture_preview|upload_textures)[^/]*\\.cpp$")
list(FILTER _files EXCLUDE REGEX "/(texture_browser|texture_preview|upload_textures)[^/]*\\.cpp$")
list(APPEND CORE_SOURCES ${_files})
list(APPEND GUI_SOURCES ${_gui})
