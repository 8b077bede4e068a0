// The game's Windows program: the game window over the game, its table where this player's
// games are recorded, its sound beside the program.

#include <windows.h>

#include <exception>
#include <optional>

#include "game/swish_sound_file.h"
#include "game/texts.h"
#include "platform/program_folder.h"
#include "scores/table_location.h"
#include "windows/game_window.h"
#include "windows/player_folder.h"
#include "windows/wide_text.h"
#include "windows/windows_error.h"

namespace {

namespace texts = tavlora::game::texts;
using tavlora::windows::wide;

// Has no owner window, so it works before the game window exists and after it is gone. The 1 it
// returns is the program's exit code for a failure.
int tell(std::string_view text) {
    ::MessageBoxW(nullptr, wide(text).c_str(), wide(texts::kGameTitle).c_str(),
                  MB_OK | MB_ICONWARNING);
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*line*/, int show) {
    const std::optional<std::filesystem::path> program = tavlora::platform::runningProgramFolder();
    if (!program) {
        return tell(texts::kNoProgramFolder);
    }
    try {
        tavlora::windows::GameWindow window(
            // Windows keeps the installed data in the program's own folder.
            tavlora::scores::tableForThisPlayer(*program, *program, tavlora::windows::playerFolder),
            tavlora::game::swishSoundIn(*program));
        window.show(show);
        MSG message;
        BOOL got;
        while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0) {
            if (got == -1) {
                tavlora::windows::throwLastError("Reading the game's messages");
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    } catch (const std::exception& problem) {
        return tell(problem.what());
    }
}
