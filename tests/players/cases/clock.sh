# shellcheck shell=bash disable=SC2154
# The clock, on the real timer: what the time row shows during a game, while the table window is
# open, after the finish, and when the next game starts.

# The time row, "Time :" and the time, as pixels: 2445 x 195 twips from 2475 down.
time_row="163x13+0+165"
# The status line, from 2760 down to the client area's bottom.
status_line="163x26+0+184"

case_the_clock_counts_whole_seconds() {
    start_game
    new_game
    sleep 2.5
    local first second
    first=$(seconds_of "$(time_told)")
    check "after 2.5 s the time shows 2 to 4 seconds ('$(time_told)')" test "${first:-0}" -ge 2 -a "${first:-0}" -le 4
    sleep 2
    second=$(seconds_of "$(time_told)")
    check "... and 2 s later, 2 more ($first, then $second)" test "$((second - first))" -ge 1 -a "$((second - first))" -le 3
}

case_the_clock_counts_on_while_the_table_window_is_open() {
    start_game
    new_game
    sleep 1.5
    choose File "High Scores"
    local table first second third
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window"
    first=$(seconds_of "$(time_told)")
    sleep 3
    second=$(seconds_of "$(time_told)")
    check "with the table window open the clock counts on ($first s, then $second s after 3 s)" \
        test "$((second - first))" -ge 2 -a "$((second - first))" -le 5
    close_by Return "$table"
    sleep 1.5
    third=$(seconds_of "$(time_told)")
    check "... and after it closes ($third s)" test "$third" -gt "$second"
}

case_the_time_stays_after_the_finish_until_the_next_games_first_tick() {
    start_game
    new_game
    sleep 1.2  # a time of a few seconds
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    key_delay=5 send_keys "${solving[@]}"
    enter_name "Timed Player" || abandon "the name could not be given"
    local table final
    table=$(wait_window "High Scores") || abandon "no table window after the name"
    close_by Return "$table"
    final=$(time_told)
    check "the finished game's time is on show ('$final')" test "$(seconds_of "$final")" -ge 1
    check_equal "... the time recorded" "$final" "$(dd if="$(table_file)" bs=1 skip=20 count=25 status=none | sed 's/ *$//')"
    capture "$case_dir/finished-time.png" "$time_row"
    capture "$case_dir/finished-status.png" "$status_line"
    sleep 2
    check_equal "... and 2 s later still" "$final" "$(time_told)"
    # New Game: the shuffle ends and the status line asks for the arrows, while the time row
    # still shows the finished game's time; the first tick, a second later, shows 1 sec.
    choose File "New Game"
    local shots=0 kept=no _
    for _ in $(seq 40); do
        capture "$case_dir/time.png" "$time_row"
        capture "$case_dir/status.png" "$status_line"
        shots=$((shots + 1))
        if ! same_pixels "$case_dir/status.png" "$case_dir/finished-status.png"; then
            same_pixels "$case_dir/time.png" "$case_dir/finished-time.png" && kept=yes
            break
        fi
    done
    check_equal "when New Game's shuffle has ended, the time row still shows the finished time" yes "$kept"
    check_equal "... the status line asks for the arrows" "$playing_status" "$(status_told)"
    check_equal "the next game's first tick shows 1 sec" "1 sec" "$(first_tick_told)"
}

# The text of the time row's first change after the finished time, as a screen reader reads it:
# the row's pixels are watched until they change, then the text is read; a read so late that the
# row changed again meanwhile is not that of the first tick, and New Game starts the look afresh.
first_tick_told() {
    local try _ text=""
    for try in 1 2 3; do
        ((try == 1)) || { choose File "New Game"; capture "$case_dir/finished-time.png" "$time_row"; }
        for _ in $(seq 300); do
            capture "$case_dir/tick.png" "$time_row"
            pictures_differ "$case_dir/tick.png" "$case_dir/finished-time.png" && break
        done
        text=$(time_told)
        capture "$case_dir/after-read.png" "$time_row"
        same_pixels "$case_dir/tick.png" "$case_dir/after-read.png" && break
        echo "    the time row changed again while it was read ('$text'): New Game, and again" >&2
    done
    echo "$text"
}
