/*
 * Works in two phases, parted by the first call of screenReaderAsks. Before it, names and
 * descriptions gather in kept_ and callbacks in tellers_; that call starts the service, passes on
 * everything gathered and empties both. From then on each text goes straight through setProperty,
 * which does nothing if the service could not be had.
 */
#include "windows/accessible_names.h"

#include <initguid.h>
// after initguid.h: the property ids below are defined here
#include <oleacc.h>

#include <array>

#include "windows/wide_text.h"

namespace tavlora::windows {

namespace {

// The annotation properties of a window's accessible object: its name and its description.
DEFINE_GUID(kAccessibleName, 0x608d3df8, 0x8128, 0x4aa7, 0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72,
            0x91);
DEFINE_GUID(kAccessibleDescription, 0x4d48dfe4, 0xbd3f, 0x491f, 0xa6, 0x48, 0x49, 0x2d, 0x6f, 0x20,
            0xc5, 0x88);

}  // namespace

AccessibleNames::~AccessibleNames() {
    // The service goes before COM does: CoUninitialize may unload the library its Release runs in.
    if (services_ != nullptr) {
        services_->Release();
    }
    if (comStarted_) {
        ::CoUninitialize();
    }
}

void AccessibleNames::screenReaderAsks() {
    if (asked_) {
        return;
    }
    // Set ahead of the work, so that a call arriving meanwhile returns at once and the tellers'
    // setName calls go to the service, not into kept_.
    asked_ = true;
    const HRESULT started = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE, COM already started on this thread, counts as success and is owed a CoUninitialize
    // too. A failure owes none, and the service is still tried, since COM may be running in
    // another mode.
    comStarted_ = SUCCEEDED(started);
    void* services = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IAccPropServices, &services))) {
        services = nullptr;
    }
    services_ = static_cast<IAccPropServices*>(services);
    for (const auto& [window, kept] : kept_) {
        // An empty text is passed over, so a window given only a description keeps its own name.
        if (!kept.name.empty()) {
            setProperty(window, true, kept.name);
        }
        if (!kept.description.empty()) {
            setProperty(window, false, kept.description);
        }
    }
    kept_.clear();
    for (const std::function<void()>& tell : tellers_) {
        tell();
    }
    tellers_.clear();
}

void AccessibleNames::whenAsked(std::function<void()> tell) {
    if (asked_) {
        tell();
    } else {
        tellers_.push_back(std::move(tell));
    }
}

void AccessibleNames::setName(HWND window, std::string_view utf8) {
    if (window == nullptr) {
        return;
    }
    if (!asked_) {
        kept_[window].name = utf8;
        return;
    }
    setProperty(window, true, utf8);
}

void AccessibleNames::setDescription(HWND window, std::string_view utf8) {
    if (window == nullptr) {
        return;
    }
    if (!asked_) {
        kept_[window].description = utf8;
        return;
    }
    setProperty(window, false, utf8);
}

void AccessibleNames::setProperty(HWND window, bool name, std::string_view utf8) {
    if (services_ == nullptr) {
        return;
    }
    const std::wstring text = wide(utf8);
    // A change is announced only once it is set, so a listener that asks on hearing the event gets
    // the new text.
    if (SUCCEEDED(services_->SetHwndPropStr(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                            name ? kAccessibleName : kAccessibleDescription,
                                            text.c_str()))) {
        ::NotifyWinEvent(name ? EVENT_OBJECT_NAMECHANGE : EVENT_OBJECT_DESCRIPTIONCHANGE, window,
                         OBJID_CLIENT, CHILDID_SELF);
    }
}

void AccessibleNames::forget(HWND window) {
    // Call it while the window still exists. Windows reuses handles, so an entry left behind could
    // name a later window.
    kept_.erase(window);
    if (services_ == nullptr || window == nullptr) {
        return;
    }
    std::array<MSAAPROPID, 2> properties{kAccessibleName, kAccessibleDescription};
    services_->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                              properties.data(), static_cast<int>(properties.size()));
}

}  // namespace tavlora::windows
