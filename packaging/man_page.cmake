# Puts the list of exit statuses into the man page, where the line
# @TESSARO_EXIT_STATUSES@ stands.
#   cmake -DPAGE=tessaro.6.in-configured -DLIST=exit_statuses.man -DOUT=tessaro.6 -P man_page.cmake
file(READ ${PAGE} page)
file(READ ${LIST} list)
string(STRIP "${list}" list)
string(FIND "${page}" "@TESSARO_EXIT_STATUSES@" at)
if(at LESS 0)
  message(FATAL_ERROR "${PAGE} has no @TESSARO_EXIT_STATUSES@ line")
endif()
string(REPLACE "@TESSARO_EXIT_STATUSES@" "${list}" page "${page}")
file(WRITE ${OUT}.new "${page}")
file(RENAME ${OUT}.new ${OUT})
