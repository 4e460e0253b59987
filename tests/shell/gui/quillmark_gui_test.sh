#!/usr/bin/env bash
# Quillmark.exe under Wine, driven as a user would with xdotool on an X server
# of its own (Xvfb). One case per run:
#   quillmark_gui_test.sh DIST REFERENCE_DIR screenshot-en|screenshot-cn|screenshot-jp|message-box-cn|message-box-jp|
#                         single-instance|convert-folder|dialogs-en|dialogs-cn|dialogs-jp|language-switch|
#                         document-properties|help-documents|more-settings-passwords
# QM_GUI_RECORD=1 writes the screenshots into REFERENCE_DIR instead of comparing.
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dist="$(cd "$1" && pwd)"
reference="$(cd "$2" && pwd)"
case_name="$3"

if [ -z "${QM_GUI_UNDER_XVFB:-}" ]; then
  exec env QM_GUI_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source "$here/../../../scripts/wine-env"
# A Wine server left from earlier programs may belong to no display: wait for it to go.
timeout 30 wineserver -w || true

# Another Quillmark in the same Wine prefix holds the single-instance name, and every start
# here would only show "Program has been running.". Wait for it a while, then skip.
other_quillmark_in_prefix() {
  local pid
  for pid in $(pgrep -f 'Quillmark\.exe' 2>/dev/null); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
for _ in $(seq 1 60); do
  other_quillmark_in_prefix || break
  sleep 1
done
if other_quillmark_in_prefix; then
  echo "SKIP: another Quillmark.exe runs in the Wine prefix $WINEPREFIX"
  exit 77
fi

work="$(mktemp -d /tmp/qmgui.XXXXXX)"
pids=()
# Every case starts without the program folder's settings file; the one there is put back afterwards.
if [ -f "$dist/setting.ini" ]; then mv "$dist/setting.ini" "$work/kept-setting.ini"; fi
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -f "$dist/setting.ini"
  if [ -f "$work/kept-setting.ini" ]; then mv "$work/kept-setting.ini" "$dist/setting.ini"; fi
  rm -rf "$work"
}
trap finish EXIT
fail() {
  import -window root "/tmp/quillmark-gui-$case_name-failure.png" 2>/dev/null
  echo "FAIL: $* (the screen is in /tmp/quillmark-gui-$case_name-failure.png)"
  exit 1
}

