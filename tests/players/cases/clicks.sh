# shellcheck shell=bash disable=SC2154
# The mouse on the board: a click on a tile in line with the empty cell slides it and the tiles
# between toward the gap; a click elsewhere moves nothing; the keys still play after a click.

# A tile's cell (0 to 15) in line with the empty cell of the board being replayed, DISTANCE cells
# away along its row (or its column), on the board; false when there is none.
cell_in_row() {  # DISTANCE
    local row=$((replay_empty / 4)) column=$((replay_empty % 4 + $1))
    ((column < 4)) || column=$((replay_empty % 4 - $1))
    ((column >= 0)) && echo $((row * 4 + column))
}
cell_in_column() {  # DISTANCE
    local row=$((replay_empty / 4 + $1)) column=$((replay_empty % 4))
    ((row < 4)) || row=$((replay_empty / 4 - $1))
    ((row >= 0)) && echo $((row * 4 + column))
}
# The board after a click on CELL: the arrow that slides the tile beside the gap toward it,
# as many times as the cell is away.
board_after_click() {  # BOARD CELL
    local board=$1 cell=$2 key steps
    replay_start "$board"
    local er=$((replay_empty / 4)) ec=$((replay_empty % 4)) r=$((cell / 4)) c=$((cell % 4))
    if ((r == er)); then
        ((c > ec)) && key=Left || key=Right
        steps=$((c > ec ? c - ec : ec - c))
    else
        ((r > er)) && key=Up || key=Down
        steps=$((r > er ? r - er : er - r))
    fi
    board_after "$board" $(for ((i = 0; i < steps; i++)); do echo "$key"; done)
}
click_on() {  # CELL
    click_cell $(($1 / 4 + 1)) $(($1 % 4 + 1))
    rest_pointer
}

case_a_click_in_line_with_the_gap_slides_the_tiles_between() {
    start_game
    new_game
    local board cell key
    board=$(shuffled_board 1)
    replay_start "$board"
    cell=$(cell_in_row 2)  # there is one in every row
    click_on "$cell"
    board=$(board_after_click "$board" "$cell")
    check_equal "a click on the tile two cells away in the gap's row slides it and the one between" \
        "$board" "$(board_seen)"
    check_equal "... and the tiles are told where they are" "$board" "$(board_told)"
    replay_start "$board"
    cell=$(cell_in_column 1)
    click_on "$cell"
    board=$(board_after_click "$board" "$cell")
    check_equal "a click on the tile beside the gap in its column slides it" "$board" "$(board_seen)"
    # The click took no keyboard: the arrows still play.
    replay_start "$board"
    for key in Left Up Right Down; do (replay_key "$key") && break; done
    press "$key"
    check_equal "an arrow after the clicks still slides a tile" "$(board_after "$board" "$key")" "$(board_seen)"
}

case_a_click_out_of_line_moves_nothing() {
    start_game
    new_game
    local board row column cell=-1
    board=$(shuffled_board 1)
    replay_start "$board"
    for ((row = 0; row < 4 && cell < 0; row++)); do
        for ((column = 0; column < 4; column++)); do
            if ((row != replay_empty / 4 && column != replay_empty % 4)); then
                cell=$((row * 4 + column))
                break
            fi
        done
    done
    click_on "$cell"
    check_equal "a click on a tile in neither the gap's row nor its column moves nothing" "$board" "$(board_seen)"
    click_on "$replay_empty"
    check_equal "... nor does a click on the empty cell" "$board" "$(board_seen)"
}

case_clicks_before_a_game_move_nothing() {
    start_game
    click_on 14
    click_on 11
    check_equal "clicks before a game move nothing" "$solved_board" "$(board_seen)"
}
