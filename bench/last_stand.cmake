target_compile_definitions(bench_last_stand PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
