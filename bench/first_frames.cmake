target_compile_definitions(bench_first_frames PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
