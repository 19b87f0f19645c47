target_compile_definitions(bench_start_up PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
