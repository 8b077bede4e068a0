# shellcheck shell=bash disable=SC2154
# What the player hears, recorded from the null sink of the run's own sound server: one swish
# for every move and for every key other than an arrow during a game, one for the shuffle, none
# for a blocked arrow or before a game, also after a long idle; a new swish stops the one before.

# listening: the sink's monitor recorded to heard.raw, 8 kHz mono, plenty to tell sound from
# silence; heard: the recording stopped, and the number of bursts of sound in it: runs of 10 ms
# louder than the floor, apart by 50 ms of silence at least.
listening() {
    parec -d swish_null.monitor --raw --format=s16le --rate=8000 --channels=1 >"$case_dir/heard.raw" &
    recorder=$!
    local _
    for _ in $(seq 100); do  # running once the sink's silence comes in
        [[ $(stat -c %s "$case_dir/heard.raw") -gt 1600 ]] && return 0
        sleep 0.05
    done
    echo "listening: nothing comes from the null sink" >&2
    return 1
}
heard() {
    sleep 0.5
    kill "$recorder" 2>/dev/null
    wait "$recorder" 2>/dev/null
    python3 - "$case_dir/heard.raw" <<'PYTHON'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
window = 80  # 10 ms at 8 kHz
loud = [max(abs(s) for s in samples[i:i + window]) > 300
        for i in range(0, len(samples) - window, window)]
bursts, quiet = 0, 99
for on in loud:
    if on:
        if quiet >= 5:
            bursts += 1
        quiet = 0
    else:
        quiet += 1
print(bursts)
# What was heard, a mark each 10 ms, for the eye when the count is off.
print(len(samples) / 8000, "s:", "".join("#" if on else "." for on in loud), file=sys.stderr)
PYTHON
}
# Keys pressed 0.4 s apart, so that each swish is heard on its own.
press_apart() {
    local key
    for key in "$@"; do
        send_keys "$key"
        sleep 0.4
    done
    settle
}

case_the_program_links_no_sound_library() {
    not_on windows "its imports are the package test's (Windows' own DLLs only)" && return
    check "the program links no sound library" \
        test -z "$(ldd "$program" | grep -E 'libpulse|Multimedia|libasound')"
}

case_one_swish_for_each_move_and_each_other_key() {
    start_game
    listening || abandon "no recording"
    press_apart Left Up Right Down a
    check_equal "before a game, keys are silent" 0 "$(heard 2>"$case_dir/heard-before")"
    listening || abandon "no recording"
    choose File "New Game"  # F10 and Down first, silent before a game
    settle
    check_equal "New Game's shuffle: one swish" 1 "$(heard 2>"$case_dir/heard-shuffle")"
    solving_keys_of 1
    listening || abandon "no recording"
    press_apart "${solving[@]:0:5}"
    check_equal "five moves: five swishes" 5 "$(heard 2>"$case_dir/heard-moves")"
    listening || abandon "no recording"
    press_apart a space
    check_equal "two keys other than the arrows: two swishes" 2 "$(heard 2>"$case_dir/heard-others")"
    # The empty cell taken to the right edge, quietly: then Left is blocked.
    local board key
    board=$(board_after "$(shuffled_board 1)" "${solving[@]:0:5}")
    replay_start "$board"
    while replay_key Left; do press Left; done
    board=$(board_words "${replay[@]}")
    listening || abandon "no recording"
    press_apart Left
    check_equal "a blocked arrow: silent" 0 "$(heard 2>"$case_dir/heard-blocked")"
    sleep "${TAVLORA_SWISH_IDLE:-12}"  # a long idle: a sound output may drop its device
    listening || abandon "no recording"
    press_apart Right Right Right
    check_equal "after ${TAVLORA_SWISH_IDLE:-12} s idle, three moves: three swishes" 3 "$(heard 2>"$case_dir/heard-after-idle")"
    check_equal "... which moved the tiles" "$(board_after "$board" Right Right Right)" "$(board_seen)"
    check "... and the game stayed up" game_running
}

case_a_swish_stops_the_one_before() {
    start_game
    new_game
    local poller most
    # During a storm of moves the server never plays two swishes at once: its streams of the
    # swish's 22050 Hz, counted again and again.
    (for _ in $(seq 60); do pactl list short sink-inputs | grep -c 22050Hz; done >"$case_dir/sounding") &
    poller=$!
    send_keys Left Right Left Right Left Right Left Right Left Right Left Right
    wait "$poller"
    most=$(sort -n "$case_dir/sounding" | tail -1)
    check "at most one swish sounding during a storm of moves (seen $most)" test "$most" -le 1
    check "... and one was heard (seen $most)" test "$most" -ge 1
}
