# The persistent key-value record (one JSON file per record).
add_library(store STATIC platform/store.cpp)
target_link_libraries(store PRIVATE runtime nlohmann_json::nlohmann_json)
