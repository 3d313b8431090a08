/*
 * Serves MSAA clients by wrapping the system's standard object for the window. A WM_GETOBJECT
 * request for the client area creates the standard object, wraps it and returns the wrapper as an
 * LRESULT. The wrapper answers name, role and value itself and forwards the rest. It keeps the
 * window handle instead of a column pointer, so the calls that need the column look it up afresh
 * and can report that it has gone.
 */
#include "win32/column_accessible.h"

#include <oleacc.h>

#include <atomic>

#include "win32/column_control.h"

namespace kobrana::win32 {
namespace {

// The column has no child elements of its own, so the answers given here accept only the object
// itself as the child.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The length is passed explicitly, so a null character inside the text does not cut it short. The
// caller frees the string.
HRESULT AnswerText(const std::wstring& text, BSTR* answer) {
    if (answer == nullptr) return E_POINTER;
    *answer = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *answer != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's object for the window, with the column's name, role and value in place of what
// the system would guess for an unknown window class. The window is looked up at each call, as
// a tool may hold the object after the column has gone.
class ColumnAccessible final : public IAccessible {
  public:
    // Takes over the caller's reference to `standard` without adding one; the destructor releases
    // it.
    ColumnAccessible(HWND window, IAccessible* standard) : window_(window), standard_(standard) {}
    ColumnAccessible(const ColumnAccessible&) = delete;
    ColumnAccessible& operator=(const ColumnAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // The pointer handed out counts as a reference, which the client gives back through
            // Release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is read once, into a local. After the decrement another thread may drop the
        // last reference, so the member must not be touched again unless this call reached zero.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // Type information and dispatch ids both come from the standard object, so an id obtained from
    // GetIDsOfNames is understood by the Invoke that receives it.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                                 argumentError);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // The column is checked before the child, so a client holding an object whose column has
        // gone learns that, whatever child it asks about.
        const ColumnControl* column = ColumnControl::Of(window_);
        if (column == nullptr) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        return AnswerText(column->heading(), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        const ColumnControl* column = ColumnControl::Of(window_);
        if (column == nullptr) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        // The value is the whole text, copied anew at each call, so its cost grows with the
        // column.
        return AnswerText(column->wholeText(), value);
    }
    // The role is the same for every column, so no lookup is made and the answer holds even after
    // the column has gone.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child)) return E_INVALIDARG;
        if (role == nullptr) return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        if (ColumnControl::Of(window_) == nullptr) return CO_E_OBJNOTCONNECTED;
        if (!IsSelf(child)) return E_INVALIDARG;
        // Goes through the window's own message, so the text changes by the same path as any other
        // WM_SETTEXT. SendMessageW returns once the window has handled it, even when the call
        // comes from another thread. A null BSTR stands for an empty string by COM convention,
        // hence the replacement.
        SendMessageW(window_, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(value != nullptr ? value : L""));
        return S_OK;
    }

    // From here on the window's standard object answers: state, focus, location and hit testing
    // follow from the window itself.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return standard_->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return standard_->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }

  private:
    // Private, so the object cannot live on the stack or be deleted directly; it ends only when
    // Release reaches zero.
    ~ColumnAccessible() { standard_->Release(); }

    HWND window_;
    IAccessible* standard_;
    // Starts at one, the reference of whoever called new.
    std::atomic<ULONG> references_{1};
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam) {
    // Only the low 32 bits carry the object id. On 64-bit Windows the value may arrive with or
    // without sign extension, so both sides are cut to LONG before they are compared.
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT)) {
        return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
    }
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard)))) {
        // Zero tells the asking client that there is no object here.
        return 0;
    }
    auto* accessible = new ColumnAccessible(window, standard);
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    // Gives up the creator's reference. LresultFromObject takes what it needs for the client, and
    // if it failed, this release destroys the wrapper and the standard object with it.
    accessible->Release();
    return answer;
}

}  // namespace kobrana::win32
