#pragma once

#include <QComboBox>

#include "form/mask_choices.h"

namespace kobrana::ui {

/// The editable drop-down of file-name masks. What the user types stays exactly as typed: no
/// completion from the presets, no case folded to a preset's. The masks used this session and the
/// presets drop down to be chosen from. The tooltip tells the rules of masks, and shows a mask
/// wider than the box whole.
class MaskBox : public QComboBox {
    Q_OBJECT

  public:
    explicit MaskBox(QWidget* parent);

    /// The mask in the box was used to list: it goes to the top of the drop-down.
    void maskUsed();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showEntries();
    void updateToolTip();

    form::MaskChoices choices_;
};

}  // namespace kobrana::ui
