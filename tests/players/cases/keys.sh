# shellcheck shell=bash disable=SC2154
# The keys: what the arrows and every other key do to the board, before a game, during one,
# held down, with a modifier, against the board's edge, and while the table window is open.

# An arrow that moves a tile on the board being replayed (replay_start), and one that is blocked.
moving_arrow() {
    local key
    for key in Left Up Right Down; do
        (replay_key "$key") && { echo "$key"; return 0; }
    done
}
blocked_arrow() {
    local key
    for key in Left Up Right Down; do
        (replay_key "$key") || { echo "$key"; return 0; }
    done
    return 1
}
# The board on show, seen and told, is BOARD.
board_is() {
    check_equal "$1: the board seen" "$2" "$(board_seen)"
    check_equal "$1: the board told" "$2" "$(board_told)"
}

case_keys_before_the_first_new_game() {
    start_game
    board_is "at start" "$solved_board"
    check_equal "at start the time is empty" "" "$(time_told)"
    check_equal "at start the status line invites a game" \
        "$start_status" "$(status_told)"
    # Right and Down would slide tiles 15 and 12 in a game.
    press Right Down Left Up a space 5 shift+Right ctrl+Down
    board_is "keys before a game move nothing" "$solved_board"
    check "... held, repeats and all" test "$(hold Right 1.5)" -ge 3
    board_is "... nor does a held arrow" "$solved_board"
    check_equal "... and the status line is as it was" \
        "$start_status" "$(status_told)"
    check_equal "... the time too" "" "$(time_told)"
}

case_an_arrow_held_with_shift_ctrl_or_alt() {
    start_game
    new_game
    local board modifier key
    board=$(shuffled_board 1)
    board_is "after New Game the first game's shuffle" "$board"
    for modifier in shift ctrl alt; do
        replay_start "$board"
        key=$(moving_arrow)
        press "$modifier+$key"
        board=$(board_after "$board" "$key")
        board_is "$modifier+$key moves as $key alone" "$board"
    done
    check "... and opened no menu" test -z "$(open_menu)"
}

case_held_arrow_each_repeat_one_move() {
    start_game
    new_game
    local board key run=0 sent
    board=$(shuffled_board 1)
    # An arrow with three moves before the edge: the empty cell taken to the far side first.
    replay_start "$board"
    for key in Left Up Right Down; do
        run=0
        replay_start "$board"
        while replay_key "$key"; do run=$((run + 1)); done
        [[ $run -gt 0 ]] && break
    done
    local back
    case $key in Left) back=Right ;; Right) back=Left ;; Up) back=Down ;; Down) back=Up ;; esac
    replay_start "$board"
    while replay_key "$back"; do press "$back"; board=$(board_after "$board" "$back"); done
    board_is "the empty cell at the edge" "$board"
    # Held until the first repeat has come: two presses, or three when one more came while the
    # key was let go, each one move of the three there are.
    local i
    sent=$(hold_until "$key" 2)
    check "$key held: the first press and a repeat were sent (sent $sent)" test "$sent" -ge 2
    board=$(board_after "$board" $(for ((i = 0; i < sent; i++)); do echo "$key"; done))
    board_is "... each one move" "$board"
    # Held on: the moves run out at the board's edge, and the repeats after are blocked arrows.
    sent=$(hold "$key" 1.5)
    check "$key held 1.5 s: many presses sent ($sent)" test "$sent" -ge 5
    board=$(board_after "$board" "$key" "$key" "$key")
    board_is "... up to the edge" "$board"
}

case_other_keys_move_nothing() {
    start_game
    new_game
    local board
    board=$(shuffled_board 1)
    press a space Tab 5 F2 Home shift+a Escape BackSpace
    board_is "keys other than the arrows move nothing" "$board"
    check_equal "... and the game goes on" \
        "$playing_status" "$(status_told)"
    replay_start "$board"
    local key
    key=$(moving_arrow)
    press "$key"
    board_is "... the arrows still play after them" "$(board_after "$board" "$key")"
}

case_blocked_arrows_move_nothing() {
    start_game
    new_game
    local board key
    board=$(shuffled_board 1)
    replay_start "$board"
    if ! key=$(blocked_arrow); then
        # The empty cell off the edges: taken to one first.
        key=Left
        while replay_key Left; do press Left; board=$(board_after "$board" Left); done
    fi
    press "$key" "$key"
    board_is "$key against the board's edge moves nothing" "$board"
}

case_keys_while_the_table_window_is_open() {
    start_game
    new_game
    local board table
    board=$(shuffled_board 1)
    choose File "High Scores"
    table=$(wait_window "High Scores") || { check "File > High Scores shows the table" false; return; }
    send_keys Left Up Right Down Left Up Right Down
    sleep 0.5
    check "... the table window stays open through the arrows" test -n "$(window_titled "High Scores")"
    close_by Return "$table"
    check "... Return closes it" test -z "$(window_titled "High Scores")"
    board_is "arrows while the table window is open do not reach the board" "$board"
    replay_start "$board"
    local key
    key=$(moving_arrow)
    press "$key"
    board_is "... and after it closes, they do" "$(board_after "$board" "$key")"
}
