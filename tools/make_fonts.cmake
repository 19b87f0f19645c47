find_package(Freetype REQUIRED)
target_link_libraries(tool_make_fonts PRIVATE Freetype::Freetype)
