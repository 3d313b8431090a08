/*
 * Turns files or directories dropped on a window into one chosen directory. An event filter on the
 * whole application sees drag events before their receivers do, picks out those that carry URLs to
 * this window, and has DroppedDirectory find the directory. Entering and moving get the same
 * verdict as the drop, so the user can see beforehand whether it will be taken, but only the drop
 * itself calls choose_.
 */
#include "ui/window_drop_target.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ui/directory_dialog.h"

namespace kobrana::ui {
namespace {

// An address of another host names nothing here, whatever its path.
bool IsOnThisHost(const QUrl& url) {
    return url.isLocalFile() && (url.host().isEmpty() || url.host() == QStringLiteral("localhost"));
}

// The root keeps its slash: "/a//" becomes "/a", but "/" stays.
QByteArray WithoutTrailingSeparators(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
}

QByteArray ParentDirectory(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // "/a/x.txt" gives "/a"; "/x.txt" has its last slash at 0 and gives the root.
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

std::optional<QByteArray> DroppedDirectory(const QMimeData& data) {
    std::optional<QByteArray> firstFilesDirectory;
    for (const QUrl& url : data.urls()) {
        if (!IsOnThisHost(url)) continue;
        const QByteArray path = WithoutTrailingSeparators(LocalPath(url));
        if (!path.startsWith('/')) continue;
        std::error_code error;
        // This overload reports failure through the error code instead of throwing, so one bad
        // entry does not end the search.
        const std::filesystem::file_status status =
            std::filesystem::status(path.toStdString(), error);
        // A directory wins even after files: "/a/x.txt" followed by "/b" gives "/b".
        if (std::filesystem::is_directory(status)) return path;
        if (!firstFilesDirectory && std::filesystem::exists(status)) {
            firstFilesDirectory = ParentDirectory(path);
        }
    }
    return firstFilesDirectory;
}

WindowDropTarget::WindowDropTarget(QWidget& window, std::function<bool()> dropsAllowed,
                                   std::function<void(const QByteArray&)> choose)
    : QObject(&window),
      window_(window),
      dropsAllowed_(std::move(dropsAllowed)),
      choose_(std::move(choose)) {
    // Places without a control that takes drops of their own hand them to the window.
    window.setAcceptDrops(true);
    qApp->installEventFilter(this);
}

WindowDropTarget::~WindowDropTarget() { qApp->removeEventFilter(this); }

bool WindowDropTarget::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    if (!receiver->isWidgetType() || static_cast<QWidget*>(receiver)->window() != &window_) {
        return false;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    if (!drop->mimeData()->hasUrls()) return false;
    const std::optional<QByteArray> directory =
        dropsAllowed_() ? DroppedDirectory(*drop->mimeData()) : std::nullopt;
    // Choosing takes nothing away from the source, so only a copy is agreed to.
    if (!directory || !drop->possibleActions().testFlag(Qt::CopyAction)) {
        drop->ignore();
        // True ends the event here, so the control under the cursor never gets to accept what was
        // refused.
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) choose_(*directory);
    return true;
}

}  // namespace kobrana::ui
