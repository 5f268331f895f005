#include "map_files.h"

#include "map_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tvconvert {

namespace {

TFileResult Failure(const QString& what, const QString& path, const QString& reason) {
    return {TFileResult::TKind::Failed, 0, QStringLiteral("Cannot %1 %2: %3").arg(what, path, reason)};
}

// QSaveFile writes beside the target and renames on commit, so a failed write leaves the old file whole.
bool WriteWhole(const QString& path, const char* data, qint64 size, QString& reason) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data, size) == size && file.commit()) {
        return true;
    }
    reason = file.errorString();
    return false;
}

} // namespace

QStringList ListMapFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.map")}, QDir::Files, QDir::Name);
}

QString BackupPath(const QString& mapPath) {
    const QFileInfo info(mapPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".map_32x"));
}

TFileResult ConvertMapFile(const QString& mapPath) {
    QFile in(mapPath);
    if (!in.open(QIODevice::ReadOnly)) {
        return Failure(QStringLiteral("open"), mapPath, in.errorString());
    }
    const qint64 size = in.size();
    if (size != kelvo::layout::OldMapFileSize) {
        return {TFileResult::TKind::Skipped, size, {}};
    }
    TOldMapImage old{};
    if (in.read(reinterpret_cast<char*>(old.data()), size) != size) {
        return Failure(QStringLiteral("read"), mapPath, in.errorString());
    }
    in.close();

    // Written from the bytes just read rather than copied, so the backup is exactly what gets converted.
    // Without a backup the old map would be lost, so a failed backup stops before the map is touched.
    QString reason;
    const QString backup = BackupPath(mapPath);
    if (!WriteWhole(backup, reinterpret_cast<const char*>(old.data()), size, reason)) {
        return Failure(QStringLiteral("write"), backup, reason);
    }
    const TMapImage converted = ConvertMapImage(old);
    if (!WriteWhole(mapPath, reinterpret_cast<const char*>(converted.data()), converted.size(), reason)) {
        return Failure(QStringLiteral("write"), mapPath, reason);
    }
    return {TFileResult::TKind::Converted, size, {}};
}

QString DescribeSkip(const QString& fileName, qint64 size) {
    return QStringLiteral("%1: skipped, not a 3.2.x map (%2 bytes)").arg(fileName).arg(size);
}

QString ConvertedSummary(int count) {
    return QStringLiteral("Converted %1 maps.").arg(count);
}

} // namespace tvconvert
