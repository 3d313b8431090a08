#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "column/find_session.h"
#include "form/find_bar_policy.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kobrana::ui {

class ColumnView;

/// The small bar under the columns that finds text in one of them: a field, 上一个 and 下一个,
/// the case box 区分大小写, the count of matches and a close button. It finds as the user types,
/// from the caret; Return or F3 goes to the next match, Shift with either to the one before, and
/// Esc closes the bar. The count of a long column is made a slice at a time between events, so the
/// window never waits for it.
class FindBar : public QWidget, public form::FindBarCommands {
    Q_OBJECT

  public:
    explicit FindBar(QWidget* parent = nullptr);

    /// Shows the bar for `column`, with the field's text selected, ready to type over.
    void openFor(ColumnView* column);
    void closeBar() override;
    void findNext() override;
    void findPrevious() override;

    /// The text the count shows: "第 3 个，共 120 个", "未找到", or empty.
    QString countText() const;
    /// True when the count is still being made.
    bool counting() const { return countTimer_.isActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void find(column::FindDirection direction);
    void showFound(const std::optional<column::FoundText>& found);
    void showNotFound(bool notFound);
    void countSome();
    void showCount();
    void forgetMatch();

    QLineEdit* field_;
    QPushButton* previous_;
    QPushButton* next_;
    QCheckBox* matchCase_;
    QLabel* count_;
    QToolButton* close_;

    QPointer<ColumnView> column_;
    QMetaObject::Connection edited_;
    QMetaObject::Connection reset_;
    column::FindSession session_;
    QTimer countTimer_;
};

}  // namespace kobrana::ui
