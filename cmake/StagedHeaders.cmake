# Cross builds (the browser's, the phone's) take only header-only libraries from the build machine:
# nlohmann-json and stb, each linked under one folder of the build tree, so no other header of the build
# machine reaches the cross compiler. stb's implementations are compiled by the build itself
# (hosts/web/StbLibrary.cpp). `hints` are folders searched before the system's.
function(ironhold_stage_headers folder)
  file(MAKE_DIRECTORY ${folder})
  foreach(header IN ITEMS nlohmann/json.hpp stb/stb_image.h)
    string(REPLACE "/" ";" parts ${header})
    list(GET parts 0 library)
    find_path(${library}_headers ${header} HINTS ${ARGN} PATHS /usr/local/include /usr/include NO_CMAKE_FIND_ROOT_PATH)
    if(NOT ${library}_headers)
      message(FATAL_ERROR "${header} not found: install it (Debian: nlohmann-json3-dev, libstb-dev) or name its folder")
    endif()
    file(CREATE_LINK ${${library}_headers}/${library} ${folder}/${library} SYMBOLIC)
  endforeach()
  include_directories(SYSTEM ${folder})
  # The engine and the game tell a cross build by this: no pkg-config, the libraries' headers staged.
  set(IRONHOLD_STAGED_HEADERS ON PARENT_SCOPE)
endfunction()
