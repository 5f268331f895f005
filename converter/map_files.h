#pragma once
// Converting map files on disk: listing a folder, the backup and the rewrite of one file.

#include <QString>
#include <QStringList>

namespace tvconvert {

// The names (without folder) of the "*.map" files of a folder, sorted by name so that the list and
// the order of conversion do not depend on the file system.
QStringList ListMapFiles(const QString& folder);

// The file name with its extension replaced by "map_32x".
QString BackupPath(const QString& mapPath);

struct TFileResult {
    enum class TKind { Converted, Skipped, Failed };
    TKind Kind;
    // For Skipped, the size found; the file and its backup were left untouched.
    qint64 Size = 0;
    // For Failed, what went wrong, naming the file.
    QString Error;
};

// Backs the file up and rewrites it in the current layout. Only files of exactly the 3.2.x size are
// converted: anything else (a map converted before, a foreign file) is skipped, since rewriting it
// would destroy it and its backup.
TFileResult ConvertMapFile(const QString& mapPath);

// "name.map: skipped, not a 3.2.x map (5285 bytes)".
QString DescribeSkip(const QString& fileName, qint64 size);
// "Converted 3 maps."
QString ConvertedSummary(int count);

} // namespace tvconvert