# Starts Quillmark in the working folder; the exit status lands in $work/<tag>.status.
start_quillmark() {
  local tag="$1"; shift
  (cd "$work" && env "$@" wine "$dist/Quillmark.exe" >"$work/$tag.out" 2>&1; echo $? >"$work/$tag.status") &
  pids+=($!)
}
wait_status() {  # tag seconds
  for _ in $(seq 1 $(($2 * 4))); do
    [ -f "$work/$1.status" ] && { cat "$work/$1.status"; return 0; }
    sleep 0.25
  done
  return 1
}
main_window() {
  timeout 60 xdotool search --sync --onlyvisible --name '^x-Quillmark$' 2>/dev/null | head -1
}
wait_window_named() {  # name seconds
  for _ in $(seq 1 $(($2 * 4))); do
    local id
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}
# Positions inside the 600x320 main window come from our own layout.
click_at() {  # window x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.5
}
answer_box() {  # window: presses the default button of a message box until the box is gone
  for _ in $(seq 1 10); do
    sleep 0.5
    xdotool windowfocus "$1" 2>/dev/null || return 0
    sleep 0.3
    xdotool key Return
    sleep 0.5
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name "." 2>/dev/null | grep -qx "$1" || return 0
  done
  fail "the message box did not go away"
}
# Takes a region of the screen: window x y width height file.
shoot() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "$4x$5+$((X + $2))+$((Y + $3))" +repage "$6"
}
shoot_window() {  # window file
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$2"
}
# Few pixels may differ (font smoothing); a missing or foreign caption changes hundreds.
check_image() {  # file reference-name
  if [ -n "${QM_GUI_RECORD:-}" ]; then
    cp "$1" "$reference/$2"
    echo "recorded $2"
    return 0
  fi
  local differing
  differing="$(compare -metric AE -fuzz 20% "$reference/$2" "$1" "$work/diff-$2" 2>&1 >/dev/null)"
  echo "$2: $differing pixels differ"
  [ "${differing%%.*}" -le 150 ] 2>/dev/null || { cp "$1" "/tmp/quillmark-gui-$2"; fail "$2 differs from the reference (screenshot kept in /tmp/quillmark-gui-$2)"; }
}
# Against the reference of another case, which this one never records: same (0) or different (1) as asked.
expect_like_reference() {  # file reference-name same|different
  local differing
  differing="$(compare -metric AE -fuzz 20% "$reference/$2" "$1" null: 2>&1)"
  echo "$1 against $2: $differing pixels differ"
  if [ "${differing%%.*}" -le 150 ] 2>/dev/null; then [ "$3" = same ]; else [ "$3" = different ]; fi ||
    { cp "$1" "/tmp/quillmark-gui-$2"; fail "$1 is not $3 from $2 (screenshot kept in /tmp/quillmark-gui-$2)"; }
}
# The drop-down of a combo: a borderless pop-up at least as wide as the combo
# (wider when an item's text needs it).
dropdown_open() {  # width
  local id width
  for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
    width="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')"
    [ -n "$width" ] && [ "$width" -ge "$1" ] && return 0
  done
  return 1
}
# Picks an item of a combo: x y of the combo, its width, the item's y below the combo's top.
# Two combos may have the same width: the drop-down of the previous choice must be gone first.
choose_combo_item() {  # window x y width item-offset
  for _ in 1 2 3; do
    for _ in $(seq 1 20); do dropdown_open "$4" || break; sleep 0.25; done
    click_at "$1" "$2" "$3"
    sleep 0.5
    if dropdown_open "$4"; then
      click_at "$1" "$2" $(($3 + $5))
      return 0
    fi
  done
  fail "the combo's drop-down did not open"
}
# The folder browser has no path field: the tree is walked from "/" by keys, a
# folder name typed to find it and Right to open it. A folder that yields no
# document makes the program say so; then the walk is tried again.
add_folder() {  # window unix-folder
  for _ in 1 2 3; do
    click_at "$1" 123 49                            # "Add folder"
    local browser
    browser="$(wait_window_named '^Browse for Folder$' 30)" || fail "no folder browser"
    sleep 1.5
    click_at "$browser" 66 84                       # the "/" item of the tree
    for part in $(echo "${2#/}" | tr '/' ' '); do
      xdotool key Right
      sleep 0.8
      xdotool type --delay 80 "$part"
      sleep 0.8
    done
    xdotool key Return
    sleep 4
    local notice
    notice="$(xdotool search --onlyvisible --name '^Notice$' 2>/dev/null | head -1)"
    [ -z "$notice" ] && return 0
    answer_box "$notice"
  done
  fail "the folder browser did not reach $2"
}
close_main() {
  click_at "$1" 582 16
}
right_click_at() {  # window x y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 3
  sleep 0.8
}
# A pop-up menu: a borderless window of the menus' width (150) and the given height.
wait_menu() {  # height
  for _ in $(seq 1 20); do
    local id
    for id in $(xdotool search --onlyvisible --name '^$' 2>/dev/null); do
      xdotool getwindowgeometry --shell "$id" 2>/dev/null | tr '\n' ' ' | grep -q "WIDTH=150 HEIGHT=$1 " && { sleep 0.3; return 0; }
    done
    sleep 0.25
  done
  fail "no menu opened"
}
# The open-file dialog takes a typed path.
add_file() {  # window windows-path
  click_at "$1" 43 49                               # "Add file"
  local chooser
  chooser="$(wait_window_named '^Open$' 30)" || fail "no file dialog"
  sleep 1.5
  xdotool type --delay 30 "$2"
  xdotool key Return
  sleep 2
}
# A dialog by its window name, shot whole and compared, then closed with the button at x y.
check_dialog() {  # window-name width height reference close-x close-y
  local dialog
  dialog="$(wait_window_named "^$1\$" 20)" || fail "no dialog $1"
  sleep 1
  shoot "$dialog" 0 0 "$2" "$3" "$work/$4"
  check_image "$work/$4" "$4"
  click_at "$dialog" "$5" "$6"
  wait_window_gone "^$1\$" 10 || fail "the dialog $1 did not close"
}
# Without a window manager Wine takes about two seconds to take a framed window away.
wait_window_gone() {  # name seconds
  for _ in $(seq 1 $(($2 * 4))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.25
  done
  return 1
}
# Items of the main menu, opened by "menubtn" at 518,16 of the main window: 28 pixels each.
choose_main_menu_item() {  # window index
  click_at "$1" 518 16
  wait_menu 86
  click_at "$1" 548 $((16 + 1 + 28 * $2 + 14))
}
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
  window="$(main_window)"
  [ -n "$window" ] || fail "no main window"
}
close_main_and_check_exit() {  # window seconds
  close_main "$1"
  local status
  status="$(wait_status main "$2")" || fail "Quillmark did not end after its close button"
  [ "$status" = 0 ] || fail "exit status $status"
}
# Prints a visible window other than the given one whose name matches.
wait_other_window() {  # window name-pattern seconds
  local id
  for _ in $(seq 1 $(($3 * 4))); do
    for id in $(xdotool search --onlyvisible --name "$2" 2>/dev/null); do
      [ "$id" != "$1" ] && { echo "$id"; return 0; }
    done
    sleep 0.25
  done
  return 1
}

