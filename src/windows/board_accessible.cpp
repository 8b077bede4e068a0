/*
 * Answers screen readers' questions about the board through IAccessible. The board itself is child
 * 0, CHILDID_SELF, and the tiles and the empty cell are numbered children without objects of their
 * own. The texts and places are read at each question from a BoardThings that belongs to someone
 * else, so the answers follow the board as it changes. Questions about a given child go through
 * reach, which checks the connection and the number before anything is indexed. After disconnect
 * the object may live on in a reader's hands, but no longer reads the board.
 */
#include "windows/board_accessible.h"

namespace tavlora::windows {

namespace {

// Every thing on the board is told as Windows tells a window's client area: in place of the
// windows each tile once was, screen readers meet the same roles and states.
constexpr long kRole = ROLE_SYSTEM_CLIENT;

void setLong(VARIANT* variant, long value) {
    variant->vt = VT_I4;
    variant->lVal = value;
}

void setEmpty(VARIANT* variant) {
    variant->vt = VT_EMPTY;
}

}  // namespace

// Tiles are tried before the empty cell, so a tile drawn over its place wins; a point on neither
// belongs to the board. PtInRect leaves out the right and bottom edges: of two places spanning 0
// to 10 and 10 to 20, x = 10 falls in the second.
long BoardThings::childAt(POINT point) const {
    for (long tile = 1; tile <= board::kTileCount; ++tile) {
        if (::PtInRect(&places[static_cast<std::size_t>(tile)], point)) {
            return tile;
        }
    }
    if (::PtInRect(&places[kEmptyCellChild], point)) {
        return kEmptyCellChild;
    }
    return CHILDID_SELF;
}

// Keeps a pointer, not a copy: things must outlive this object or be let go with disconnect first.
BoardAccessible::BoardAccessible(HWND board, const BoardThings& things)
    : board_(board), things_(&things) {}

// A reader may hold its reference long after the board is gone, so the owner cuts the link here
// instead of deleting the object.
void BoardAccessible::disconnect() {
    things_ = nullptr;
}

HRESULT BoardAccessible::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all three,
    // and IUnknown is the same each time, as COM's identity rule asks. The reference added is the
    // caller's to release.
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG BoardAccessible::AddRef() {
    return static_cast<ULONG>(::InterlockedIncrement(&references_));
}

ULONG BoardAccessible::Release() {
    // The count is kept in a local because the member is gone after the delete.
    const LONG left = ::InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT BoardAccessible::GetTypeInfoCount(UINT* count) {
    // No type information is offered, and the three calls below answer E_NOTIMPL to match: callers
    // must use the interface directly, not by name.
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT BoardAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT BoardAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT BoardAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                UINT*) {
    return E_NOTIMPL;
}

// Gives the child's number, or -1 for a variant that is not a VT_I4 or lies out of range. -1 is
// free for this because CHILDID_SELF is 0. The upper bound is what keeps later indexing within the
// arrays.
long BoardAccessible::childOf(const VARIANT& child) const {
    if (child.vt != VT_I4 || child.lVal < CHILDID_SELF || child.lVal > BoardThings::kChildCount) {
        return -1;
    }
    return child.lVal;
}

// The connection is checked first, so a cut-off object says so whatever the child. id is to be
// used only on S_OK: after E_INVALIDARG it holds -1.
HRESULT BoardAccessible::reach(const VARIANT& child, long& id) const {
    if (things_ == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    id = childOf(child);
    return id < 0 ? E_INVALIDARG : S_OK;
}

HRESULT BoardAccessible::get_accParent(IDispatch** parent) {
    if (parent == nullptr) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (things_ == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // The board's window, as Windows tells it, leads on up to the game window.
    return ::CreateStdAccessibleObject(board_, OBJID_WINDOW, IID_IDispatch,
                                       reinterpret_cast<void**>(parent));
}

HRESULT BoardAccessible::get_accChildCount(long* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = BoardThings::kChildCount;
    return things_ == nullptr ? CO_E_OBJNOTCONNECTED : S_OK;
}

// S_FALSE with a null object tells the caller to go on asking this object with the child's number.
// Zero is refused along with bad numbers, as the board is not its own child.
HRESULT BoardAccessible::get_accChild(VARIANT child, IDispatch** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (things_ == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    // Tiles and the empty cell are simple children: no objects of their own.
    return childOf(child) > CHILDID_SELF ? S_FALSE : E_INVALIDARG;
}

// Serves both names and descriptions. Child 0 takes the board's own text, any other the entry at
// its number. The string is a new BSTR that the caller frees; an empty text gives S_FALSE and
// null.
HRESULT BoardAccessible::text(VARIANT child, bool description, BSTR* out) const {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = nullptr;
    long id = 0;
    if (const HRESULT reached = reach(child, id); FAILED(reached)) {
        return reached;
    }
    const auto& children = description ? things_->descriptions : things_->names;
    const std::wstring& told = id != CHILDID_SELF ? children[static_cast<std::size_t>(id)]
                               : description      ? things_->description
                                                  : things_->name;
    if (told.empty()) {
        return S_FALSE;
    }
    *out = ::SysAllocString(told.c_str());
    return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

HRESULT BoardAccessible::get_accName(VARIANT child, BSTR* name) {
    return text(child, false, name);
}

HRESULT BoardAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return text(child, true, description);
}

// Nothing on the board has a value. The pointer is still cleared, so that a caller who frees it
// regardless does no harm.
HRESULT BoardAccessible::get_accValue(VARIANT, BSTR* value) {
    if (value != nullptr) {
        *value = nullptr;
    }
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT BoardAccessible::get_accRole(VARIANT child, VARIANT* role) {
    if (role == nullptr) {
        return E_POINTER;
    }
    setEmpty(role);
    long id = 0;
    // The role is the same for all, yet the child is checked, so that a number out of range is not
    // told as a real thing.
    if (const HRESULT reached = reach(child, id); FAILED(reached)) {
        return reached;
    }
    setLong(role, kRole);
    return S_OK;
}

HRESULT BoardAccessible::get_accState(VARIANT child, VARIANT* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    setEmpty(state);
    long id = 0;
    if (const HRESULT reached = reach(child, id); FAILED(reached)) {
        return reached;
    }
    // Focusable as a window's client area is, though every key stays the game window's; hidden
    // with the board.
    long states = STATE_SYSTEM_FOCUSABLE;
    // Reads the board's own style bit. IsWindowVisible would also count hidden parents, and so
    // call the board invisible whenever the game window is.
    if ((::GetWindowLongW(board_, GWL_STYLE) & WS_VISIBLE) == 0) {
        states |= STATE_SYSTEM_INVISIBLE;
    }
    setLong(state, states);
    return S_OK;
}

// Here and in the other calls with nothing to tell, S_FALSE goes with a cleared result, and a null
// pointer is let pass.
HRESULT BoardAccessible::get_accHelp(VARIANT, BSTR* help) {
    if (help != nullptr) {
        *help = nullptr;
    }
    return S_FALSE;
}

HRESULT BoardAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file != nullptr) {
        *file = nullptr;
    }
    if (topic != nullptr) {
        *topic = 0;
    }
    return S_FALSE;
}

HRESULT BoardAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (shortcut != nullptr) {
        *shortcut = nullptr;
    }
    return S_FALSE;
}

HRESULT BoardAccessible::get_accFocus(VARIANT* focused) {
    if (focused == nullptr) {
        return E_POINTER;
    }
    setEmpty(focused);  // the keyboard focus is the game window's
    return S_FALSE;
}

HRESULT BoardAccessible::get_accSelection(VARIANT* selected) {
    if (selected == nullptr) {
        return E_POINTER;
    }
    setEmpty(selected);
    return S_FALSE;
}

HRESULT BoardAccessible::get_accDefaultAction(VARIANT, BSTR* action) {
    if (action != nullptr) {
        *action = nullptr;
    }
    return S_FALSE;
}

HRESULT BoardAccessible::accSelect(long, VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT BoardAccessible::accLocation(long* left, long* top, long* width, long* height,
                                     VARIANT child) {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) {
        return E_POINTER;
    }
    long id = 0;
    if (const HRESULT reached = reach(child, id); FAILED(reached)) {
        return reached;
    }
    // Both sources are in the board's client coordinates, so one mapping serves them. A place from
    // 10 to 60 across, on a board whose client area starts at 500 on the screen, gives left 510
    // and width 50.
    RECT place;
    if (id == CHILDID_SELF) {
        ::GetClientRect(board_, &place);
    } else {
        place = things_->places[static_cast<std::size_t>(id)];
    }
    // Where it is drawn now, on the screen.
    ::MapWindowPoints(board_, nullptr, reinterpret_cast<POINT*>(&place), 2);
    *left = place.left;
    *top = place.top;
    *width = place.right - place.left;
    *height = place.bottom - place.top;
    return S_OK;
}

// Moves by child number, not by where things stand: the next after tile 3 is tile 4, wherever it
// lies. From the board only the first and last child can be reached.
HRESULT BoardAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (end == nullptr) {
        return E_POINTER;
    }
    setEmpty(end);
    long from = 0;
    if (const HRESULT reached = reach(start, from); FAILED(reached)) {
        return reached;
    }
    // 0 stands for no move, so directions not handled here, up or left for instance, end in
    // S_FALSE. So do previous from child 1, which gives 0, and next from the last, which gives one
    // too many.
    long to = 0;
    if (from == CHILDID_SELF) {
        to = direction == NAVDIR_FIRSTCHILD  ? 1
             : direction == NAVDIR_LASTCHILD ? BoardThings::kChildCount
                                             : 0;
    } else if (direction == NAVDIR_NEXT) {
        to = from + 1;
    } else if (direction == NAVDIR_PREVIOUS) {
        to = from - 1;
    }
    if (to < 1 || to > BoardThings::kChildCount) {
        return S_FALSE;
    }
    setLong(end, to);
    return S_OK;
}

HRESULT BoardAccessible::accHitTest(long left, long top, VARIANT* child) {
    if (child == nullptr) {
        return E_POINTER;
    }
    setEmpty(child);
    // No child comes in, so reach has nothing to check and the connection is tested directly.
    if (things_ == nullptr) {
        return CO_E_OBJNOTCONNECTED;
    }
    POINT point{left, top};
    ::ScreenToClient(board_, &point);
    RECT all;
    ::GetClientRect(board_, &all);
    // Outside the board the answer stays empty. Inside it there is always one, if only the board
    // itself, since childAt falls back to CHILDID_SELF.
    if (!::PtInRect(&all, point)) {
        return S_FALSE;
    }
    setLong(child, things_->childAt(point));
    return S_OK;
}

// Matches get_accDefaultAction, which names no action: a reader cannot move a tile through this
// object.
HRESULT BoardAccessible::accDoDefaultAction(VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

// Names come from BoardThings alone, so a reader cannot set them.
HRESULT BoardAccessible::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT BoardAccessible::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}

}  // namespace tavlora::windows
