target_compile_definitions(bench_render_frame PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
