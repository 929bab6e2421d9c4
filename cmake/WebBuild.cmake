# What the browser build takes from the desktop's Debian packages: only header-only libraries, each
# laid out under one folder of the build tree, so the native system headers never reach emcc.
include(StagedHeaders)
set(IRONHOLD_WEB_PACKAGE "${PROJECT_SOURCE_DIR}/build/default/package" CACHE PATH
    "The package folder of a desktop build, preloaded into the page")

ironhold_stage_headers(${PROJECT_BINARY_DIR}/web-include)

# Debian's emscripten has no prebuilt libraries for wasm exceptions; the reader that catches the XML
# parser's errors uses emscripten's JavaScript-based ones, which the link must enable too.
add_link_options(-fexceptions)
