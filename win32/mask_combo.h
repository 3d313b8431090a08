#pragma once

#include <windows.h>

#include <string>

#include "form/mask_choices.h"

namespace kobrana::win32 {

/// The mask box's own behaviour on the Win32 API, over its COMBOBOX: the drop-down of the masks
/// used this session above the presets, and a tooltip that tells the rules of masks and shows a
/// mask wider than the box whole.
class MaskCombo {
  public:
    /// Fills `combo` with the presets, puts the first in the box, and gives it its tooltip.
    void attach(HWND combo);
    /// Takes the box's notification `code`: the tooltip follows what the box shows.
    void notified(WORD code);
    /// The box was placed or given another font: whether its mask fits may have changed.
    void resized();
    /// The mask in the box was used to list: it goes to the top of the drop-down.
    void maskUsed();
    /// What the tooltip shows now, as its control tells it.
    std::wstring toolTipText() const;

  private:
    void showEntries();
    void updateToolTip(const std::wstring& mask);
    HWND edit() const;

    HWND combo_ = nullptr;
    HWND toolTip_ = nullptr;
    form::MaskChoices choices_;
    std::wstring tip_;
};

}  // namespace kobrana::win32
