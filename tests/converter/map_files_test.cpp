/*
 * Tests the conversion of single map files, the listing of a folder and the naming of backups,
 * directly on files in a temporary folder. A conversion is judged by the result it returns and by
 * the bytes of both the map and its backup. The rule behind most cases is that a backup holds the
 * old map's bytes, and a file that is not converted leaves it alone.
 */
#include "converter/sample_maps.h"
#include "map_files.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tvconvert::testing {
namespace {

class MapFilesTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(Folder.path()).filePath(name); }

    QTemporaryDir Folder;
};

TEST_F(MapFilesTest, ConvertsAnOldMapAndKeepsItsBytesInTheBackup) {
    const QByteArray original = OldMapBytes('a');
    WriteFile(PathOf("salt.map"), original);

    const TFileResult result = ConvertMapFile(PathOf("salt.map"));

    EXPECT_EQ(result.Kind, TFileResult::TKind::Converted);
    const QByteArray converted = ReadFile(PathOf("salt.map"));
    EXPECT_EQ(converted.size(), 5285);
    TOldMapImage old{};
    std::copy(original.begin(), original.end(), old.begin());
    // The expected bytes come from ConvertMapImage itself, so this checks that the file code
    // passes the image through whole, not that the conversion is right.
    EXPECT_EQ(converted, Bytes(ConvertMapImage(old)));
    EXPECT_EQ(ReadFile(PathOf("salt.map_32x")), original);
}

TEST_F(MapFilesTest, OverwritesAnOlderBackup) {
    WriteFile(PathOf("salt.map_32x"), "an older backup");
    WriteFile(PathOf("salt.map"), OldMapBytes('a'));

    EXPECT_EQ(ConvertMapFile(PathOf("salt.map")).Kind, TFileResult::TKind::Converted);
    EXPECT_EQ(ReadFile(PathOf("salt.map_32x")), OldMapBytes('a'));
}

TEST_F(MapFilesTest, SkipsEveryOtherSizeAndLeavesTheFileAndItsBackupAlone) {
    const QByteArray backup = OldMapBytes('b');
    // 4945 and 4947 leave just 4946 between them, so the size must match exactly. A current map
    // and an empty file are skipped too, and the backup placed beforehand shows that a skip does
    // not write one.
    for (const QByteArray& content :
         {CurrentMapBytes(), QByteArray(), QByteArray(4945, 'x'), QByteArray(4947, 'x')}) {
        SCOPED_TRACE(content.size());
        WriteFile(PathOf("kept.map"), content);
        WriteFile(PathOf("kept.map_32x"), backup);

        const TFileResult result = ConvertMapFile(PathOf("kept.map"));

        EXPECT_EQ(result.Kind, TFileResult::TKind::Skipped);
        EXPECT_EQ(result.Size, content.size());
        EXPECT_EQ(ReadFile(PathOf("kept.map")), content);
        EXPECT_EQ(ReadFile(PathOf("kept.map_32x")), backup);
    }
    WriteFile(PathOf("lone.map"), CurrentMapBytes());
    EXPECT_EQ(ConvertMapFile(PathOf("lone.map")).Kind, TFileResult::TKind::Skipped);
    EXPECT_FALSE(QFileInfo::exists(PathOf("lone.map_32x")));
}

TEST_F(MapFilesTest, ASecondConversionKeepsTheFirstBackup) {
    WriteFile(PathOf("salt.map"), OldMapBytes('a'));
    ASSERT_EQ(ConvertMapFile(PathOf("salt.map")).Kind, TFileResult::TKind::Converted);
    const QByteArray converted = ReadFile(PathOf("salt.map"));

    const TFileResult again = ConvertMapFile(PathOf("salt.map"));

    // The size alone protects the first backup: after one conversion the map has 5285 bytes and no
    // longer counts as old. Otherwise this call would store converted bytes as the backup.
    EXPECT_EQ(again.Kind, TFileResult::TKind::Skipped);
    EXPECT_EQ(again.Size, 5285);
    EXPECT_EQ(ReadFile(PathOf("salt.map")), converted);
    EXPECT_EQ(ReadFile(PathOf("salt.map_32x")), OldMapBytes('a'));
}

TEST_F(MapFilesTest, AFileThatCannotBeOpenedFailsNamingIt) {
    const TFileResult result = ConvertMapFile(PathOf("gone.map"));

    EXPECT_EQ(result.Kind, TFileResult::TKind::Failed);
    // The reason after the colon is left open, as its wording depends on the system.
    EXPECT_TRUE(result.Error.startsWith("Cannot open " + PathOf("gone.map") + ": "))
        << result.Error.toStdString();
}

// Root ignores file permissions, so a folder standing where the backup belongs is what cannot be written.
TEST_F(MapFilesTest, AFailedBackupLeavesTheMapUnconverted) {
    WriteFile(PathOf("salt.map"), OldMapBytes('a'));
    ASSERT_TRUE(QDir(Folder.path()).mkdir("salt.map_32x"));

    const TFileResult result = ConvertMapFile(PathOf("salt.map"));

    EXPECT_EQ(result.Kind, TFileResult::TKind::Failed);
    EXPECT_TRUE(result.Error.startsWith("Cannot write " + PathOf("salt.map_32x") + ": "))
        << result.Error.toStdString();
    // The map may be overwritten only once its backup is written, or a failure here would lose the
    // old bytes.
    EXPECT_EQ(ReadFile(PathOf("salt.map")), OldMapBytes('a'));
}

TEST_F(MapFilesTest, ListsOnlyMapFilesSortedByName) {
    // The extension matches in either case, so Alpha.MAP counts. A backup, a file named just "map"
    // and the folder named folder.map do not.
    for (const char* name : {"zeta.map", "Alpha.MAP", "beta.map", "beta.map_32x", "notes.txt", "map"}) {
        WriteFile(PathOf(name), "x");
    }
    ASSERT_TRUE(QDir(Folder.path()).mkdir("folder.map"));

    EXPECT_EQ(ListMapFiles(Folder.path()), QStringList({"Alpha.MAP", "beta.map", "zeta.map"}));
    // A missing folder gives the same empty list as one without maps, so a caller that must tell
    // them apart has to check for the folder itself.
    EXPECT_EQ(ListMapFiles(PathOf("missing")), QStringList());
}

TEST(BackupPath, ReplacesTheLastExtension) {
    EXPECT_EQ(BackupPath("/m/salt.map"), "/m/salt.map_32x");
    EXPECT_EQ(BackupPath("/m/two.parts.map"), "/m/two.parts.map_32x");
    // The extension is replaced, not added to, so the new one is lower case even after an
    // upper-case name.
    EXPECT_EQ(BackupPath("/m/LOUD.MAP"), "/m/LOUD.map_32x");
}

} // namespace
} // namespace tvconvert::testing
