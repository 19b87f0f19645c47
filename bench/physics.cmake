# The physics benchmark compares the game's step with Box2D on the same scenes; only it links Box2D.
find_library(BOX2D_LIBRARY box2d)
find_path(BOX2D_INCLUDE_DIR box2d/box2d.h)
if(BOX2D_LIBRARY AND BOX2D_INCLUDE_DIR)
  target_include_directories(bench_physics SYSTEM PRIVATE ${BOX2D_INCLUDE_DIR})
  target_link_libraries(bench_physics PRIVATE ${BOX2D_LIBRARY})
  target_compile_definitions(bench_physics PRIVATE ZARVOLETH_WITH_BOX2D=1)
endif()
