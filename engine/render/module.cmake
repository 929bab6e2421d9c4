# PNG and JPEG in and out, and TrueType glyphs, through Debian's compiled stb.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
target_link_libraries(engine_render PUBLIC PkgConfig::STB)
