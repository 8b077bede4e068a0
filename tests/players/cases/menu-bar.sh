# shellcheck shell=bash disable=SC2154
# The board keeps its keys whatever the menu bar went through: the run's first game played with
# the pointer resting on each menu title, and after F10, a lone Alt or a click has opened the
# menu bar and Escape has closed it, each next arrow slides a tile on screen. Every key the board
# gets is a solving one, so the NAME prompt at the end shows that none went astray.
# Windows' own menu bar keeps a title selected, and shows it, after one Escape has closed its
# menu: there the next arrow is the menu bar's, and a second Escape gives the arrows back to the
# board.

next=0
# The next solving arrow slides a tile: the board's pixels change.
arrow_moves_a_tile() {
    capture "$case_dir/before.png" "$board_area"
    send_keys "${solving[$next]}"
    next=$((next + 1))
    settle
    capture "$case_dir/after.png" "$board_area"
    ! same_pixels "$case_dir/before.png" "$case_dir/after.png"
}
no_menu_open() { ! open_menu >/dev/null; }
menu_opened() { wait_menu; }
point_at() {  # TITLE
    xdotool mousemove --window "$window" "$(title_x "$1")" $((bar / 2))
    sleep 0.3
}
# The menu bar's pixels, its titles drawn as they stand.
menu_bar_looks() { import -window "$window" -crop "$(width_of "$window")x$bar+0+0" +repage "$1"; }
# After one Escape has closed a menu: on Windows the title stays selected and shown so, the next
# arrow walks the menu bar and moves no tile, and a second Escape leaves it.
after_one_escape() {  # WHAT
    if on windows; then
        menu_bar_looks "$case_dir/bar-now.png"
        check "$1: one Escape closes the menu, its title still shown selected" \
            pictures_differ "$case_dir/bar-now.png" "$case_dir/bar-idle.png"
        capture "$case_dir/before.png" "$board_area"
        send_keys Right
        sleep 0.3
        settle
        capture "$case_dir/after.png" "$board_area"
        check "... an arrow then walks the menu bar and moves no tile" same_pixels "$case_dir/before.png" "$case_dir/after.png"
        check "... and opens no menu" no_menu_open
        send_keys Escape
        sleep 0.3
        menu_bar_looks "$case_dir/bar-now.png"
        check "... a second Escape leaves the menu bar" \
            same_pixels "$case_dir/bar-now.png" "$case_dir/bar-idle.png"
    fi
    check "$1: after Escape the next arrow slides a tile" arrow_moves_a_tile
    check "... and opens no menu" no_menu_open
}

case_the_board_keeps_its_keys_whatever_the_menu_bar_went_through() {
    start_game
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    rest_pointer
    menu_bar_looks "$case_dir/bar-idle.png"
    # F10 selects File (no menu yet), Down opens it on New Game, Return starts the game.
    send_keys F10
    sleep 0.3
    check "F10 alone opens no menu" no_menu_open
    send_keys Down
    check "Down opens the selected File menu" menu_opened
    send_keys Return
    sleep 0.5
    check "Return chose New Game: the menu is closed" no_menu_open
    settle
    check_equal "... and the first game is on show" "$(shuffled_board 1)" "$(board_seen)"

    local title
    for title in File Help; do
        point_at "$title"
        check "with the pointer resting on $title, an arrow slides a tile" arrow_moves_a_tile
        check "... and opens no menu" no_menu_open
        check "... and again" arrow_moves_a_tile
    done
    rest_pointer

    send_keys F10
    sleep 0.2
    send_keys Escape
    sleep 0.2
    check "after F10 and one Escape, an arrow slides a tile" arrow_moves_a_tile
    check "... and opens no menu" no_menu_open

    send_keys alt
    sleep 0.2
    send_keys Escape
    sleep 0.2
    check "after a lone Alt and one Escape, an arrow slides a tile" arrow_moves_a_tile

    send_keys F10 Down
    check "F10 and Down open File" menu_opened
    send_keys Escape
    sleep 0.3
    after_one_escape "File opened from the keyboard"

    send_keys F10 Right Down
    check "F10, Right and Down open Help" menu_opened
    send_keys Escape
    sleep 0.3
    after_one_escape "Help opened from the keyboard"

    point_at File
    xdotool click 1
    check "a click on File opens it" menu_opened
    send_keys Escape
    sleep 0.3
    after_one_escape "File opened by a click, the pointer still on it"
    rest_pointer

    # The rest of the solving keys: every key so far was played, so the game ends and asks a name.
    key_delay=20 send_keys "${solving[@]:$next}"
    check "every key reached the board: the game ended and asks for a name" test -n "$(wait_window NAME)"
}
