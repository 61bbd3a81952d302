find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets OpenGL OpenGLWidgets Network DBus Multimedia
             WebSockets Sql)
set(CMAKE_AUTOMOC OFF)

find_package(PkgConfig REQUIRED)
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
# The physics engine's headers sit in the system folders, where any target
# could include them: the layering check makes a target that includes
# <ode/...> link the engine itself. Only the physics core (privately) and the
# tests and benchmarks that reach into its world do.
set_property(TARGET PkgConfig::ODE PROPERTY BILLIARDS_HEADER_PREFIX "ode/")

# Password hashing, the control connection's MACs and the random grants.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
set_property(TARGET PkgConfig::SODIUM PROPERTY BILLIARDS_HEADER_PREFIX "sodium")

# The hall window's remembered password, in the desktop's secret store.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
set_property(TARGET PkgConfig::LIBSECRET PROPERTY BILLIARDS_HEADER_PREFIX "libsecret/")

find_package(Iconv REQUIRED)
find_package(Threads REQUIRED)

option(BILLIARDS_BUILD_TESTS "Build the tests" ON)
option(BILLIARDS_BUILD_BENCH "Build the benchmarks" ON)
option(BILLIARDS_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(BILLIARDS_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BILLIARDS_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
