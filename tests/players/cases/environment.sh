# shellcheck shell=bash disable=SC2154
# The places and states a player's machine can put the game in: a folder with an unusual name,
# started from another folder; the sound file gone.

case_from_a_folder_with_an_unusual_name_started_elsewhere() {
    # On Linux a name's bytes need not be UTF-8; on Windows names are Unicode, and this one holds
    # a letter outside the ANSI code page.
    local name=$'caf\xe9 \xff\xfe tavlora'
    on windows && name="café Ω tavlora"
    fresh_copy "$name"
    mkdir "$case_dir/elsewhere"
    start_game --from "$case_dir/elsewhere"
    new_game
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    key_delay=5 send_keys "${solving[@]}"
    enter_name "Odd" || abandon "the name could not be given"
    local table
    table=$(wait_window "High Scores") || abandon "no table window after the name"
    close_by Return "$table"
    sleep 0.5
    check_equal "a whole game played to the end, with no message" "" "$(other_windows)"
    check_equal "... recorded in the table beside the program" Odd "$(name_in "$(table_file)" 0)"
    check_equal "... and nothing made in the working folder" "" "$(ls -A "$case_dir/elsewhere")"
    choose File Exit
    check_equal "... and File > Exit ends it with status 0" 0 "$(game_ended)"
}

case_without_its_sound_file_the_game_plays_on() {
    start_game
    rm -rf "$(sound_folder)"
    new_game
    local board
    board=$(shuffled_board 1)
    press Left Up Right Down
    check_equal "moves without the sound file show no message" "" "$(other_windows)"
    check_equal "... and move the tiles" "$(board_after "$board" Left Up Right Down)" "$(board_seen)"
}
