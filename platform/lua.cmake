# The script sandbox for level packages: Lua 5.4 from the system.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.4)

add_library(luasandbox STATIC platform/lua_sandbox.cpp)
target_link_libraries(luasandbox PRIVATE PkgConfig::LUA)
