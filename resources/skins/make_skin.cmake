# Makes one skin archive: every layout of LAYOUT_DIR with the captions of one
# language column of CAPTIONS and the shared styles filled in, zipped into ARCHIVE.
#   cmake -DLAYOUT_DIR=... -DCAPTIONS=... -DCOLUMN=1|2|3 -DWORK_DIR=... -DARCHIVE=... -P make_skin.cmake
cmake_minimum_required(VERSION 3.25)

# Colours and control styles shared by every layout.
set(C_BODY "#FFF5F7FA")
set(C_CAPTION "#FF2D5B8C")
set(C_EDGE "#FFC4CFDC")
set(C_TEXT "#FF1F2933")
set(C_MUTED "#FF5B6675")
set(C_DISABLED_BODY "#FFEEF1F5")
set(C_DISABLED_TEXT "#FFA0A8B3")
set(S_BTN "bkcolor=\"#FFE3E9F1\" hotbkcolor=\"#FFD3DDEA\" pushedbkcolor=\"#FFBCCBDD\" disabledbkcolor=\"${C_DISABLED_BODY}\" bordercolor=\"${C_EDGE}\" bordersize=\"1\" textcolor=\"${C_TEXT}\" disabledtextcolor=\"${C_DISABLED_TEXT}\"")
set(S_BTN_ACCENT "bkcolor=\"#FF2D6CDF\" hotbkcolor=\"#FF245BBF\" pushedbkcolor=\"#FF1D4A9C\" textcolor=\"#FFFFFFFF\" disabledtextcolor=\"#FFC9D6EE\" font=\"1\"")
set(S_CAPTION_BTN "textcolor=\"#FFFFFFFF\" hotbkcolor=\"#FF3D6FA3\" pushedbkcolor=\"#FF244B73\" disabledtextcolor=\"#FF8FA7C2\" font=\"3\"")
set(S_HEADER "align=\"left\" textpadding=\"6,0,4,0\" textcolor=\"${C_MUTED}\" hotbkcolor=\"#FFDCE4EE\" pushedbkcolor=\"#FFCBD6E3\" bordercolor=\"#FFD5DDE7\" bordersize=\"1\"")
set(S_COMBO "bkcolor=\"#FFFFFFFF\" disabledbkcolor=\"${C_DISABLED_BODY}\" bordercolor=\"${C_EDGE}\" bordersize=\"1\" textcolor=\"${C_TEXT}\" disabledtextcolor=\"${C_DISABLED_TEXT}\" itemheight=\"24\"")
set(S_EDIT "bkcolor=\"#FFFFFFFF\" disabledbkcolor=\"${C_DISABLED_BODY}\" bordercolor=\"${C_EDGE}\" bordersize=\"1\" textcolor=\"${C_TEXT}\" disabledtextcolor=\"${C_DISABLED_TEXT}\"")
set(S_OPTION "textcolor=\"${C_TEXT}\" disabledtextcolor=\"${C_DISABLED_TEXT}\"")
set(S_MENU_ITEM "textpadding=\"14,0,8,0\" textcolor=\"${C_TEXT}\" hotbkcolor=\"#FFE4EDFB\"")

# The captions of the chosen language: T_<key> for every row.
file(STRINGS "${CAPTIONS}" rows ENCODING UTF-8)
foreach(row IN LISTS rows)
  if(row MATCHES "^#" OR row STREQUAL "")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "captions: a row needs a key and three texts: ${row}")
  endif()
  list(GET fields 0 key)
  list(GET fields ${COLUMN} text)
  set(T_${key} "${text}")
endforeach()

set(FONTS "<Font name=\"${T_FONT}\" size=\"12\" default=\"true\"/>
  <Font name=\"${T_FONT}\" size=\"12\" bold=\"true\"/>
  <Font name=\"${T_FONT}\" size=\"13\" bold=\"true\"/>
  <Font name=\"Microsoft YaHei,WenQuanYi Micro Hei,Meiryo,IPAGothic\" size=\"15\"/>")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(GLOB layouts RELATIVE "${LAYOUT_DIR}" "${LAYOUT_DIR}/*.xml")
list(SORT layouts)
foreach(layout IN LISTS layouts)
  file(READ "${LAYOUT_DIR}/${layout}" text)
  # @DIALOG_CAPTION(title key,minimise button,close button)@: the caption strip of a dialog.
  while(text MATCHES "@DIALOG_CAPTION\\(([A-Z_]+),([A-Za-z]*),([A-Za-z]+)\\)@")
    set(call "${CMAKE_MATCH_0}")
    set(strip "<HorizontalLayout height=\"32\" bkcolor=\"@C_CAPTION@\" inset=\"12,0,2,0\">
      <Label text=\"@T_${CMAKE_MATCH_1}@\" textcolor=\"#FFFFFFFF\" font=\"2\"/>")
    # Quoted: an empty group can leave the variable undefined, and a bare name would then compare as itself.
    if(NOT "${CMAKE_MATCH_2}" STREQUAL "")
      string(APPEND strip "
      <Button name=\"${CMAKE_MATCH_2}\" text=\"–\" width=\"32\" @S_CAPTION_BTN@/>")
    endif()
    string(APPEND strip "
      <Button name=\"${CMAKE_MATCH_3}\" text=\"×\" width=\"32\" @S_CAPTION_BTN@ hotbkcolor=\"#FFD9534F\" pushedbkcolor=\"#FFB52B27\"/>
    </HorizontalLayout>")
    string(REPLACE "${call}" "${strip}" text "${text}")
  endwhile()
  string(CONFIGURE "${text}" text @ONLY)
  if(text MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${layout}: no value for ${CMAKE_MATCH_0}")
  endif()
  file(WRITE "${WORK_DIR}/${layout}" "${text}")
endforeach()

file(REMOVE "${ARCHIVE}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ARCHIVE}" --format=zip -- ${layouts}
                WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write ${ARCHIVE}")
endif()
