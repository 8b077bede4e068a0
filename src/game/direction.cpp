/*
 * Maps a direction to its word through static strings, so the returned reference stays valid after
 * the call and no string is built per key press.
 */
#include "game/direction.h"

namespace tavlora::game {

const std::string& wordOf(Direction direction) {
    static const std::string kLeft = "left";
    static const std::string kUp = "up";
    static const std::string kRight = "right";
    static const std::string kDown = "down";
    static const std::string kNone;
    switch (direction) {
        case Direction::Left:
            return kLeft;
        case Direction::Up:
            return kUp;
        case Direction::Right:
            return kRight;
        case Direction::Down:
            return kDown;
        // None leaves the switch and gets the empty kNone.
        case Direction::None:
            break;
    }
    return kNone;
}

}  // namespace tavlora::game
