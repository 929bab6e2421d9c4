# What the browser build takes from the desktop's Debian packages: only header-only libraries, each
# laid out under one folder of the build tree, so the native system headers never reach emcc.
set(IRONHOLD_WEB_PACKAGE "${PROJECT_SOURCE_DIR}/build/default/package" CACHE PATH
    "The package folder of a desktop build, preloaded into the page")

set(web_headers ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_headers})
foreach(header IN ITEMS nlohmann/json.hpp stb/stb_image.h)
  string(REPLACE "/" ";" parts ${header})
  list(GET parts 0 folder)
  find_path(${folder}_headers ${header} PATHS /usr/local/include /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(CREATE_LINK ${${folder}_headers}/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${web_headers})

# Debian's emscripten has no prebuilt libraries for wasm exceptions; the reader that catches the XML
# parser's errors uses emscripten's JavaScript-based ones, which the link must enable too.
add_link_options(-fexceptions)
