#pragma once

#include "win32/automation_interfaces.h"

namespace kobrana::win32::automation {

/// UIAutomationCore.dll's functions that a provider calls. mingw-w64 has no import library for
/// it, so it is loaded from the system folder when first needed and stays loaded, as the
/// providers it was handed may be called until the process ends.

/// What WM_GETOBJECT answers with `provider` for UiaRootObjectId; 0 when the library is missing.
LRESULT ReturnRawElementProvider(HWND window, WPARAM wParam, LPARAM lParam,
                                 IRawElementProviderSimple* provider);
/// Tells the library that `window` serves no provider any more, so that clients let go of
/// theirs; nothing when the library was never loaded, as then no client had one.
void ReleaseProvidersOf(HWND window);
/// The system's provider for the window itself, whose properties (position, parent) UIA
/// merges with the column's own.
HRESULT HostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider);
/// The value of a text attribute that the text does not support.
HRESULT NotSupportedValue(VARIANT* value);
/// Raises `event` for `provider` when a client listens; free when none ever asked.
void RaiseEvent(IRawElementProviderSimple* provider, EVENTID event);

}  // namespace kobrana::win32::automation
