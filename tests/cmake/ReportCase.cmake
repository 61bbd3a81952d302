# report_case(<name> <ok> <expect> <rc> <out>), called from a case's
# function: prints the case's outcome and, when it failed, what was expected
# and what the check said, counting it in the caller's `failures`.
macro(report_case name ok expect rc out)
  if(${ok})
    message("ok: ${name}")
  else()
    message("FAILED: ${name}: expected ${expect}, the check exited ${rc} and said:\n${out}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endmacro()
