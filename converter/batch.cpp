/*
 * Walks the sorted names of a folder, passes the full path of one file at a time to ConvertMapFile
 * and prints the outcome. A skipped file leaves the exit status at 0, while a failure returns
 * before the summary, with the files converted earlier staying converted.
 */
#include "batch.h"

#include "map_files.h"

#include <QDir>

namespace tvconvert {

int RunBatch(const QString& folder, QTextStream& out, QTextStream& err) {
    if (!QDir(folder).exists()) {
        err << QStringLiteral("Cannot read %1: no such folder").arg(folder) << Qt::endl;
        return 1;
    }
    const QStringList names = ListMapFiles(folder);
    // No maps is not an error: the loop is passed over and the summary reports 0.
    if (names.isEmpty()) {
        out << "No map files found." << Qt::endl;
    }
    int converted = 0;
    for (const QString& name : names) {
        const TFileResult result = ConvertMapFile(QDir(folder).filePath(name));
        switch (result.Kind) {
        case TFileResult::TKind::Converted:
            out << name << ": converted" << Qt::endl;
            ++converted;
            break;
        case TFileResult::TKind::Skipped:
            out << DescribeSkip(name, result.Size) << Qt::endl;
            break;
        case TFileResult::TKind::Failed:
            err << result.Error << Qt::endl;
            return 1;
        }
    }
    out << ConvertedSummary(converted) << Qt::endl;
    return 0;
}

} // namespace tvconvert