case "$case_name" in
  screenshot-en|screenshot-cn|screenshot-jp)
    declare -A locales=([screenshot-en]=en_US.UTF-8 [screenshot-cn]=zh_CN.UTF-8 [screenshot-jp]=ja_JP.UTF-8)
    open_main_in "${locales[$case_name]}"
    sleep 2
    shoot "$window" 0 0 600 320 "$work/main.png"
    check_image "$work/main.png" "main_${case_name#screenshot-}.png"
    close_main_and_check_exit "$window" 30
    ;;

  # A message box in the language of the window. One whose font lacks the language's
  # characters shows a box for each of them and differs from the reference by hundreds of pixels.
  message-box-cn|message-box-jp)
    declare -A locales=([message-box-cn]=zh_CN.UTF-8 [message-box-jp]=ja_JP.UTF-8)
    open_main_in "${locales[$case_name]}"
    sleep 2
    click_at "$window" 550 298                      # "btnExcute" with no output folder: message 244
    # Its title is not ASCII: any other named window.
    box="$(wait_other_window "$window" . 30)" || fail "no message box"
    sleep 1
    shoot_window "$box" "$work/box.png"
    check_image "$work/box.png" "message_box_${case_name#message-box-}.png"
    answer_box "$box"
    close_main_and_check_exit "$window" 30
    ;;

  single-instance)
    start_quillmark first
    window="$(main_window)"
    [ -n "$window" ] || fail "no main window"
    start_quillmark second
    box="$(wait_other_window "$window" '^x-Quillmark$' 30)" || fail "the second start showed no message"
    answer_box "$box"
    status="$(wait_status second 30)" || fail "the second copy did not end"
    [ "$status" = 255 ] || fail "the second copy ended with $status, not -1"
    [ -n "$(xdotool search --onlyvisible --name '^x-Quillmark$' 2>/dev/null)" ] || fail "the first copy is gone"
    [ -f "$work/first.status" ] && fail "the first copy ended"
    close_main "$window"
    status="$(wait_status first 30)" || fail "the first copy did not end"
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
    sleep 1
    add_folder "$window" "$work/samples"
    click_at "$window" 300 16                       # the caption: the window is active again
    choose_combo_item "$window" 124 265 112 24      # "cmbFolderSet", its first item: beside each document, with the time
    choose_combo_item "$window" 124 298 112 27      # "ComboUI2", its first item: Unicode
    choose_combo_item "$window" 254 298 140 99      # "ComboUI1", its fourth item: UTF-16
    click_at "$window" 448 298                      # "OptionLittle"
    click_at "$window" 545 298                      # "btnExcute"
    notice="$(wait_window_named '^Notice$' 120)" || fail "the run did not end"
    sleep 1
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
    sleep 1.5
    shoot "$window" 7 92 380 150 "$work/list.png"   # names, encryption states and statuses
    check_image "$work/list.png" "list_after_run.png"
    close_main_and_check_exit "$window" 60
    [ -e "$scratch" ] && fail "the scratch folder $scratch is still there"
    ;;

  dialogs-en|dialogs-cn|dialogs-jp)
    # Each menu and dialog in the language of the locale.
    declare -A locales=([dialogs-en]=en_US.UTF-8 [dialogs-cn]=zh_CN.UTF-8 [dialogs-jp]=ja_JP.UTF-8)
    locale="${locales[$case_name]}"
    lang="${case_name#dialogs-}"
    write_work_settings
    start_quillmark main LC_ALL="$locale" LANG="$locale"
    window="$(main_window)"
    [ -n "$window" ] || fail "no main window"
    sleep 2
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
    click_at "$window" 497 49                       # "BtnDetailSet"
    check_dialog DetailDialog 340 190 "dialog_encoding_$lang.png" 282 166
    click_at "$window" 566 49                       # "BtnMore"
    check_dialog MoreSetDialog 380 290 "dialog_more_$lang.png" 322 266
    choose_main_menu_item "$window" 1               # Language
    check_dialog Kestlanguage 320 160 "dialog_language_$lang.png" 262 136
    close_main "$window"
    status="$(wait_status main 30)" || fail "Quillmark did not end after its close button"
    [ "$status" = 0 ] || fail "exit status $status"
    ;;

  language-switch)
    # English to Japanese from the language dialog: the start button's caption changes and the list empties.
    write_japanese_document "$work/title.cwk"
    write_work_settings
    start_quillmark main LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
    window="$(main_window)"
    [ -n "$window" ] || fail "no main window"
    sleep 1
    add_file "$window" "$(winepath -w "$work/title.cwk")"
    click_at "$window" 300 16
    shoot "$window" 0 0 600 320 "$work/before.png"
    expect_like_reference "$work/before.png" main_en.png different   # the document is listed
    choose_main_menu_item "$window" 1
    dialog="$(wait_window_named '^Kestlanguage$' 20)" || fail "no language dialog"
    sleep 1
    choose_combo_item "$dialog" 223 59 162 72      # "LanguageSel", its third item: Japanese
    # Under Xvfb a click where the drop-down just was is lost: "savebtn" is pressed left of that place.
    sleep 1
    click_at "$dialog" 134 136                      # "savebtn"
    wait_window_gone '^Kestlanguage$' 10 || fail "the language dialog is still open"
    sleep 1
    shoot "$window" 0 0 600 320 "$work/after.png"
    # As the program starts in Japanese: Japanese captions ("実行" on the start button) and an empty list.
    expect_like_reference "$work/after.png" main_jp.png same
    close_main "$window"
    status="$(wait_status main 30)" || fail "Quillmark did not end after its close button"
    [ "$status" = 0 ] || fail "exit status $status"
    ;;

  document-properties)
    write_japanese_document "$work/title.cwk"
    write_work_settings
    start_quillmark main LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
    window="$(main_window)"
    [ -n "$window" ] || fail "no main window"
    sleep 1
    add_file "$window" "$(winepath -w "$work/title.cwk")"
    right_click_at "$window" 100 102                # the first row
    wait_menu 170
    click_at "$window" 130 $((102 + 1 + 28 * 3 + 14))   # "menu_FileInfo"
    check_dialog FileInfoDialog 400 300 "dialog_properties.png" 342 276
    close_main "$window"
    status="$(wait_status main 30)" || fail "Quillmark did not end after its close button"
    [ "$status" = 0 ] || fail "exit status $status"
    ;;

  more-settings-passwords)
    # Passwords typed into both edits as a user types them: a differing confirmation is refused, a matching one saved.
    write_work_settings
    start_quillmark main LC_ALL=en_US.UTF-8 LANG=en_US.UTF-8
    window="$(main_window)"
    [ -n "$window" ] || fail "no main window"
    sleep 1
    click_at "$window" 566 49                       # "BtnMore"
    dialog="$(wait_window_named '^MoreSetDialog$' 20)" || fail "no more-settings dialog"
    sleep 1
    click_at "$dialog" 60 54                        # "OpUP"
    for attempt in differ saved; do
      confirmation=abc
      [ "$attempt" = differ ] && confirmation=abd
      click_at "$dialog" 248 84                     # "EdUP"
      xdotool type --delay 60 abc
      click_at "$dialog" 248 115                    # "EdConfirmUP"
      xdotool type --delay 60 "$confirmation"
      click_at "$dialog" 230 266                    # "BtnStoreSet"
      box="$(wait_window_named '^Notice$' 20)" || fail "no message after saving ($attempt)"
      sleep 1
      eval "$(xdotool getwindowgeometry --shell "$box")"
      shoot "$box" 0 0 "$WIDTH" "$HEIGHT" "$work/passwords_$attempt.png"
      check_image "$work/passwords_$attempt.png" "passwords_$attempt.png"
      click_at "$box" $((WIDTH / 2)) $((HEIGHT - 14))   # its OK button
      wait_window_gone '^Notice$' 10 || fail "the message did not go away"
    done
    [ "$(grep -c abc "$dist/setting.ini" 2>/dev/null)" = 0 ] || fail "a password reached the settings file"
    grep -q 'LineStatus=False' "$dist/setting.ini" || fail "the line-output setting was not saved"
    click_at "$dialog" 322 266                      # "btnCancel"
    wait_window_gone '^MoreSetDialog$' 10 || fail "the dialog did not close"
    close_main "$window"
    status="$(wait_status main 30)" || fail "Quillmark did not end after its close button"
    [ "$status" = 0 ] || fail "exit status $status"
    ;;

  help-documents)
    # What the Help command opens, read by Wine's WordPad: the title and the first paragraph of each.
    wordpad='C:\Program Files\Windows NT\Accessories\wordpad.exe'
    for lang in en jp cn; do
      (wine "$wordpad" "$(winepath -w "$dist/doc/x-Quillmark_$lang.doc")" >/dev/null 2>&1) &
      pids+=($!)
      viewer="$(wait_window_named "^x-Quillmark_$lang.doc - " 60)" || fail "WordPad did not open x-Quillmark_$lang.doc"
      sleep 2
      shoot "$viewer" 0 100 570 140 "$work/help_$lang.png"
      check_image "$work/help_$lang.png" "help_$lang.png"
      # The viewer of this prefix only: other prefixes may have their own.
      for pid in $(pgrep -f 'wordpad\.exe' 2>/dev/null); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && kill "$pid" 2>/dev/null
      done
      wait_window_gone "^x-Quillmark_$lang.doc - " 10 || fail "WordPad did not end"
    done
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
