target_compile_definitions(bench_score_board PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
