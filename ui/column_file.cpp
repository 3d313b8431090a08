#include "ui/column_file.h"

#include <QFileInfo>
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
            return {SaveFailure::Permission, {}};
        case EROFS:
            return {SaveFailure::ReadOnlyDisk, {}};
        case ENOSPC:
            return {SaveFailure::DiskFull, {}};
#ifdef EDQUOT
        case EDQUOT:
            return {SaveFailure::QuotaFull, {}};
#endif
        case ENAMETOOLONG:
            return {SaveFailure::NameTooLong, {}};
        case EINVAL:
        case EILSEQ:
            return {SaveFailure::NameNotAllowed, {}};
        case EISDIR:
            return {SaveFailure::IsDirectory, {}};
        case ENOENT:
        case ENOTDIR:
            return {SaveFailure::FolderMissing, {}};
        default:
            break;
    }
    if (file.error() == QFileDevice::ResourceError) return {SaveFailure::DiskFull, {}};
    if (file.error() == QFileDevice::PermissionsError) return {SaveFailure::Permission, {}};
    return {SaveFailure::Other, file.errorString()};
}

// What keeps an existing `path` from being replaced, whoever saves: a directory, or a file no one
// may write. The rename would replace such a file even so for a user who may write the folder,
// and root may write any folder.
SaveFailure RefusalOf(const QString& path) {
    const QFileInfo target(path);
    if (!target.exists()) return SaveFailure::None;
    if (target.isDir()) return SaveFailure::IsDirectory;
    constexpr QFileDevice::Permissions anyoneWrites =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if ((target.permissions() & anyoneWrites) == 0) return SaveFailure::ReadOnlyFile;
    return SaveFailure::None;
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

SaveOutcome SaveFile(const QString& path, const SavedChunks& chunks) {
    if (const SaveFailure refusal = RefusalOf(path); refusal != SaveFailure::None) {
        return {refusal, {}};
    }
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return FailureOf(file, errno);
    int error = 0;
    chunks([&](std::string_view written) {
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

SaveOutcome SaveColumnText(const ColumnText& text, const QString& path) {
    return SaveFile(
        path, [&text](const ChunkWrite& write) { return column::ForEachSavedChunk(text, write); });
}

QString SaveFailureText(const SaveOutcome& outcome) {
    return QString::fromStdString(
        column::SaveFailureText(outcome.failure, outcome.detail.toStdString()));
}

}  // namespace kobrana::ui
