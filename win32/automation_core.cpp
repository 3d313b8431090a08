/*
 * Calls UI Automation through functions looked up by name at run time, so that a missing library
 * or function leads to a plain default: 0, S_OK with an empty result, or nothing done. Calls that
 * need an answer load the library on first use through Library(). ReleaseProvidersOf and
 * RaiseEvent use GetModuleHandleW instead, which finds the library only if it is already loaded.
 */
#include "win32/automation_core.h"

namespace kobrana::win32::automation {
namespace {

constexpr wchar_t kLibrary[] = L"uiautomationcore.dll";

// Loaded by name from the system folder alone, so that no DLL beside the program stands in.
HMODULE Library() {
    // Loading is tried once and a failure is remembered as null. The handle is never freed, so
    // functions found through it stay valid.
    static const HMODULE library = LoadLibraryExW(kLibrary, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return library;
}

template <typename Function>
Function* Find(HMODULE library, const char* name) {
    if (library == nullptr) return nullptr;
    // The cast checks nothing: Function must match the exported signature and calling convention.
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

using ReturnFunction = LRESULT WINAPI(HWND, WPARAM, LPARAM, IRawElementProviderSimple*);
using HostFunction = HRESULT WINAPI(HWND, IRawElementProviderSimple**);
using NotSupportedFunction = HRESULT WINAPI(IUnknown**);
using RaiseFunction = HRESULT WINAPI(IRawElementProviderSimple*, EVENTID);
using ListeningFunction = BOOL WINAPI();

}  // namespace

LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider) {
    auto* answer = Find<ReturnFunction>(Library(), "UiaReturnRawElementProvider");
    return answer != nullptr ? answer(window, wParam, lParam, provider) : 0;
}

void ReleaseProvidersOf(HWND window) {
    auto* answer = Find<ReturnFunction>(GetModuleHandleW(kLibrary), "UiaReturnRawElementProvider");
    // Zero parameters with a null provider tell UI Automation to let go of the providers it holds
    // for this window.
    if (answer != nullptr) answer(window, 0, 0, nullptr);
}

HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
    if (provider == nullptr) return E_POINTER;
    *provider = nullptr;
    auto* host = Find<HostFunction>(Library(), "UiaHostProviderFromHwnd");
    return host != nullptr ? host(window, provider) : S_OK;
}

HRESULT NotSupportedValue(VARIANT* value) {
    if (value == nullptr) return E_POINTER;
    VariantInit(value);
    auto* notSupported = Find<NotSupportedFunction>(Library(), "UiaGetReservedNotSupportedValue");
    // The value is still VT_EMPTY here, as VariantInit left it.
    if (notSupported == nullptr) return S_OK;
    IUnknown* reserved = nullptr;
    const HRESULT found = notSupported(&reserved);
    if (SUCCEEDED(found)) {
        value->vt = VT_UNKNOWN;
        // The reference passes to the VARIANT, so the caller's VariantClear releases it.
        value->punkVal = reserved;
    }
    return found;
}

void RaiseEvent(IRawElementProviderSimple* provider, EVENTID event) {
    // A process that no client ever asked has not loaded the library: nobody listens.
    const HMODULE library = GetModuleHandleW(kLibrary);
    auto* listening = Find<ListeningFunction>(library, "UiaClientsAreListening");
    auto* raise = Find<RaiseFunction>(library, "UiaRaiseAutomationEvent");
    if (listening != nullptr && raise != nullptr && listening() != FALSE) raise(provider, event);
}

}  // namespace kobrana::win32::automation
