# shellcheck shell=bash disable=SC2154
# Help > Overview of the game: a box over the game, titled as the game, with the overview's text
# and one button, opened from the keyboard and by the mouse, during a game too.

overview="The whole point to this game is to get the blocks ordered from left to right by moving the blocks into empty space using all four of your arrow keys. The blocks should look the way that you see them before you press File and New game. When you do this the blocks are shuffled randomly. Enjoy!"

# The box over the game: its text and its one button as a screen reader is told them; closed by
# KEY.
the_help_box() {  # HOW KEY
    local box
    box=$(wait_window Tavlora) || { check "$1, Help > Overview of the game shows a box titled Tavlora" false; return; }
    check_equal "$1, the box tells the overview" "$overview" "$(texts_told Tavlora)"
    check_equal "... and has one button, OK" OK "$(buttons_told Tavlora)"
    check "... which $2 presses: the box closes" close_by "$2" "$box"
}

case_the_help_box_from_the_keyboard() {
    start_game
    choose Help "Overview of the game"
    the_help_box "from the keyboard" Return
    check_equal "the board is as it was" "$solved_board" "$(board_seen)"
}

case_the_help_box_by_the_mouse_during_a_game() {
    start_game
    new_game
    choose Help "Overview of the game" --by-mouse
    the_help_box "by the mouse, during a game" Escape
    check_equal "the board is as it was" "$(shuffled_board 1)" "$(board_seen)"
    check_equal "... and the game goes on" "$playing_status" "$(status_told)"
}
