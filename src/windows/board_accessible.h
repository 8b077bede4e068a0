#pragma once

#include <windows.h>
// after windows.h
#include <oleacc.h>

#include <array>
#include <string>

#include "board/tile.h"

namespace tavlora::windows {

// What the board draws where, and what screen readers are told of it: the board keeps it as
// it changes, its accessible object reads it. Its things are the accessible object's children:
// child ids 1 to 15 are the tiles, kEmptyCellChild the empty cell.
struct BoardThings {
    static constexpr long kEmptyCellChild = board::kTileCount + 1;
    static constexpr long kChildCount = kEmptyCellChild;

    // Which thing stands at a point in the board's client pixels: a tile drawn there, else the
    // empty cell, else CHILDID_SELF, the board's ground.
    [[nodiscard]] long childAt(POINT point) const;

    std::wstring name;
    std::wstring description;
    std::array<std::wstring, kChildCount + 1> names{};  // element 0 unused
    std::array<std::wstring, kChildCount + 1> descriptions{};
    std::array<RECT, kChildCount + 1> places{};  // in the board's client pixels
};

// The board's accessible object, the one a screen reader gets for the board's client area: the
// board and, as simple children, its tiles and its empty cell, each with its name, description
// and place on the screen, as the things kept say now. It is what the board answers to
// WM_GETOBJECT; once the board is gone (disconnect), every call fails.
class BoardAccessible final : public IAccessible {
public:
    BoardAccessible(HWND board, const BoardThings& things);
    BoardAccessible(const BoardAccessible&) = delete;
    BoardAccessible& operator=(const BoardAccessible&) = delete;

    void disconnect();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDispatch: screen readers call IAccessible itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long how, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~BoardAccessible() = default;
    // The child id a VARIANT names: CHILDID_SELF, 1 to kChildCount, or -1 for none of them.
    [[nodiscard]] long childOf(const VARIANT& child) const;
    // Whether a question about child can be answered: S_OK with its id, else why not (the board
    // is gone, or no such child).
    HRESULT reach(const VARIANT& child, long& id) const;
    // The name or the description of the board or of a child, as a BSTR; S_FALSE and none for
    // an empty text.
    HRESULT text(VARIANT child, bool description, BSTR* out) const;

    LONG references_ = 1;
    HWND board_;
    const BoardThings* things_;  // null once disconnected
};

}  // namespace tavlora::windows
