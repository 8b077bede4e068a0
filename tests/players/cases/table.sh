# shellcheck shell=bash disable=SC2154
# The table: whole games played into it from the keyboard and by the mouse, what the NAME prompt
# records (a name, Cancel, an empty name, a long name), the table shown alone from the menu, and
# what File > Exit keeps.

# A record of the table: the name in 20 bytes, the time text in 25, 45 blanks.
record() { printf '%-20s%-25s%45s' "$1" "$2" ""; }
# The name and the time text of a record of the table file, 45 bytes: record N (1 to 5).
stored() { dd if="$(table_file)" bs=1 skip=$((90 * ($1 - 1))) count=45 status=none; }
# The ten boxes of the table window, as a screen reader reads them: "name|time" a row.
table_rows_told() {
    boxes_told "High Scores" | paste -d'|' - - - - - - - - - - |
        awk -F'|' '{ for (i = 1; i <= 5; i++) print $i "|" $(i + 5) }'
}
# The shipped table's rows as its boxes show them: the name without the blanks that fill its 20
# bytes, the time in its 25.
shipped_rows() {
    local i
    for i in 0 1 2 3 4; do
        dd if="$source_dir/highscores/highscores.dat" bs=1 skip=$((90 * i)) count=45 status=none |
            sed -E 's/^(.{20})(.{25})$/\1|\2/; s/ +\|/|/'
        echo
    done
}
# The finish of the run's first game: New Game, then every solving key; the time qualifies and
# the NAME prompt comes over the table window.
play_the_first_game() {
    new_game "$@"
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    key_delay=5 send_keys "${solving[@]}"
}
# record_holds NAME RECORD: the 45 bytes of a record hold NAME in 20 and a time in seconds in 25.
record_holds() {
    [[ ${#2} -eq 45 && ${2:0:20} == "$(printf '%-20s' "$1")" && ${2:20} =~ ^[0-9]+\ sec\ +$ ]]
}
# The new entry at the top of the table, with NAME (20 bytes) and a time in seconds; shown so
# in the table window.
entry_at_the_top() {
    local name=$1 table first shipped _
    table=$(wait_window "High Scores") || { check "the table window shows after the name" false; return; }
    # The game writes the entry after the prompt has gone, then shows the table anew: the file
    # is read once the window shows a first row other than the shipped one (10 s at most).
    shipped=$(shipped_rows)
    for _ in $(seq 50); do
        [[ $(table_rows_told | head -1) != "${shipped%%$'\n'*}" ]] && break
        sleep 0.2
    done
    first=$(stored 1)
    check "the first record is $name's, in 20 bytes, and a time in seconds in 25 ('$first')" \
        record_holds "$name" "$first"
    local shown_name=${first:0:20}
    shown_name=${shown_name%"${shown_name##*[! ]}"}
    check_equal "... the table window shows it first, its name without the blanks that fill it, the former first second" \
        "$shown_name|${first:20}
$(head -4 <<<"$shipped")" "$(table_rows_told)"
}

case_a_whole_game_from_the_keyboard() {
    start_game
    play_the_first_game
    check "the finish asks the name in the NAME prompt" test -n "$(wait_window NAME)"
    check "... over the table window" test -n "$(window_titled "High Scores")"
    check_equal "... while the status line still asks for the arrows" "$playing_status" "$(status_told)"
    enter_name "Test Player" || abandon "the name could not be given"
    entry_at_the_top "Test Player"
    keep_screenshot table "$(window_titled "High Scores")"
    close_by Return "$(window_titled "High Scores")"
    check "Return closes the table window" test -z "$(window_titled "High Scores")"
    check_equal "the status line invites the next game" "$finished_status" "$(status_told)"
    check "the time shown is the time recorded" \
        test "$(time_told)" == "$(stored 1 | cut -c21- | sed 's/ *$//')"
    choose File Exit
    check_equal "File > Exit ends the game with status 0" 0 "$(game_ended)"
}

case_a_whole_game_by_the_mouse() {
    start_game
    play_the_first_game --by-mouse
    enter_name "Mouse Player" || abandon "the name could not be given"
    entry_at_the_top "Mouse Player"
    # OK, clicked: 1680, 1395 twips in the table window, 795 x 285.
    local table
    table=$(window_titled "High Scores")
    xdotool mousemove --window "$table" "$(px 138)" "$(px 102)" click 1
    check "a click on OK closes the table window" gone "$table"
    rest_pointer
    choose File Exit --by-mouse
    check_equal "File > Exit, clicked, ends the game with status 0" 0 "$(game_ended)"
}

# The first game under a window manager, as a desktop hands the keyboard to the prompt as it
# maps, played up to its solving key, which the case sends with the keys it types ahead.
up_to_the_solving_key() {
    with_window_manager
    start_game
    new_game
    solving_keys_of 1 || abandon "the solving keys do not solve the first game"
    key_delay=5 send_keys "${solving[@]:0:${#solving[@]}-1}"
    settle
    focus_game
}
# "Tester" typed into the NAME prompt PROMPT and Return: the name stored is "Tester" alone.
tester_typed_into() {
    focus_game
    xdotool type --delay 20 Tester
    xdotool key Return
    gone "$1" || abandon "Return did not close the NAME prompt"
    entry_at_the_top Tester
}

# Keys a quick player pressed after the solving move, before the NAME prompt was on show, are
# not the prompt's: two arrows then, and the name typed over the offered "anonymous", still
# selected, store that name alone.
case_keys_pressed_before_the_name_prompt_showed_do_not_edit_it() {
    up_to_the_solving_key
    while_game_busy xdotool key --delay 5 "${solving[-1]}" Left Up
    local prompt
    prompt=$(wait_window NAME) || abandon "no NAME prompt came"
    tester_typed_into "$prompt"
}

# A held arrow: its repeats reach the prompt once the window manager has handed it the keyboard.
case_a_key_held_since_before_the_name_prompt_showed_does_not_edit_it() {
    up_to_the_solving_key
    while_game_busy xdotool key "${solving[-1]}" keydown Left
    local prompt
    prompt=$(wait_window NAME) || { key_up Left; abandon "no NAME prompt came"; }
    repeats_reach "$prompt" 2 || { key_up Left; abandon "the held key's repeats never reached the prompt"; }
    key_up Left
    tester_typed_into "$prompt"
}

case_cancel_at_the_name_prompt_records_a_blank_name() {
    start_game
    play_the_first_game
    cancel_name || abandon "the NAME prompt could not be cancelled"
    entry_at_the_top ""
    check_equal "... the name of 20 blanks" "$(printf '%20s' '')" "$(stored 1 | cut -c1-20)"
}

case_an_emptied_name_records_a_blank_name() {
    start_game
    play_the_first_game
    enter_name "" || abandon "the NAME prompt could not be answered"
    entry_at_the_top ""
}

case_a_name_longer_than_20_characters_keeps_its_first_20() {
    start_game
    play_the_first_game
    enter_name "Abcdefghij Klmnopqrst Uvwxyz" || abandon "the name could not be given"
    entry_at_the_top "Abcdefghij Klmnopqrs"
}

case_after_an_entry_high_scores_shows_the_table_alone() {
    start_game
    play_the_first_game
    enter_name "First Entry" || abandon "the name could not be given"
    close_by Return "$(wait_window "High Scores")"
    cp "$(table_file)" "$case_dir/after-entry.dat"
    local rows table
    choose File "High Scores"
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window"
    sleep 1.5
    check "File > High Scores after an entry asks no name" test -z "$(window_titled NAME)"
    check "... shows the table with the entry first" \
        matches "$(table_rows_told | head -1)" '^First Entry\|[0-9]+ sec +$'
    check "... and Escape closes it" close_by Escape "$table"
    check "... and the table file keeps every byte" cmp -s "$case_dir/after-entry.dat" "$(table_file)"
}

case_high_scores_before_a_game_shows_the_shipped_table() {
    start_game
    choose File "High Scores"
    local table
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window"
    check_equal "the shipped table, each name without the blanks that fill its field, each time at its full width" \
        "$(shipped_rows)" "$(table_rows_told)"
    check "no NAME prompt" test -z "$(window_titled NAME)"
    check "Escape closes it" close_by Escape "$table"
    check "the table file keeps every byte" cmp -s "$source_dir/highscores/highscores.dat" "$(table_file)"
}

case_a_time_no_better_than_the_fifth_asks_no_name() {
    fresh_copy
    local i
    for i in 1 2 3 4 5; do record "Quick $i" "1 sec"; done >"$(table_file)"
    cp "$(table_file)" "$case_dir/before.dat"
    start_game
    play_the_first_game
    sleep 2
    check "a finish slower than the fifth time asks no name" test -z "$(window_titled NAME)"
    check "... and shows no table window" test -z "$(window_titled "High Scores")"
    check_equal "... the status line invites the next game" "$finished_status" "$(status_told)"
    check "... and the table file keeps every byte" cmp -s "$case_dir/before.dat" "$(table_file)"
}

# A table the game cannot use is told in a player's words: what is wrong, where, and what the
# player can do; the details, for whoever helps, keep the path and the reason, without the
# blanks that fill a field and without a word size.
case_a_damaged_time_is_told_in_a_players_words() {
    fresh_copy
    local i box text
    for i in 1 2 3 4; do record "Quick $i" "$((i * 100)) sec"; done >"$(table_file)"
    record Broken "600000 hrs" >>"$(table_file)"
    cp "$(table_file)" "$case_dir/before.dat"
    start_game
    play_the_first_game
    box=$(wait_window Tavlora) || abandon "no message came at the finish"
    text=$(texts_told Tavlora | paste -sd ' ')
    check "the message says what is wrong and where ('$text')" \
        matches "$text" 'highscores.dat is damaged: the time in place 5, "600000 hrs", is not a time the game can read'
    check "... what the player can do" \
        matches "$text" 'To record times in it again, put that time right, or remove the file and the game makes a fresh table'
    check "... that the time was not recorded" matches "$text" 'Your time was not recorded'
    check "... and details without a field's blanks or a word size" \
        matches "$text" 'Details: the time "600000 hrs": "600000" hrs is more time than the game can count'
    check "Return closes it" close_by Return "$box"
    check "... and the table file keeps every byte" cmp -s "$case_dir/before.dat" "$(table_file)"
}

case_a_folder_at_the_tables_name_is_told_in_a_players_words() {
    fresh_copy
    rm -f "$(table_file)"
    mkdir "$(table_file)"
    start_game
    choose File "High Scores"
    local box text
    box=$(wait_window Tavlora) || abandon "File > High Scores told nothing of the folder"
    text=$(texts_told Tavlora | paste -sd ' ')
    check "the message names the file and says a folder stands there ('$text')" \
        matches "$text" "highscores.dat for reading: it is a folder where the table's file should be"
    check "... and what the player can do" \
        matches "$text" 'Move it away, and the game makes a fresh table there'
    check "Return closes it" close_by Return "$box"
}

case_exit_during_a_game_records_nothing() {
    start_game
    new_game
    solving_keys_of 1
    press "${solving[@]:0:3}"
    choose File Exit
    check_equal "File > Exit during a game ends it with status 0" 0 "$(game_ended)"
    check "... and the table file keeps every byte" \
        cmp -s "$source_dir/highscores/highscores.dat" "$(table_file)"
}
