#pragma once

namespace tavlora::board {

// Where the board sends its request for the swish sound. The window plays it; tests count it.
class SwishSound {
public:
    virtual ~SwishSound() = default;
    // Must return at once: the sound plays in the background and never fails the move.
    virtual void requestSwish() = 0;
};

}  // namespace tavlora::board
