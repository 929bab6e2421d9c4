# The browser build finds the header among its staged ones (cmake/WebBuild.cmake).
if(NOT EMSCRIPTEN)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(engine_ui PRIVATE nlohmann_json::nlohmann_json)
endif()
