#pragma once

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace tavlora::windows {

// What screen readers are told about the game's own windows: a name and a description set on
// each window's client object through the accessibility property service, and a name change
// announced when it changes. Where the service is not there (an old or partial oleacc), the
// windows keep the names Windows gives them: their titles.
class AccessibleNames {
public:
    AccessibleNames();
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    // False when the property service could not be had.
    [[nodiscard]] bool available() const { return services_ != nullptr; }

    void setName(HWND window, std::string_view utf8);
    void setDescription(HWND window, std::string_view utf8);
    // Drops what was set on a window about to be destroyed.
    void forget(HWND window);

private:
    IAccPropServices* services_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace tavlora::windows
