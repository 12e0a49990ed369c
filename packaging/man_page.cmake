# Puts the lists written from the program's tables into the man page: the
# exit statuses where the line @TESSARO_EXIT_STATUSES@ stands, the keys where
# @TESSARO_KEYS@ stands.
#   cmake -DPAGE=tessaro.6.configured -DEXIT_STATUSES=exit_statuses.man -DKEYS=keys.man
#         -DOUT=tessaro.6 -P man_page.cmake
file(READ ${PAGE} page)
foreach(name EXIT_STATUSES KEYS)
  file(READ ${${name}} list)
  string(STRIP "${list}" list)
  string(FIND "${page}" "@TESSARO_${name}@" at)
  if(at LESS 0)
    message(FATAL_ERROR "${PAGE} has no @TESSARO_${name}@ line")
  endif()
  string(REPLACE "@TESSARO_${name}@" "${list}" page "${page}")
endforeach()
file(WRITE ${OUT}.new "${page}")
file(RENAME ${OUT}.new ${OUT})
