#pragma once
// The command-line form: converts every map file of a folder without a window.

#include <QString>
#include <QTextStream>

namespace tvconvert {

// Converts every "*.map" file of the folder in name order, writing one line per file to `out`, then
// the count. Returns the exit status: 0, or 1 after the first file that cannot be read or written
// (its error goes to `err` and the files after it are left alone).
int RunBatch(const QString& folder, QTextStream& out, QTextStream& err);

} // namespace tvconvert
