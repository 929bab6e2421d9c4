# A cross build finds the header among its staged ones (cmake/StagedHeaders.cmake).
if(NOT IRONHOLD_STAGED_HEADERS)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(engine_ui PRIVATE nlohmann_json::nlohmann_json)
endif()
