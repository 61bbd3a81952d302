include(Arguments)

# billiards_headers(<target> [PUBLIC <header>...] [PRIVATE <header>...]
#                   [INTERFACE <header>...])
# The headers a target owns. Sources include them by their path from the
# root ("desk/model/Balls.h"), so the root is the base folder: the target, and
# for PUBLIC and INTERFACE headers everything that links it, get it on the
# include path. PUBLIC and INTERFACE headers are what users of the target
# compile: they may only need what the target links PUBLIC. PRIVATE headers
# are the target's own (and of tests that reach inside, which then link what
# those headers need). The layering check reads these lists to know which
# target each header belongs to.
function(billiards_headers target)
  cmake_parse_arguments(H "" "" "PUBLIC;PRIVATE;INTERFACE" ${ARGN})
  billiards_check_arguments(billiards_headers H)
  if(NOT H_PUBLIC AND NOT H_PRIVATE AND NOT H_INTERFACE)
    message(FATAL_ERROR "billiards_headers(${target}): no headers given")
  endif()
  if(H_PUBLIC)
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                   FILES ${H_PUBLIC})
  endif()
  if(H_INTERFACE)
    target_sources(${target} INTERFACE FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}
                   FILES ${H_INTERFACE})
  endif()
  if(H_PRIVATE)
    target_sources(${target} PRIVATE FILE_SET internal_headers TYPE HEADERS
                   BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${H_PRIVATE})
  endif()
endfunction()
