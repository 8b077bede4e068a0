#pragma once

namespace tavlora::qt {

// What the desktop knows the game by, set once the application object exists: its name (and so
// its data folder and window class), its desktop entry and its icon. No display name: Qt would
// add it to every window's title, and each title must be its own alone.
void setUpApplication();

}  // namespace tavlora::qt
