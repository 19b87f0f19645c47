target_compile_definitions(bench_bazaar PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
