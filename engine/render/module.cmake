# PNG and JPEG in and out, and TrueType glyphs, through Debian's compiled stb on the desktop.
# The cross builds compile the same headers' implementations themselves (hosts/web/StbLibrary.cpp).
if(NOT IRONHOLD_STAGED_HEADERS)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  target_link_libraries(engine_render PUBLIC PkgConfig::STB)
endif()
