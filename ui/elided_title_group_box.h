#pragma once

#include <QGroupBox>

namespace kobrana::ui {

/// A group box whose title, when it is wider than the box, is drawn elided in the middle
/// ("/home/me/…/photos/2013") instead of running over the frame. title() keeps the whole text, for
/// tests and assistive tools. The tooltip shows only over the title, not over the controls inside
/// the box.
class ElidedTitleGroupBox : public QGroupBox {
    Q_OBJECT

  public:
    using QGroupBox::QGroupBox;

    /// The title as drawn: the whole title when it fits, else its middle replaced by "…". Like
    /// title(), it marks a literal '&' as "&&".
    QString shownTitle() const;
    /// Where the shown title stands in the box.
    QRect shownTitleRect() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QStyleOptionGroupBox styleOptionWithTitle(const QString& title) const;
    QRect titleRect(const QString& title) const;
};

}  // namespace kobrana::ui
