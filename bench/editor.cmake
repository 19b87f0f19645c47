target_compile_definitions(bench_editor PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
