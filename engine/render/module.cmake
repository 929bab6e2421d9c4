# PNG and JPEG in and out, and TrueType glyphs, through Debian's compiled stb on the desktop.
# The browser build compiles the same headers' implementations itself (hosts/web).
if(NOT EMSCRIPTEN)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(engine_render PUBLIC PkgConfig::STB)
endif()
