# billiards_options: how every project target is compiled. Each library,
# plugin, program, test, benchmark and fuzz target links it (PRIVATE), so the
# options stay on the project's own code and never reach a consumer outside.
# The layering check (cmake/CheckLayering.cmake) fails on a target that does
# not link it.
#
# Third-party headers come in through imported targets (Qt, GTest, benchmark)
# or from the system folders (ODE), both of which the compiler treats as
# system headers, so their warnings stay out of the build log.

# CI (or -DBILLIARDS_WERROR=ON) turns every warning into an error.
option(BILLIARDS_WERROR "Treat warnings as errors" OFF)
if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
  set(BILLIARDS_WERROR ON CACHE BOOL "Treat warnings as errors" FORCE)
endif()

add_library(billiards_options INTERFACE)
target_compile_options(billiards_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wshadow -Wold-style-cast -Wconversion -Wpedantic>
  $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<BOOL:${BILLIARDS_WERROR}>>:-Werror>
  # Every client simulates every shot and the results must agree to the bit:
  # never let the compiler fuse a*b+c into one rounding.
  -ffp-contract=off)
# Texts cross between bytes and QString only where the code says which
# encoding it means (GBK on the wire, UTF-8 or Latin-1 in the program). Off
# only to build a tree whose sources do not say so yet.
option(BILLIARDS_QT_NO_CAST "Forbid implicit conversions between char strings and QString" ON)
if(BILLIARDS_QT_NO_CAST)
  target_compile_definitions(billiards_options INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endif()
