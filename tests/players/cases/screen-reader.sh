# shellcheck shell=bash disable=SC2154
# What a screen reader is told: the board tile by tile and as a whole, before a game, after New
# Game and after moves, each move's new names as they change, and the table window's boxes.

# The board's own description, "Row 1: 1, 2, 3, 4. Row 2: ...", as the board's words give it.
board_description_told() { told Tavlora | awk -F'\t' '$1 == "Board" { print $4; exit }'; }
no_descriptions="under Wine the names and descriptions the game sets through the annotation service (AccPropServices) are not told"

# all_told_now COUNT NAME... [--last]: COUNT names were announced, and each (or the last) is
# the name of a thing the game window tells now.
all_told_now() {
    local count=$1 name
    shift
    local -a names=("$@")
    if [[ ${names[-1]:-} == --last ]]; then
        unset 'names[-1]'
        [[ ${#names[@]} -eq $count ]] || return 1
        names=("${names[-1]}")
    elif [[ $# -ne $count ]]; then
        return 1
    fi
    for name in "${names[@]}"; do
        told_a_text Tavlora "$name" || return 1
    done
}

case_the_board_told_before_and_after_new_game_and_moves() {
    start_game
    check "the board is told by its name, Board" told_a_text Tavlora Board
    check "the time row by its caption, Time :" told_a_text Tavlora "Time :"
    check_equal "before a game the board is told solved, tile by tile" "$solved_board" "$(board_told)"
    if ! not_on windows "$no_descriptions"; then
        check_equal "... and in the board's description" "$solved_board" "$(board_description_told)"
    fi
    new_game
    local board
    board=$(shuffled_board 1)
    check_equal "after New Game the board is told as shuffled, tile by tile" "$board" "$(board_told)"
    if ! not_on windows "$no_descriptions"; then
        check_equal "... and in the board's description" "$board" "$(board_description_told)"
    fi
    solving_keys_of 1
    press "${solving[@]:0:3}"
    board=$(board_after "$board" "${solving[@]:0:3}")
    check_equal "after 3 moves the tiles' names give the board as it stands" "$board" "$(board_told)"
    if ! not_on windows "$no_descriptions"; then
        check_equal "... and so does the board's description" "$board" "$(board_description_told)"
    fi
}

case_each_move_tells_the_new_names() {
    not_on windows "Wine passes no name-change events to another program's screen reader hook" && return
    start_game
    new_game
    local listener _ key
    "$here/atspi-names" --announced 5 >"$case_dir/announced" &
    listener=$!
    for _ in $(seq 50); do grep -q listening "$case_dir/announced" && break; sleep 0.1; done
    solving_keys_of 1
    for key in "${solving[@]:0:3}"; do
        press "$key"
    done
    wait "$listener"
    local -a tiles empties
    mapfile -t tiles < <(grep -E '^[0-9]+, row [0-9], column [0-9]$' "$case_dir/announced")
    mapfile -t empties < <(grep '^Empty, row' "$case_dir/announced")
    check "each of the 3 moves told the moved tile's new name, and only that ($(tr '\n' ';' <"$case_dir/announced"))" \
        all_told_now 3 "${tiles[@]}"
    check "... and the empty cell's new place" all_told_now 3 "${empties[@]}" --last
}

case_the_table_windows_boxes() {
    start_game
    choose File "High Scores"
    wait_window "High Scores" >/dev/null || abandon "File > High Scores showed no table window"
    local lines place what box
    lines=$(told "High Scores" | awk -F'\t' '$2 == "box"')
    if ! not_on windows "$no_descriptions; the boxes are told by the label before them"; then
        for place in 1 2 3 4 5; do
            for what in name time; do
                box=$(awk -F'\t' -v n="Place $place $what" '$1 == n' <<<"$lines")
                check "Place $place $what: named, read-only, not editable ($box)" \
                    matches "$box" $'\tread-only$'
            done
        done
    fi
    check "the ten boxes are told read-only" test "$(grep -c 'read-only' <<<"$lines")" -eq 10
    check "... and none editable" test "$(grep -c 'editable' <<<"$lines")" -eq 0
    check_equal "the first box reads as the table beside the program holds it" \
        "$(name_in "$(table_file)" 0)" "$(boxes_told "High Scores" | head -1 | sed 's/ *$//')"
    close_by Return "$(window_titled "High Scores")"
}
