# shellcheck shell=bash disable=SC2154
# The board keeps its keys whatever the menu bar went through: the run's first game played with
# the pointer resting on each menu title, and after F10, a lone Alt or a click has opened the
# menu bar and Escape has closed it, each next arrow slides a tile on screen. Every key the board
# gets is a solving one, so the NAME prompt at the end shows that none went astray.
# A click in the window leaves the menu bar and is played; F10 and a lone Alt select File
# wherever the pointer rests; once the menu bar is left, a title under the pointer takes no arrow.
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

# One long run of the program, the sound on, as a player goes through it: the table shown and
# closed before the game, the window left for another and back, the pointer resting on File and
# back on the board, F10 then Escape, a lone Alt then Escape, File opened by a click then Escape,
# F10 then a click on the status line; then a lone Alt and a click on the status line: each time
# the next arrow slides a tile, and no title stays selected. A screen reader comes up while the
# game runs and takes its time over every key, so that a click right after a key could overtake
# it: F10 and a lone Alt are each followed at once by the click.
case_a_long_run_through_the_menu_bar_gives_every_arrow_to_the_board() {
    start_game
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    screen_reader_comes_up
    rest_pointer
    menu_bar_looks "$case_dir/bar-idle.png"
    choose File "High Scores"
    close_by Return "$(wait_window "High Scores")" || abandon "the table window did not close"
    leave_the_game_for_another_window
    send_keys F10 Down Return
    sleep 0.5
    settle
    point_at File
    xdotool mousemove --window "$window" "$(px 80)" $((bar + $(px 100)))
    sleep 0.3
    check "the pointer rested on File and came back to the board: an arrow slides a tile" arrow_moves_a_tile
    local keys
    for keys in "F10 Escape" "alt Escape"; do
        # shellcheck disable=SC2086  # the two keys
        key_delay=200 send_keys $keys
        sleep 0.3
        check "after $keys, an arrow slides a tile" arrow_moves_a_tile
    done
    point_at File
    xdotool click 1
    check "a click on File opens it" menu_opened
    send_keys Escape
    sleep 0.3
    after_one_escape "File opened by a click"
    local opener
    for opener in F10 alt; do
        rest_pointer
        send_keys "$opener"
        xdotool click 1
        sleep 1
        check "after $opener and at once a click on the status line, no title is selected" \
            same_pixels_now "$case_dir/bar-idle.png"
        check "... and the next arrow slides a tile" arrow_moves_a_tile
        check "... and opens no menu" no_menu_open
    done
}
# A screen reader that answers every key after 0.2 s comes up; it goes with the case.
screen_reader_comes_up() {
    on linux || return 0  # Wine's programs have no AT-SPI bridge
    "$here/slow-screen-reader" 0.2 >"$case_dir/reader.log" 2>&1 &
    reader=$!
    local _
    for _ in $(seq 100); do
        grep -q listening "$case_dir/reader.log" && break
        sleep 0.1
    done
    grep -q listening "$case_dir/reader.log" || abandon "the screen reader did not come up: $(cat "$case_dir/reader.log")"
    trap 'kill "$reader" 2>/dev/null; end_game' EXIT
}
# The menu bar looks as it did when idle.
same_pixels_now() {
    menu_bar_looks "$case_dir/bar-now.png"
    same_pixels "$case_dir/bar-now.png" "$1"
}

# The empty cell, "ROW COLUMN" from 1, found on screen: the one cell showing the board's light
# blue at its middle.
gap_cell() {
    capture "$case_dir/gap.png" "$board_area"
    local row column
    for row in 1 2 3 4; do
        for column in 1 2 3 4; do
            if [[ $(pixel "$case_dir/gap.png" "$(px $((2 + 41 * (column - 1) + 18)))" \
                "$(px $((3 + 40 * (row - 1) + 18)))") == "128,128,255" ]]; then
                echo "$row $column"
                return
            fi
        done
    done
}
# Starts the run's first game from the keyboard, its solving keys at hand.
first_game_by_keys() {
    start_game
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    rest_pointer
    menu_bar_looks "$case_dir/bar-idle.png"
    send_keys F10 Down Return
    sleep 0.5
    settle
}

# A click in the window leaves a menu bar that F10 or a lone Alt selected, and is played: a tile
# in line with the empty cell slides (a second click slides it back), the status line takes the
# click. Then the next arrow is the board's.
case_a_click_leaves_the_selected_menu_bar_and_is_played() {
    first_game_by_keys
    local opener place gap_row gap_column column
    for opener in F10 alt; do
        for place in tile "status line"; do
            send_keys "$opener"
            sleep 0.3
            if [[ $place == tile ]]; then
                read -r gap_row gap_column < <(gap_cell)
                [[ -n $gap_row ]] || abandon "no empty cell on screen"
                column=$((gap_column > 1 ? gap_column - 1 : 2))
                capture "$case_dir/before.png" "$board_area"
                click_cell "$gap_row" "$column"
                capture "$case_dir/after.png" "$board_area"
                check "after $opener, a click on the tile beside the empty cell slides it" \
                    pictures_differ "$case_dir/before.png" "$case_dir/after.png"
                click_cell "$gap_row" "$gap_column"
            else
                rest_pointer
                xdotool click 1
                sleep 0.3
            fi
            rest_pointer
            check "after $opener and a click on the $place, no menu is open" no_menu_open
            check "... and the next arrow slides a tile" arrow_moves_a_tile
        done
    done
}

# F10 and a lone Alt select File, not the title the pointer rests on.
case_f10_and_a_lone_alt_select_file_wherever_the_pointer_rests() {
    first_game_by_keys
    local opener menu left
    for opener in F10 alt; do
        point_at Help
        xdotool mousemove --window "$window" $(($(title_x Help) + 1)) $((bar / 2))
        sleep 0.3
        send_keys "$opener"
        sleep 0.3
        check "with the pointer resting on Help, $opener opens no menu" no_menu_open
        send_keys Down
        wait_menu
        menu=$(open_menu) || true
        left=$([[ -n $menu ]] && xwininfo -id "$menu" | sed -nE 's/^ *Absolute upper-left X: *(-?[0-9]+)$/\1/p')
        check "... and Down opens File, not Help" test -n "$left" -a "${left:-0}" -lt \
            $(($(xwininfo -id "$window" | sed -nE 's/^ *Absolute upper-left X: *(-?[0-9]+)$/\1/p') + $(px 30)))
        send_keys Escape
        sleep 0.3
        after_one_escape "File opened by $opener"
    done
}

# Once a second Alt, a second F10 or Escape has left the menu bar, a title the pointer comes to
# rest on takes no arrow.
case_a_title_under_the_pointer_takes_no_arrow_once_the_menu_bar_is_left() {
    first_game_by_keys
    local keys x
    x=$(title_x Help)
    for keys in "alt alt" "F10 F10" "F10 Escape" "alt Escape"; do
        xdotool mousemove --window "$window" "$x" $((bar / 2))
        sleep 0.3
        # shellcheck disable=SC2086  # the two keys
        key_delay=200 send_keys $keys
        sleep 0.3
        xdotool mousemove --window "$window" $((x + 2)) $((bar / 2 + 1))  # a small move, still on Help
        sleep 0.3
        check "with the pointer on Help, after $keys and a small move, an arrow slides a tile" \
            arrow_moves_a_tile
        check "... and opens no menu" no_menu_open
    done
    rest_pointer
}
