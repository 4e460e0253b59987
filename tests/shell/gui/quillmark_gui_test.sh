#!/usr/bin/env bash
# Quillmark.exe under Wine, driven as a user would with xdotool on an X server
# of its own (Xvfb). One case per run:
#   quillmark_gui_test.sh DIST REFERENCE_DIR screenshot-en|screenshot-cn|screenshot-jp|message-box-cn|message-box-jp|
#                         chinese-after-switch|dialog-keys-en|dialog-keys-cn|dialog-keys-jp|dialog-minimise|file-then-folder|single-instance|convert-folder|dialogs-en|dialogs-cn|dialogs-jp|language-switch|
#                         document-properties|help-documents|more-settings-passwords
# QM_GUI_RECORD=1 writes the screenshots into REFERENCE_DIR instead of comparing.
# Each run has an X server on a display number of its own, a copy of the
# prepared Wine prefix (so its own wineserver and single-instance name) and a
# copy of the program folder (so its own "setting.ini"): runs never meet.
# Every step waits for something the screen shows, within a generous bound;
# a step that runs out of time prints what the screen and the program showed.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dist="$(cd "$1" && pwd)" || { echo "FAIL: no program folder $1"; exit 1; }
reference="$(cd "$2" && pwd)" || { echo "FAIL: no reference folder $2"; exit 1; }
case_name="$3"

source "$here/../../../scripts/wine-env"
work="$(mktemp -d /tmp/qmgui.XXXXXX)"
pids=()
xvfb_pid=""
root_window=""
prepared_prefix="$QM_WINE_TEMPLATE"
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "${prefix_home:-}" ] && [ "$WINEPREFIX" = "$prefix_home/prefix" ] && timeout 60 wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${prefix_home:-}" ] && rm -rf "$prefix_home"
  rm -rf "$work"
}
trap finish EXIT

