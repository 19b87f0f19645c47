target_compile_definitions(bench_text_frame PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
