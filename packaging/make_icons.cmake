# Run by the build: shoots the board with the built program, headless, and
# cuts the icon's coin out of the shot in every size.
#   cmake -DTESSARO=... -DCOIN_ICON=... -DSCRIPT=... -DWORK=... -DSIZES=16;32... -P make_icons.cmake
execute_process(
  COMMAND ${TESSARO} --headless --clock 12:00:00.00 --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_QUIET
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless run for the icon's board ended with status ${status}")
endif()

set(arguments)
foreach(size IN LISTS SIZES)
  file(MAKE_DIRECTORY ${WORK}/hicolor/${size}x${size}/apps)
  list(APPEND arguments ${size} ${WORK}/hicolor/${size}x${size}/apps/tessaro.png)
endforeach()
# The brown coin of column 3, row 0: the colour of a copper coin.
execute_process(COMMAND ${COIN_ICON} ${WORK}/board.png 3 0 ${arguments} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tessaro_coin_icon ended with status ${status}")
endif()