# What was on the screen: every visible window, the prefix's processes, then the program's output.
describe_screen() {
  echo "visible windows:"
  local id
  for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    [ "$id" = "$root_window" ] && continue
    local WIDTH=? HEIGHT=? X=? Y=?
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    echo "  $id \"$(xdotool getwindowname "$id" 2>/dev/null)\" ${WIDTH}x${HEIGHT}+$X+$Y"
  done
  # A program that never showed a window: is it still starting, or hanging?
  echo "processes of this prefix:"
  local pid
  [ -n "${WINEPREFIX:-}" ] && for pid in $(pgrep -f 'wine|\.exe' 2>/dev/null); do
    { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    ps -o pid=,etime=,stat=,args= -p "$pid" 2>/dev/null | sed 's/^/  /'
  done
  local out
  for out in "$work"/*.out; do
    [ -s "$out" ] && [ "$out" != "$work/xvfb.out" ] || continue
    echo "output of $(basename "$out" .out):"
    tail -n 20 "$out" | sed 's/^/  /'
  done
}
fail() {
  import -window root "/tmp/quillmark-gui-$case_name-failure.png" 2>/dev/null
  echo "FAIL: $* (the screen is in /tmp/quillmark-gui-$case_name-failure.png)"
  describe_screen
  exit 1
}
# Polls a condition until it holds; false when the bound passes first.
wait_until() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

# An X server on a display that it picks itself and names when it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.out" 2>&1 &
xvfb_pid=$!
read -r -t 60 display_number <"$work/display" || fail "Xvfb named no display"
export DISPLAY=":$display_number"
# A search by name finds the root window too; it is no window of the program.
root_window="$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-fA-F]*\).*/\1/p')))"

# The prepared prefix copied (a still copy that setup keeps), on a memory file system when there is room; the
# program folder copied beside the work files, without a settings file.
prefix_home="$(mktemp -d "$( [ "$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')" -gt 4000000 ] 2>/dev/null &&
                             echo /dev/shm || echo /tmp)/qmprefix.XXXXXX")"
[ -f "$prepared_prefix/system.reg" ] || fail "no prepared Wine prefix $prepared_prefix (scripts/setup makes it)"
cp -a "$prepared_prefix" "$prefix_home/prefix" || fail "cannot copy the Wine prefix $prepared_prefix"
export WINEPREFIX="$prefix_home/prefix"
cp -a "$dist" "$work/dist" || fail "cannot copy $dist"
dist="$work/dist"
rm -f "$dist/setting.ini"

# Starts Quillmark in the working folder; the exit status lands in $work/<tag>.status.
start_quillmark() {
  local tag="$1"; shift
  (cd "$work" && env "$@" wine "$dist/Quillmark.exe" >"$work/$tag.out" 2>&1; echo $? >"$work/$tag.status") &
  pids+=($!)
}
has_status() { [ -f "$work/$1.status" ]; }
wait_status() {  # tag seconds
  wait_until "$2" has_status "$1" && cat "$work/$1.status"
}
visible_named() {  # name-pattern: prints the first visible window of that name
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 | grep .
}
wait_window_named() {  # name seconds
  wait_until "$2" visible_named "$1" >/dev/null && visible_named "$1"
}
no_window_named() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
# Without a window manager Wine waits about two seconds before it takes a framed window away.
wait_window_gone() {  # name seconds
  wait_until "$2" no_window_named "$1"
}
# A region of the screen, relative to a window, as raw pixels (no time stamps inside).
capture() {  # window x y width height file
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  [ -n "${X:-}" ] || return 1
  import -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "ppm:$6" 2>/dev/null
}
# Painted and still: two captures a moment apart are alike.
settled() {  # window x y width height
  capture "$@" "$work/settle-1.ppm" || return 1
  sleep 0.3
  capture "$@" "$work/settle-2.ppm" && cmp -s "$work/settle-1.ppm" "$work/settle-2.ppm"
}
wait_settled() {  # window x y width height
  wait_until 60 settled "$@" || fail "the window $1 did not come to rest ($4x$5 at $2,$3)"
}
window_size() {  # window: sets WIDTH and HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
}
wait_window_settled() {  # window
  window_size "$1"
  wait_settled "$1" 0 0 "$WIDTH" "$HEIGHT"
}
# Sets $window to the main window once it is painted.
wait_main_window() {
  window="$(wait_window_named '^x-Quillmark$' 90)" || fail "no main window"
  wait_settled "$window" 0 0 600 320
}
# Positions inside the 600x320 main window come from our own layout.
click_at() {  # window x y
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
right_click_at() {  # window x y
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 3
}
window_exists() { xdotool search --onlyvisible --name '.*' 2>/dev/null | grep -qx "$1"; }
window_gone() { ! window_exists "$1"; }
answer_box() {  # window: presses the default button of a message box until the box is gone
  for _ in 1 2 3; do
    window_exists "$1" || return 0
    wait_window_settled "$1"
    xdotool windowfocus "$1" 2>/dev/null || return 0
    xdotool key Return
    wait_until 20 window_gone "$1" && return 0
  done
  fail "the message box did not go away"
}
# Takes a region of the screen once it is at rest: window x y width height file.
shoot() {
  wait_settled "$1" "$2" "$3" "$4" "$5"
  local X Y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "$6"
}
shoot_window() {  # window file
  window_size "$1"
  shoot "$1" 0 0 "$WIDTH" "$HEIGHT" "$2"
}
# A message box as the user sees it, with the keyboard focus: without a window
# manager nothing else decides whether it has it (and so a focus frame round
# its default button) by the time it is shot.
shoot_box() {  # window file
  xdotool windowfocus --sync "$1" 2>/dev/null || fail "cannot focus the message box"
  shoot_window "$1" "$2"
}
# The pixels differing from the reference, and the box around them.
differing_pixels() {  # reference file
  compare -metric AE -fuzz 20% "$1" "$2" null: 2>&1
}
differing_region() {  # reference file
  compare -fuzz 20% -highlight-color white -lowlight-color black -compose src "$1" "$2" "$work/diff.png" 2>/dev/null
  convert "$work/diff.png" -format '%@' info: 2>/dev/null
}
# Few pixels may differ (font smoothing); a missing or foreign caption changes hundreds.
check_image() {  # file reference-name
  if [ -n "${QM_GUI_RECORD:-}" ]; then
    cp "$1" "$reference/$2"
    echo "recorded $2"
    return 0
  fi
  local differing
  differing="$(differing_pixels "$reference/$2" "$1")"
  echo "$2: $differing pixels differ"
  [ "${differing%%.*}" -le 150 ] 2>/dev/null || {
    cp "$1" "/tmp/quillmark-gui-$2"
    fail "$2 differs from the reference in the region $(differing_region "$reference/$2" "$1") (screenshot kept in /tmp/quillmark-gui-$2)"
  }
}
# For a picture that follows the one on screen with no sign in between: the
# region is taken until it looks like the reference (or the bound passes),
# then judged as check_image judges it.
check_image_when_reached() {  # window x y width height file reference-name
  if [ -z "${QM_GUI_RECORD:-}" ]; then
    local deadline=$((SECONDS + 60))
    until shoot "$1" "$2" "$3" "$4" "$5" "$6" && looks_like "$reference/$7" "$6"; do
      ((SECONDS < deadline)) || break
    done
  fi
  shoot "$1" "$2" "$3" "$4" "$5" "$6"
  check_image "$6" "$7"
}
looks_like() {  # reference file
  local differing
  differing="$(differing_pixels "$1" "$2")"
  [ "${differing%%.*}" -le 150 ] 2>/dev/null
}
# Against the reference of another case, which this one never records: same (0) or different (1) as asked.
expect_like_reference() {  # file reference-name same|different
  local differing
  differing="$(differing_pixels "$reference/$2" "$1")"
  echo "$1 against $2: $differing pixels differ"
  if [ "${differing%%.*}" -le 150 ] 2>/dev/null; then [ "$3" = same ]; else [ "$3" = different ]; fi || {
    cp "$1" "/tmp/quillmark-gui-$2"
    [ "$3" = same ] && fail "$1 is not like $2: the region $(differing_region "$reference/$2" "$1") differs (screenshot kept in /tmp/quillmark-gui-$2)"
    fail "$1 is not different from $2 (screenshot kept in /tmp/quillmark-gui-$2)"
  }
}
# The drop-down of a combo: a borderless pop-up at least as wide as the combo
# (wider when an item's text needs it).
dropdown_open() {  # width
  local id width
  for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    [ "$id" = "$root_window" ] && continue
    width="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')"
    [ -n "$width" ] && [ "$width" -ge "$1" ] && return 0
  done
  return 1
}
no_dropdown() { ! dropdown_open "$1"; }
# Picks an item of a combo: x y of the combo, its width, the item's y below the combo's top.
# Two combos may have the same width: the drop-down of the previous choice must be gone first.
choose_combo_item() {  # window x y width item-offset
  for _ in 1 2 3; do
    wait_until 30 no_dropdown "$4" || fail "a drop-down stayed open"
    click_at "$1" "$2" "$3"
    if wait_until 20 dropdown_open "$4"; then
      wait_settled "$1" "$2" "$3" "$4" $(($5 + 14))
      click_at "$1" "$2" $(($3 + $5))
      wait_until 30 no_dropdown "$4" || fail "the combo's drop-down did not close after the choice"
      return 0
    fi
  done
  fail "the combo's drop-down did not open"
}
# The file list of the main window, where added documents show.
list_region=(7 92 580 150)
capture_list() {  # window file
  capture "$1" "${list_region[@]}" "$2"
}
list_changed_from() {  # window earlier-capture
  capture_list "$1" "$work/list-now.ppm" && ! cmp -s "$2" "$work/list-now.ppm"
}
# The folder browser has no path field: the tree is walked from "/" by keys, a
# folder name typed to find it and Right to open it. The tree looks a typed name
# up only while the keys come quickly, so each name is typed once the tree has
# taken the previous key and the look-up is over. A folder that yields no
# document makes the program say so; then the walk is tried again.
add_folder() {  # window unix-folder
  capture_list "$1" "$work/list-before.ppm" || fail "cannot capture the list"
  for _ in 1 2 3; do
    click_at "$1" 123 49                            # "Add folder"
    local browser
    browser="$(wait_window_named '^Browse for Folder$' 60)" || fail "no folder browser"
    wait_window_settled "$browser"
    click_at "$browser" 66 84                       # the "/" item of the tree
    wait_window_settled "$browser"
    for part in $(echo "${2#/}" | tr '/' ' '); do
      xdotool key Right
      wait_window_settled "$browser"
      sleep 1.5                                     # the look-up of the previous name ends
      xdotool type --delay 80 "$part"
      wait_window_settled "$browser"
    done
    xdotool key Return
    wait_window_gone '^Browse for Folder$' 60 || fail "the folder browser did not close"
    wait_until 90 notice_or_rows "$1" "$work/list-before.ppm" || fail "neither rows nor a notice after adding $2"
    local notice
    notice="$(visible_named '^Notice$')"
    if [ -z "$notice" ]; then
      wait_settled "$1" "${list_region[@]}"
      return 0
    fi
    answer_box "$notice"
  done
  fail "the folder browser did not reach $2"
}
notice_or_rows() {  # window earlier-list-capture
  visible_named '^Notice$' >/dev/null || list_changed_from "$1" "$2"
}
close_main() {
  click_at "$1" 582 16
}
# A pop-up menu: a borderless window of the menus' width (150) and the given height.
menu_of_height() {  # height: prints the menu's window
  local id
  for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    xdotool getwindowgeometry --shell "$id" 2>/dev/null | tr '\n' ' ' | grep -q "WIDTH=150 HEIGHT=$1 " && { echo "$id"; return 0; }
  done
  return 1
}
wait_menu() {  # height
  local menu
  wait_until 60 menu_of_height "$1" >/dev/null || fail "no menu opened"
  menu="$(menu_of_height "$1")"
  wait_settled "$menu" 0 0 150 "$1"
}
# The open-file dialog takes a typed path; its title is the locale's ("Open" unless told).
add_file() {  # window windows-path [dialog-name-pattern]
  local title="${3:-^Open\$}"
  capture_list "$1" "$work/list-before.ppm" || fail "cannot capture the list"
  click_at "$1" 43 49                               # "Add file"
  local chooser
  chooser="$(wait_window_named "$title" 60)" || fail "no file dialog"
  wait_window_settled "$chooser"
  xdotool type --delay 30 "$2"
  xdotool key Return
  wait_window_gone "$title" 60 || fail "the file dialog did not close"
  wait_until 60 list_changed_from "$1" "$work/list-before.ppm" || fail "$2 did not appear in the list"
  wait_settled "$1" "${list_region[@]}"
}
# A dialog by its window name, shot whole and compared, then closed with the button at x y.
check_dialog() {  # window-name width height reference close-x close-y
  local dialog
  dialog="$(wait_window_named "^$1\$" 60)" || fail "no dialog $1"
  shoot "$dialog" 0 0 "$2" "$3" "$work/$4"
  check_image "$work/$4" "$4"
  click_at "$dialog" "$5" "$6"
  wait_window_gone "^$1\$" 60 || fail "the dialog $1 did not close"
}
# Items of the main menu, opened by "menubtn" at 518,16 of the main window: 28 pixels each.
choose_main_menu_item() {  # window index
  click_at "$1" 518 16
  wait_menu 86
  click_at "$1" 548 $((16 + 1 + 28 * $2 + 14))
  wait_until 60 no_menu 86 || fail "the main menu did not close"
}
no_menu() { ! menu_of_height "$1" >/dev/null; }
# A document whose title and text are Japanese (Shift-JIS), so the dispatcher reads it as Japanese.
write_japanese_document() {  # path
  printf 'title <94 4e 8e 9f 95 f1 8d 90>\nauthor "Ito"\nkeyword <83 65 83 58 83 67>\ntext\n  run <94 4e 8e 9f 95 f1 8d 90 82 cc 96 7b 95 b6 82 c5 82 b7 81 42>\nend\n' >"$work/title.txt"
  wine "$dist/awbuild.exe" "$(winepath -w "$work/title.txt")" "$(winepath -w "$1")" >/dev/null 2>&1 || fail "awbuild could not write $1"
}
# A fixed output folder, so that the screenshot does not depend on the user's desktop path.
write_work_settings() {
  printf '[OutputPath]\r\nFilePath=C:\\elsewhere\\\r\n' >"$work/setting.ini"
}
# Starts Quillmark in a locale with that output folder and sets $window to its main window.
open_main_in() {  # locale
  write_work_settings
  start_quillmark main LC_ALL="$1" LANG="$1"
  wait_main_window
}
close_main_and_check_exit() {  # window seconds
  close_main "$1"
  local status
  status="$(wait_status main "$2")" || fail "Quillmark did not end after its close button"
  [ "$status" = 0 ] || fail "exit status $status"
}
# "cmbFolderSet", its first item: the output beside each document, so Start asks only for documents.
choose_output_beside_documents() {  # window
  choose_combo_item "$1" 124 265 112 24
  wait_settled "$1" 0 248 600 72
}
# The language dialog from the main menu, its item chosen (0 Chinese, 1 English, 2 Japanese) and
# saved; returns when the main window looks like the reference of a start in that language.
switch_language() {  # window item reference-name
  choose_main_menu_item "$1" 1
  local dialog
  dialog="$(wait_window_named '^Kestlanguage$' 60)" || fail "no language dialog"
  wait_settled "$dialog" 0 0 320 160
  # The dialog opens on Chinese, its first item.
  [ "$2" != 0 ] && choose_combo_item "$dialog" 223 59 162 $((24 * ($2 + 1)))
  wait_settled "$dialog" 0 0 320 160
  click_at "$dialog" 134 136                        # "savebtn", left of where a drop-down was
  wait_window_gone '^Kestlanguage$' 60 || fail "the language dialog is still open"
  local deadline=$((SECONDS + 60))
  until shoot "$1" 0 0 600 320 "$work/switched.png" && looks_like "$reference/$3" "$work/switched.png"; do
    ((SECONDS < deadline)) || break
  done
  expect_like_reference "$work/switched.png" "$3" same
}
# A dialog by its window name, at rest.
wait_dialog() {  # window-name width height: prints the dialog's window
  local dialog
  dialog="$(wait_window_named "^$1\$" 60)" || fail "no dialog $1"
  wait_settled "$dialog" 0 0 "$2" "$3"
  echo "$dialog"
}
# A key pressed in a window, as a user presses it there.
press_key_in() {  # window key
  xdotool windowfocus "$1" 2>/dev/null
  xdotool key "$2"
}
# A visible window that is none of the given ones.
window_besides() {  # window...
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$id" = "$root_window" ] && continue
    printf '%s\n' "$@" | grep -qx "$id" || { echo "$id"; return 0; }
  done
  return 1
}
other_window_named() {  # window name-pattern: prints a visible window other than that one
  local id
  for id in $(xdotool search --onlyvisible --name "$2" 2>/dev/null); do
    [ "$id" != "$1" ] && { echo "$id"; return 0; }
  done
  return 1
}
wait_other_window() {  # window name-pattern seconds
  wait_until "$3" other_window_named "$1" "$2" >/dev/null && other_window_named "$1" "$2"
}

case "$case_name" in
  screenshot-en|screenshot-cn|screenshot-jp)
    declare -A locales=([screenshot-en]=en_US.UTF-8 [screenshot-cn]=zh_CN.UTF-8 [screenshot-jp]=ja_JP.UTF-8)
    open_main_in "${locales[$case_name]}"
    shoot "$window" 0 0 600 320 "$work/main.png"
    check_image "$work/main.png" "main_${case_name#screenshot-}.png"
    close_main_and_check_exit "$window" 60
    ;;

  # A message box in the language of the window. One whose font lacks the language's
  # characters shows a box for each of them and differs from the reference by hundreds of pixels.
  # The Chinese one is message 245, whose characters 请 and 处 Japanese lacks.
  message-box-cn|message-box-jp)
    declare -A locales=([message-box-cn]=zh_CN.UTF-8 [message-box-jp]=ja_JP.UTF-8)
    open_main_in "${locales[$case_name]}"
    [ "$case_name" = message-box-cn ] && choose_output_beside_documents "$window"
    click_at "$window" 550 298                      # "btnExcute": message 244 with no output folder, else 245 (empty list)
    # Its title is not ASCII: any other named window.
    box="$(wait_other_window "$window" . 60)" || fail "no message box"
    shoot_box "$box" "$work/box.png"
    check_image "$work/box.png" "message_box_${case_name#message-box-}.png"
    answer_box "$box"
    close_main_and_check_exit "$window" 60
    ;;

  # Chinese in a program started in another locale: message boxes and the folder browser write
  # in the system's message font, whose link to a Chinese face is the prefix's (scripts/wine).
  # Without it message 245 and the browser's title (选择) show boxes where Japanese lacks a character.
  chinese-after-switch)
    open_main_in en_US.UTF-8
    switch_language "$window" 0 main_cn.png
    choose_output_beside_documents "$window"
    click_at "$window" 550 298                      # "btnExcute" with an empty list: message 245
    box="$(wait_other_window "$window" . 60)" || fail "no message box"
    shoot_window "$box" "$work/box.png"
    check_image "$work/box.png" message_box_cn_switched.png
    answer_box "$box"
    click_at "$window" 123 49                       # "Add folder": the browser's title is text 135
    browser="$(wait_window_named '^Browse for Folder$' 60)" || fail "no folder browser"
    window_size "$browser"
    shoot "$browser" 0 0 "$WIDTH" 40 "$work/browser.png"
    check_image "$work/browser.png" folder_browser_cn_switched.png
    xdotool windowfocus "$browser" 2>/dev/null
    xdotool key Escape
    wait_window_gone '^Browse for Folder$' 60 || fail "the folder browser did not close"
    close_main_and_check_exit "$window" 60
    ;;

  # Escape is Cancel (or Close) in every dialog, also while a native edit has the keys, and Enter
  # presses the positive button; after each the main window takes clicks again.
  dialog-keys-en|dialog-keys-cn|dialog-keys-jp)
    declare -A locales=([dialog-keys-en]=en_US.UTF-8 [dialog-keys-cn]=zh_CN.UTF-8 [dialog-keys-jp]=ja_JP.UTF-8)
    lang="${case_name#dialog-keys-}"
    write_japanese_document "$work/title.cwk"
    open_main_in "${locales[$case_name]}"
    click_at "$window" 497 49                       # "BtnDetailSet"
    dialog="$(wait_dialog DetailDialog 340 190)"
    press_key_in "$dialog" Escape
    wait_window_gone '^DetailDialog$' 60 || fail "Escape did not close the encoding settings"
    click_at "$window" 566 49                       # "BtnMore": the main window takes clicks
    dialog="$(wait_dialog MoreSetDialog 380 290)"
    click_at "$dialog" 60 54                        # "OpUP"
    click_at "$dialog" 248 84                       # "EdUP": typing in a native edit
    wait_settled "$dialog" 0 0 380 290
    xdotool type --delay 60 abc
    press_key_in "$dialog" Escape
    wait_window_gone '^MoreSetDialog$' 60 || fail "Escape in a password edit did not close the more settings"
    click_at "$window" 566 49
    dialog="$(wait_dialog MoreSetDialog 380 290)"
    click_at "$dialog" 60 54
    for edit_y in 84 115; do                        # "EdUP", "EdConfirmUP"
      click_at "$dialog" 248 "$edit_y"
      wait_settled "$dialog" 0 0 380 290
      xdotool type --delay 60 abc
    done
    press_key_in "$dialog" Return                   # Enter in the confirmation: saved, message 233
    box="$(wait_until 60 window_besides "$window" "$dialog" >/dev/null && window_besides "$window" "$dialog")" ||
      fail "Enter did not save the more settings"
    shoot_window "$box" "$work/saved.png"
    check_image "$work/saved.png" "dialog_keys_saved_$lang.png"
    answer_box "$box"
    window_exists "$dialog" || fail "the more settings closed on saving"
    press_key_in "$dialog" Escape
    wait_window_gone '^MoreSetDialog$' 60 || fail "Escape did not close the more settings after saving"
    choose_main_menu_item "$window" 2               # About
    dialog="$(wait_dialog AboutDialog 480 400)"
    press_key_in "$dialog" Return
    wait_window_gone '^AboutDialog$' 60 || fail "Enter did not close the About box"
    # A search does not match the Chinese and Japanese titles by their text: a name that is not the main window's.
    declare -A file_dialogs=([en]='^Open$' [cn]='^[^x]' [jp]='^[^x]')
    add_file "$window" "$(winepath -w "$work/title.cwk")" "${file_dialogs[$lang]}"
    choose_main_menu_item "$window" 1               # Language: Escape keeps the language and the list
    dialog="$(wait_dialog Kestlanguage 320 160)"
    press_key_in "$dialog" Escape
    wait_window_gone '^Kestlanguage$' 60 || fail "Escape did not close the language dialog"
    for key in Escape Return; do                    # the row is still there: its properties open
      right_click_at "$window" 100 102              # the first row
      wait_menu 170
      click_at "$window" 130 $((102 + 1 + 28 * 3 + 14))   # "menu_FileInfo"
      dialog="$(wait_dialog FileInfoDialog 400 300)"
      press_key_in "$dialog" "$key"
      wait_window_gone '^FileInfoDialog$' 60 || fail "$key did not close the properties"
    done
    click_at "$window" 497 49                       # Enter saves the encoding settings: message 264
    dialog="$(wait_dialog DetailDialog 340 190)"
    press_key_in "$dialog" Return
    box="$(wait_until 60 window_besides "$window" "$dialog" >/dev/null && window_besides "$window" "$dialog")" ||
      fail "Enter did not save the encoding settings"
    answer_box "$box"
    wait_window_gone '^DetailDialog$' 60 || fail "the encoding settings did not close after saving"
    grep -q 'pGroupName=' "$dist/setting.ini" || fail "Enter did not store the encoding settings"
    close_main_and_check_exit "$window" 60
    ;;

  # A document added by itself, then its folder: listed once, though the file's folder text ends
  # with a backslash and the folder's does not. Only the other document of the folder is added.
  file-then-folder)
    mkdir -p "$work/two"
    write_japanese_document "$work/two/first.cwk"
    write_japanese_document "$work/two/second.cwk"
    open_main_in en_US.UTF-8
    add_file "$window" "$(winepath -w "$work/two/first.cwk")"
    add_folder "$window" "$work/two"
    click_at "$window" 300 16                       # the caption: the window is active again
    # Names, encryption states and statuses: two rows, first.cwk once.
    check_image_when_reached "$window" 7 92 380 150 "$work/list.png" list_file_then_folder.png
    close_main_and_check_exit "$window" 60
    ;;

  # A dialog has no minimise box: where one was, a click leaves the dialog open and the program usable.
  dialog-minimise)
    open_main_in en_US.UTF-8
    for opened in "497 DetailDialog 340 190 282 166" "566 MoreSetDialog 380 290 322 266"; do
      read -r button name width height cancel_x cancel_y <<<"$opened"
      click_at "$window" "$button" 49
      dialog="$(wait_dialog "$name" "$width" "$height")"
      click_at "$dialog" $((width - 50)) 16        # where the "–" was, left of the close button
      wait_settled "$dialog" 0 0 "$width" "$height"
      window_exists "$dialog" || fail "$name went away"
      click_at "$dialog" "$cancel_x" "$cancel_y"    # "Cancel"
      wait_window_gone "^$name\$" 60 || fail "$name did not close"
    done
    click_at "$window" 497 49                       # the main window takes clicks again
    dialog="$(wait_dialog DetailDialog 340 190)"
    click_at "$dialog" 282 166
    wait_window_gone '^DetailDialog$' 60 || fail "DetailDialog did not close"
    close_main_and_check_exit "$window" 60
    ;;

  single-instance)
    start_quillmark first
    wait_main_window
    start_quillmark second
    box="$(wait_other_window "$window" '^x-Quillmark$' 60)" || fail "the second start showed no message"
    answer_box "$box"
    status="$(wait_status second 60)" || fail "the second copy did not end"
    [ "$status" = 255 ] || fail "the second copy ended with $status, not -1"
    [ -n "$(xdotool search --onlyvisible --name '^x-Quillmark$' 2>/dev/null)" ] || fail "the first copy is gone"
    [ -f "$work/first.status" ] && fail "the first copy ended"
    close_main "$window"
    status="$(wait_status first 60)" || fail "the first copy did not end"
    [ "$status" = 0 ] || fail "the first copy ended with $status"
    ;;

  convert-folder)
    mkdir -p "$work/samples"
    wine "$dist/awbuild.exe" --samples "$(winepath -w "$work/samples")" >/dev/null 2>&1 || fail "awbuild could not write the samples"
    count="$(ls "$work/samples"/*.cwk | wc -l)"
    [ "$count" -gt 0 ] || fail "no sample documents"
    # The scratch folder the program removes at exit.
    scratch="$(winepath -u "$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')")/etc"
    mkdir -p "$scratch/inner" && echo x >"$scratch/inner/file.txt"

    open_main_in en_US.UTF-8
    add_folder "$window" "$work/samples"
    click_at "$window" 300 16                       # the caption: the window is active again
    choose_combo_item "$window" 124 265 112 24      # "cmbFolderSet", its first item: beside each document, with the time
    choose_combo_item "$window" 124 298 112 27      # "ComboUI2", its first item: Unicode
    choose_combo_item "$window" 254 298 140 99      # "ComboUI1", its fourth item: UTF-16
    click_at "$window" 448 298                      # "OptionLittle"
    click_at "$window" 545 298                      # "btnExcute"
    notice="$(wait_window_named '^Notice$' 180)" || fail "the run did not end"
    # Until the end notice is answered the window is busy: its settings controls look disabled.
    shoot "$window" 0 248 600 72 "$work/busy.png"
    check_image "$work/busy.png" "controls_during_run.png"
    converted="$(ls "$work/samples"/*.cwk_*.txt 2>/dev/null | wc -l)"
    [ "$converted" = "$count" ] || fail "$converted of $count documents converted with the time in their names"
    for text in "$work/samples"/*.cwk_*.txt; do
      start="$(head -c 2 "$text" | od -An -tx1 | tr -d ' ')"
      [ "$start" = fffe ] || fail "$(basename "$text") starts with $start, not with the UTF-16 little-endian mark fffe"
    done
    iconv -f UTF-16LE -t UTF-8 "$work/samples"/letter.cwk_*.txt | grep -q "quick brown fox" ||
      fail "letter.cwk's text is not in its text file"
    answer_box "$notice"
    # Answering the notice resets every status to waiting: names, encryption states and statuses.
    check_image_when_reached "$window" 7 92 380 150 "$work/list.png" "list_after_run.png"
    close_main_and_check_exit "$window" 90
    [ -e "$scratch" ] && fail "the scratch folder $scratch is still there"
    ;;

  dialogs-en|dialogs-cn|dialogs-jp)
    # Each menu and dialog in the language of the locale.
    declare -A locales=([dialogs-en]=en_US.UTF-8 [dialogs-cn]=zh_CN.UTF-8 [dialogs-jp]=ja_JP.UTF-8)
    locale="${locales[$case_name]}"
    lang="${case_name#dialogs-}"
    open_main_in "$locale"
    # Under Xvfb no window manager gives the menus the keyboard focus, so they are left by choosing an item.
    click_at "$window" 518 16                       # "menubtn": the menu opens at the click
    wait_menu 86
    shoot "$window" 518 16 150 86 "$work/menu_main_$lang.png"
    check_image "$work/menu_main_$lang.png" "menu_main_$lang.png"
    click_at "$window" 548 $((16 + 1 + 28 * 2 + 14))   # About
    check_dialog AboutDialog 480 400 "dialog_about_$lang.png" 462 16
    right_click_at "$window" 300 150                # the file list
    wait_menu 170
    shoot "$window" 300 150 150 170 "$work/menu_list_$lang.png"
    check_image "$work/menu_list_$lang.png" "menu_list_$lang.png"
    click_at "$window" 330 $((150 + 1 + 14))        # Move up: nothing to move
    wait_until 60 no_menu 170 || fail "the list's menu did not close"
    click_at "$window" 497 49                       # "BtnDetailSet"
    check_dialog DetailDialog 340 190 "dialog_encoding_$lang.png" 282 166
    click_at "$window" 566 49                       # "BtnMore"
    check_dialog MoreSetDialog 380 290 "dialog_more_$lang.png" 322 266
    choose_main_menu_item "$window" 1               # Language
    check_dialog Kestlanguage 320 160 "dialog_language_$lang.png" 262 136
    close_main_and_check_exit "$window" 60
    ;;

  language-switch)
    # English to Japanese from the language dialog: the start button's caption changes and the list empties.
    write_japanese_document "$work/title.cwk"
    open_main_in en_US.UTF-8
    add_file "$window" "$(winepath -w "$work/title.cwk")"
    click_at "$window" 300 16
    shoot "$window" 0 0 600 320 "$work/before.png"
    expect_like_reference "$work/before.png" main_en.png different   # the document is listed
    choose_main_menu_item "$window" 1
    dialog="$(wait_window_named '^Kestlanguage$' 60)" || fail "no language dialog"
    wait_settled "$dialog" 0 0 320 160
    choose_combo_item "$dialog" 223 59 162 72      # "LanguageSel", its third item: Japanese
    # Under Xvfb a click where the drop-down just was is lost: "savebtn" is pressed left of that place.
    wait_settled "$dialog" 0 0 320 160
    click_at "$dialog" 134 136                      # "savebtn"
    wait_window_gone '^Kestlanguage$' 60 || fail "the language dialog is still open"
    # As the program starts in Japanese: Japanese captions ("実行" on the start button) and an empty list.
    deadline=$((SECONDS + 60))
    until shoot "$window" 0 0 600 320 "$work/after.png" && looks_like "$reference/main_jp.png" "$work/after.png"; do
      ((SECONDS < deadline)) || break
    done
    expect_like_reference "$work/after.png" main_jp.png same
    close_main_and_check_exit "$window" 60
    ;;

  document-properties)
    write_japanese_document "$work/title.cwk"
    open_main_in en_US.UTF-8
    add_file "$window" "$(winepath -w "$work/title.cwk")"
    right_click_at "$window" 100 102                # the first row
    wait_menu 170
    click_at "$window" 130 $((102 + 1 + 28 * 3 + 14))   # "menu_FileInfo"
    check_dialog FileInfoDialog 400 300 "dialog_properties.png" 342 276
    close_main_and_check_exit "$window" 60
    ;;

  more-settings-passwords)
    # Passwords typed into both edits as a user types them: a differing confirmation is refused, a matching one saved.
    open_main_in en_US.UTF-8
    click_at "$window" 566 49                       # "BtnMore"
    dialog="$(wait_window_named '^MoreSetDialog$' 60)" || fail "no more-settings dialog"
    wait_settled "$dialog" 0 0 380 290
    click_at "$dialog" 60 54                        # "OpUP"
    for attempt in differ saved; do
      confirmation=abc
      [ "$attempt" = differ ] && confirmation=abd
      click_at "$dialog" 248 84                     # "EdUP"
      wait_settled "$dialog" 0 0 380 290
      xdotool type --delay 60 abc
      click_at "$dialog" 248 115                    # "EdConfirmUP"
      wait_settled "$dialog" 0 0 380 290
      xdotool type --delay 60 "$confirmation"
      wait_settled "$dialog" 0 0 380 290
      click_at "$dialog" 230 266                    # "BtnStoreSet"
      box="$(wait_window_named '^Notice$' 60)" || fail "no message after saving ($attempt)"
      shoot_box "$box" "$work/passwords_$attempt.png"
      check_image "$work/passwords_$attempt.png" "passwords_$attempt.png"
      window_size "$box"
      click_at "$box" $((WIDTH / 2)) $((HEIGHT - 14))   # its OK button
      wait_window_gone '^Notice$' 60 || fail "the message did not go away"
    done
    [ "$(grep -c abc "$dist/setting.ini" 2>/dev/null)" = 0 ] || fail "a password reached the settings file"
    grep -q 'LineStatus=False' "$dist/setting.ini" || fail "the line-output setting was not saved"
    click_at "$dialog" 322 266                      # "btnCancel"
    wait_window_gone '^MoreSetDialog$' 60 || fail "the dialog did not close"
    close_main_and_check_exit "$window" 60
    ;;

  help-documents)
    # What the Help command opens, read by Wine's WordPad: the title and the first paragraph of each.
    wordpad='C:\Program Files\Windows NT\Accessories\wordpad.exe'
    for lang in en jp cn; do
      (wine "$wordpad" "$(winepath -w "$dist/doc/x-Quillmark_$lang.doc")" >"$work/wordpad-$lang.out" 2>&1) &
      pids+=($!)
      viewer="$(wait_window_named "^x-Quillmark_$lang.doc - " 90)" || fail "WordPad did not open x-Quillmark_$lang.doc"
      shoot "$viewer" 0 100 570 140 "$work/help_$lang.png"
      check_image "$work/help_$lang.png" "help_$lang.png"
      # The prefix is this run's own: every WordPad in it is ours.
      for pid in $(pgrep -f 'wordpad\.exe' 2>/dev/null); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && kill "$pid" 2>/dev/null
      done
      wait_window_gone "^x-Quillmark_$lang.doc - " 60 || fail "WordPad did not end"
    done
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
