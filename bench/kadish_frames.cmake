target_compile_definitions(bench_kadish_frames PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
