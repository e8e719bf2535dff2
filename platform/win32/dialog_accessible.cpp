#include "platform/win32/dialog_accessible.h"

#include <objbase.h>
#include <oleacc.h>

namespace platform::win32 {

namespace {

// What the dialog needs of Windows' accessibility library. Screen readers are few: the library
// and COM, which carries the object to the reader, are loaded the first time one asks, so that
// the program starts without them.
struct Accessibility {
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject{nullptr};
    decltype(&LresultFromObject) lresultFromObject{nullptr};
};

template <typename Function> Function procedure(HMODULE library, const char* name) {
    // Through the type that matches every function, as GetProcAddress knows no types.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(library ? GetProcAddress(library, name) : nullptr));
}

const Accessibility& accessibility() {
    static const Accessibility loaded = [] {
        Accessibility found;
        const auto initialise = procedure<decltype(&CoInitializeEx)>(
            LoadLibraryExW(L"ole32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "CoInitializeEx");
        HMODULE oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!initialise || !oleacc) {
            return found;
        }
        // This thread joins COM for the rest of the program's run.
        initialise(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        found.createStdAccessibleObject =
            procedure<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
        found.lresultFromObject =
            procedure<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
        return found;
    }();
    return loaded;
}

// Windows' accessible object for a window's client area, passed through but for its role.
class DialogAccessible final : public IAccessible {
public:
    // Takes over the reference to proxy.
    explicit DialogAccessible(IAccessible* proxy) : m_proxy(proxy) {}
    DialogAccessible(const DialogAccessible&) = delete;
    DialogAccessible& operator=(const DialogAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        // The list of children and the window handle, as the proxy gives them.
        return m_proxy->QueryInterface(id, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override {
        return static_cast<ULONG>(InterlockedIncrement(&m_references));
    }
    ULONG STDMETHODCALLTYPE Release() override {
        const auto left = static_cast<ULONG>(InterlockedDecrement(&m_references));
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            role->vt = VT_I4;
            role->lVal = ROLE_SYSTEM_DIALOG;
            return S_OK;
        }
        return m_proxy->get_accRole(child, role);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return m_proxy->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_proxy->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return m_proxy->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        return m_proxy->Invoke(member, id, locale, flags, parameters, result, exception,
                               argumentError);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return m_proxy->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
        return m_proxy->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_proxy->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return m_proxy->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return m_proxy->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return m_proxy->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return m_proxy->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return m_proxy->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
        return m_proxy->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_proxy->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return m_proxy->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return m_proxy->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return m_proxy->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
        return m_proxy->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                          VARIANT child) override {
        return m_proxy->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
        return m_proxy->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
        return m_proxy->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_proxy->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_proxy->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_proxy->put_accValue(child, value);
    }

private:
    ~DialogAccessible() { m_proxy->Release(); }

    IAccessible* m_proxy;
    LONG m_references{1};
};

} // namespace

LRESULT dialogAccessibleObject(HWND window, WPARAM wParam) {
    const Accessibility& library = accessibility();
    IAccessible* proxy = nullptr;
    if (!library.createStdAccessibleObject || !library.lresultFromObject ||
        FAILED(library.createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&proxy)))) {
        return 0;
    }
    auto* dialog = new DialogAccessible(proxy);
    const LRESULT result = library.lresultFromObject(__uuidof(IAccessible), wParam, dialog);
    dialog->Release();
    // A failure comes as a negative error code.
    return result > 0 ? result : 0;
}

} // namespace platform::win32
