// first_swish SOUND [--winmm-at-start|--prepared]: how long the Windows game's first swish
// takes to start, and a later one, in one process: the game's own Swish (src/windows/swish.h),
// whose sound library (winmm) is loaded at the first swish; with --winmm-at-start it is loaded
// before, as a program that imports it has it; with --prepared the swish is prepared 300 ms
// before, as the game does when the player opens the menus, where New Game is. Prints
// "first_swish_ms=…" and "later_swish_ms=…" (the call that hands the sound to Windows, averaged
// over 20); bench/start-figures windows runs it under Wine with a sound server of its own.

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "windows/swish.h"

namespace {

double millisecondsOf(void (*step)(tavlora::windows::Swish&), tavlora::windows::Swish& swish) {
    const auto start = std::chrono::steady_clock::now();
    step(swish);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const std::wstring option = argc == 3 ? argv[2] : L"";
    if (argc < 2 || argc > 3 ||
        (argc == 3 && option != L"--winmm-at-start" && option != L"--prepared")) {
        std::fprintf(stderr, "usage: first_swish SOUND [--winmm-at-start|--prepared]\n");
        return 2;
    }
    if (option == L"--winmm-at-start") {
        ::LoadLibraryW(L"winmm.dll");
    }
    tavlora::windows::Swish swish(argv[1]);
    if (option == L"--prepared") {
        swish.prepare();
        ::Sleep(300);
    }
    const auto play = [](tavlora::windows::Swish& s) { s.play(); };
    const double first = millisecondsOf(play, swish);
    double later = 0;
    constexpr int kLater = 20;
    for (int i = 0; i < kLater; ++i) {
        ::Sleep(60);  // apart, as moves are, so that each swish starts a burst of its own
        later += millisecondsOf(play, swish);
    }
    std::printf("first_swish_ms=%.2f\nlater_swish_ms=%.2f\n", first, later / kLater);
    return 0;
}
