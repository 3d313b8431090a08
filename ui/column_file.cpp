#include "ui/column_file.h"

#include <QSaveFile>
#include <cerrno>

#include "column/saved_text.h"

#ifdef __linux__
#include <fcntl.h>
#endif

namespace kobrana::ui {
namespace {

// The system's reason is read at once, before any other call can change it.
SaveOutcome FailureOf(const QSaveFile& file, int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return {SaveFailure::Permission, {}};
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return {SaveFailure::DiskFull, {}};
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return {SaveFailure::NameNotAllowed, {}};
        default:
            break;
    }
    if (file.error() == QFileDevice::ResourceError) return {SaveFailure::DiskFull, {}};
    if (file.error() == QFileDevice::PermissionsError) return {SaveFailure::Permission, {}};
    return {SaveFailure::Other, file.errorString()};
}

// Sends what was written so far on its way to the disk, without waiting, so that the flush before
// the rename has little left to wait for.
void StartWritingBack(QSaveFile& file) {
#ifdef __linux__
    if (file.flush()) sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    static_cast<void>(file);
#endif
}

}  // namespace

SaveOutcome SaveColumnText(const ColumnText& text, const QString& path) {
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return FailureOf(file, errno);
    int error = 0;
    column::ForEachSavedChunk(text, [&](std::string_view written) {
        errno = 0;
        if (file.write(written.data(), static_cast<qint64>(written.size())) ==
            static_cast<qint64>(written.size())) {
            StartWritingBack(file);
            return true;
        }
        error = errno;
        return false;
    });
    if (error != 0 || file.error() != QFileDevice::NoError) {
        const SaveOutcome outcome = FailureOf(file, error);
        file.cancelWriting();
        return outcome;
    }
    errno = 0;
    if (!file.commit()) return FailureOf(file, errno);
    return {};
}

QString SaveFailureText(const SaveOutcome& outcome) {
    return QString::fromStdString(
        column::SaveFailureText(outcome.failure, outcome.detail.toStdString()));
}

}  // namespace kobrana::ui
