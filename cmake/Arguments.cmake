# billiards_check_arguments(<function> <prefix> [REQUIRED <keyword>...])
# For the project's helper functions, right after cmake_parse_arguments(<prefix>
# ...): stops the configuration on an argument the function does not know, on
# a keyword given without a value and on a REQUIRED keyword left out, so that
# a misspelt option never builds something other than what was asked for.
macro(billiards_check_arguments function prefix)
  cmake_parse_arguments(_bca "" "" "REQUIRED" ${ARGN})
  if(_bca_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "billiards_check_arguments: unknown arguments: ${_bca_UNPARSED_ARGUMENTS}")
  endif()
  if(${prefix}_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${function}: unknown arguments: ${${prefix}_UNPARSED_ARGUMENTS}")
  endif()
  if(${prefix}_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "${function}: no value given for: ${${prefix}_KEYWORDS_MISSING_VALUES}")
  endif()
  foreach(_bca_keyword IN LISTS _bca_REQUIRED)
    if(NOT DEFINED ${prefix}_${_bca_keyword})
      message(FATAL_ERROR "${function}: ${_bca_keyword} is required")
    endif()
  endforeach()
endmacro()
