# The comparison half of the benchmark draws the same frame with SDL2's software renderer.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(bench_render PRIVATE PkgConfig::SDL2)
