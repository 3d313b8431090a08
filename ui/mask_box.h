#pragma once

#include <QComboBox>

namespace kobrana::ui {

/// The editable drop-down of file-name masks. What the user types stays exactly as typed: no
/// completion from the presets, no case folded to a preset's. The presets still drop down to be
/// chosen from. A mask wider than the box shows whole in its tooltip.
class MaskBox : public QComboBox {
    Q_OBJECT

  public:
    explicit MaskBox(QWidget* parent);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showWholeMaskWhenItDoesNotFit();
};

}  // namespace kobrana::ui
