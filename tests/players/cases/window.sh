# shellcheck shell=bash disable=SC2154
# The windows as the player sees them: the game window's and the table window's sizes and the
# layout's pixels, their titles on the X server, the same at 144 and 192 dpi, and the ways out.

light_blue=128,128,255 white=255,255,255 black=0,0,0
# pixel_is WHAT X Y COLOUR: a pixel of the picture $shot, in client coordinates.
pixel_is() {
    check_equal "$1 at $2,$3" "$4" "$(pixel "$shot" "$2" "$3")"
}
# The client area's size under the menu bar is the layout's, 163 x 213 pixels at 96 dpi, scaled;
# a half pixel of the scaled size may go either way (Windows rounds it up, Qt down). The menu
# bar's height is in its range.
client_size_is() {  # DPI
    local width=$(((163 * $1 + 48) / 96)) height=$(((213 * $1 + 48) / 96)) low_height=$((213 * $1 / 96))
    local seen
    seen="$(width_of "$window")x$(($(height_of "$window") - bar))"
    check "the game window's client area is ${width}x$height ($seen)" \
        test "$seen" == "${width}x$height" -o "$seen" == "${width}x$low_height"
    check "... under a menu bar of $bar px" test "$bar" -ge "$(px 15)" -a "$bar" -le "$(px 30)"
    check "... and all of it on the screen of $(xdotool getdisplaygeometry | tr ' ' x)" on_the_screen "$window"
}

case_the_game_window_as_laid_out() {
    start_game
    client_size_is 96
    shot=$case_dir/game.png
    capture "$shot"
    pixel_is "the ground under the status line" 162 212 $light_blue
    pixel_is "the top grid line" 50 1 $black
    pixel_is "the left grid line" 0 100 $black
    pixel_is "the grid's top left corner" 0 1 $black
    pixel_is "the ground inside the grid's corner" 1 2 $light_blue
    pixel_is "tile 1's top left" 2 3 $white
    pixel_is "tile 6's top left" 43 43 $white
    pixel_is "the ground before tile 6" 42 42 $light_blue
    pixel_is "the empty cell" 140 140 $light_blue
    pixel_is "the bottom right line" 162 161 $black
    keep_screenshot game "$window"
    new_game
    capture "$case_dir/shuffled.png"
    check "New Game changes the board on show" pictures_differ "$shot" "$case_dir/shuffled.png"
}

case_the_table_window_as_laid_out() {
    start_game
    choose File "High Scores"
    local table
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window"
    check_equal "the table window's client area" 270x114 "$(width_of "$table")x$(height_of "$table")"
    close_by Return "$table"
}

case_the_titles_on_the_x_server_are_bare() {
    start_game
    check_equal "the game window's titles" '_NET_WM_NAME = "Tavlora"
WM_NAME = "Tavlora"' "$(titles_on_server "$window")"
    choose File "High Scores"
    local table
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window"
    check_equal "the table window's titles" '_NET_WM_NAME = "High Scores"
WM_NAME = "High Scores"' "$(titles_on_server "$table")"
    close_by Return "$table"
}

# Both windows at DPI, as the desktop's scaling setting gives it: every length scaled, the grid
# lines as many device pixels wide as the scale rounds to.
the_windows_at() {  # DPI
    local dpi=$1 table
    start_game --dpi "$dpi"
    client_size_is "$dpi"
    shot=$case_dir/game.png
    capture "$shot"
    local down along
    down=$(px 100) along=$(px 50)
    pixel_is "the left grid line's first column" 0 "$down" $black
    pixel_is "the left grid line's second column" 1 "$down" $black
    pixel_is "the ground right of the left grid line" 2 "$down" $light_blue
    pixel_is "the top grid line's first row" "$along" 2 $black
    pixel_is "the top grid line's second row" "$along" 3 $black
    choose File "High Scores"
    table=$(wait_window "High Scores") || abandon "File > High Scores showed no table window at $dpi dpi"
    check_equal "the table window's client area at $dpi dpi" \
        "$(((270 * dpi + 48) / 96))x$(((114 * dpi + 48) / 96))" "$(width_of "$table")x$(height_of "$table")"
    close_by Return "$table"
    check "Return closes it" test -z "$(window_titled "High Scores")"
}

case_the_windows_at_144_dpi() {
    the_windows_at 144
}

case_the_windows_at_192_dpi() {
    the_windows_at 192
}

case_alt_f4_ends_the_game() {
    not_on linux "Alt+F4 is the window manager's key there, and there is none here" && return
    start_game
    new_game
    send_keys alt+F4
    check_equal "Alt+F4, the system menu's Close, ends the game with status 0" 0 "$(game_ended)"
}
