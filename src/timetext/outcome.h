#pragma once

#include <string>
#include <utility>

namespace tavlora {

// What one step of the game's core came to: its value, or a failure of the step's own kind with
// a message that says what failed and why, in UTF-8 text ready to show (a message quoting bytes
// from the table file has them converted already). Failure's value-made state is "no failure".
template <typename T, typename Failure>
class Outcome {
public:
    static Outcome of(T value) { return Outcome(std::move(value), Failure{}, {}); }
    static Outcome failed(Failure failure, std::string message) {
        return Outcome(T{}, failure, std::move(message));
    }

    [[nodiscard]] bool ok() const { return failure_ == Failure{}; }
    // The value; a failed step's is the type's empty value.
    [[nodiscard]] const T& value() const { return value_; }
    [[nodiscard]] Failure failure() const { return failure_; }
    // Empty when the step went through.
    [[nodiscard]] const std::string& message() const { return message_; }

private:
    Outcome(T value, Failure failure, std::string message)
        : value_(std::move(value)), failure_(failure), message_(std::move(message)) {}

    T value_;
    Failure failure_;
    std::string message_;
};

}  // namespace tavlora
