#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <optional>

class QMimeData;
class QWidget;

namespace kobrana::ui {

/// The directory that dropping `data` chooses, as the file system's bytes: the first dropped
/// directory, else the directory that holds the first dropped file. Nothing when `data` holds no
/// addresses of existing local files or directories.
std::optional<QByteArray> DroppedDirectory(const QMimeData& data);

/// Takes file addresses dropped anywhere on `window`, its controls included, before any control
/// could read them as text: a drop that names a local file or directory chooses a directory with
/// `choose`, any other drop of addresses is refused, and so is every drop while `dropsAllowed`
/// says no. The source is told the drop was a copy. Drops of text alone are left to the controls.
class WindowDropTarget : public QObject {
    Q_OBJECT

  public:
    WindowDropTarget(QWidget& window, std::function<bool()> dropsAllowed,
                     std::function<void(const QByteArray& directory)> choose);
    ~WindowDropTarget() override;
    WindowDropTarget(const WindowDropTarget&) = delete;
    WindowDropTarget& operator=(const WindowDropTarget&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

  private:
    QWidget& window_;
    std::function<bool()> dropsAllowed_;
    std::function<void(const QByteArray&)> choose_;
};

}  // namespace kobrana::ui
