target_compile_definitions(bench_game_frame PRIVATE ZARVOLETH_DATA="${CMAKE_SOURCE_DIR}/data")
