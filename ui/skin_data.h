#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

class QWidget;

namespace kobrana::ui {

/// The skin of the main window: while active it gives the controls of the kinds named in
/// `SkinControls` one consistent look, from a style sheet shipped with the program. A control
/// whose "Tag" property equals `DisableTag` keeps the platform's look.
class TSkinData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(SkinControls SkinControls READ skinControls WRITE setSkinControls)
    Q_PROPERTY(SkinOptions Options READ options WRITE setOptions)
    Q_PROPERTY(int DisableTag READ disableTag WRITE setDisableTag)
    Q_PROPERTY(SkinFormType SkinFormtype READ skinFormType WRITE setSkinFormType)

  public:
    /// Kinds of control the skin can draw.
    enum SkinControl : unsigned {
        xcMainMenu = 1u << 0,
        xcPopupMenu = 1u << 1,
        xcToolbar = 1u << 2,
        xcControlbar = 1u << 3,
        xcCombo = 1u << 4,
        xcCheckBox = 1u << 5,
        xcRadioButton = 1u << 6,
        xcProgress = 1u << 7,
        xcScrollbar = 1u << 8,
        xcEdit = 1u << 9,
        xcButton = 1u << 10,
        xcBitBtn = 1u << 11,
        xcSpeedButton = 1u << 12,
        xcSpin = 1u << 13,
        xcPanel = 1u << 14,
        xcGroupBox = 1u << 15,
        xcStatusBar = 1u << 16,
        xcTab = 1u << 17,
        xcTrackBar = 1u << 18,
        xcSystemMenu = 1u << 19,
    };
    Q_DECLARE_FLAGS(SkinControls, SkinControl)
    Q_FLAG(SkinControls)

    /// Options of the original skin engine. The window definition sets them; under Qt the
    /// preview and caption-button hints have no counterpart and toolbars are skinned as any
    /// other control, so they change nothing here.
    enum SkinOption : unsigned {
        xoPreview = 1u << 0,
        xoToolbarBK = 1u << 1,
        xoCaptionButtonHint = 1u << 2,
    };
    Q_DECLARE_FLAGS(SkinOptions, SkinOption)
    Q_FLAG(SkinOptions)

    /// The kind of window the skin draws: a main window gets the skin's background too.
    enum SkinFormType { sfMainform, sfDialog };
    Q_ENUM(SkinFormType)

    /// A skin for `form` and its controls, inactive until `setActive(true)`.
    explicit TSkinData(QWidget* form);

    bool active() const { return active_; }
    /// Applies the skin to the form's controls as they are now, or takes it away.
    void setActive(bool active);

    SkinControls skinControls() const { return skinControls_; }
    void setSkinControls(SkinControls kinds) { skinControls_ = kinds; }
    SkinOptions options() const { return options_; }
    void setOptions(SkinOptions options) { options_ = options; }
    int disableTag() const { return disableTag_; }
    void setDisableTag(int tag) { disableTag_ = tag; }
    SkinFormType skinFormType() const { return formType_; }
    void setSkinFormType(SkinFormType type) { formType_ = type; }

    /// The kind `widget` counts as, or 0 when the skin never draws it (labels, for instance).
    static SkinControls kindOf(const QWidget* widget);

  private:
    bool skins(const QWidget* widget) const;
    void markControls(bool skinned);
    void inheritFontsAgain();

    QWidget* form_;
    bool active_ = false;
    SkinControls skinControls_;
    SkinOptions options_;
    int disableTag_ = 0;
    SkinFormType formType_ = sfMainform;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::SkinControls)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSkinData::SkinOptions)

}  // namespace kobrana::ui
