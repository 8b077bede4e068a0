#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct IAccPropServices;

namespace tavlora::windows {

// What screen readers are told about the game's own windows: a name and a description set on
// each window's client object through the accessibility property service, and a name change
// announced when it changes. The service (and oleacc and oleaut32, which it loads) is started
// when a screen reader first asks one of the game's windows for its accessible object; until
// then each window's latest name and description are only kept, and all are set at that moment,
// before the window answers. Where the service is not there (an old or partial oleacc), the
// windows keep the names Windows gives them: their titles.
class AccessibleNames {
public:
    AccessibleNames() = default;
    ~AccessibleNames();
    AccessibleNames(const AccessibleNames&) = delete;
    AccessibleNames& operator=(const AccessibleNames&) = delete;

    void setName(HWND window, std::string_view utf8);
    void setDescription(HWND window, std::string_view utf8);
    // Drops what was set on a window about to be destroyed.
    void forget(HWND window);
    // A window of the game's was sent WM_GETOBJECT: from the first time, the names are told.
    void screenReaderAsks();
    [[nodiscard]] bool asked() const { return asked_; }
    // tell makes the names that are windows' own texts, at the first WM_GETOBJECT (at once when
    // that has come already); it must stay callable while the game's windows answer messages.
    void whenAsked(std::function<void()> tell);

    // A screen reader has asked, and the property service could be had.
    [[nodiscard]] bool available() const { return services_ != nullptr; }

private:
    struct Kept {
        std::string name;
        std::string description;
    };
    void setProperty(HWND window, bool name, std::string_view utf8);

    bool asked_ = false;
    std::map<HWND, Kept> kept_;  // until a screen reader asks
    std::vector<std::function<void()>> tellers_;
    IAccPropServices* services_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace tavlora::windows
