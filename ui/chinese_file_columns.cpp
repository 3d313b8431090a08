/*
 * Replaces two display texts of a proxied QFileSystemModel, the type of directories and the
 * modification dates, and passes the rest through.
 */
#include "ui/chinese_file_columns.h"

#include <QFileSystemModel>
#include <QLocale>

namespace kobrana::ui {
namespace {

// The columns of QFileSystemModel.
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;

}  // namespace

QVariant ChineseFileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files == nullptr || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
    // The file model accepts only its own indexes, so the proxy's index is mapped before isDir and
    // lastModified use it.
    const QModelIndex source = mapToSource(index);
    if (index.column() == kTypeColumn && files->isDir(source)) return QStringLiteral("文件夹");
    if (index.column() == kDateColumn) {
        return QLocale(QLocale::Chinese, QLocale::China)
            .toString(files->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
}

}  // namespace kobrana::ui
