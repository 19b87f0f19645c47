# Ogg Vorbis encoding needs libvorbisenc (Debian: libvorbis-dev).
pkg_check_modules(VORBISENC IMPORTED_TARGET vorbisenc vorbis ogg)
if(VORBISENC_FOUND)
  target_link_libraries(tool_make_sounds PRIVATE PkgConfig::VORBISENC)
else()
  set_target_properties(tool_make_sounds PROPERTIES EXCLUDE_FROM_ALL ON)
  message(STATUS "tool_make_sounds not built: libvorbisenc missing")
endif()
