/*
 * Runs the built converter in batch mode on temporary folders and compares its exit code, its
 * output and the files it leaves. Each test fills a folder, runs the program to its end and then
 * reads the results. Exit code 0 means the run went through, even with nothing to convert, 1 means
 * a folder or file error, and 2 means wrong arguments.
 */
#include "converter/sample_maps.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tvconvert::testing {
namespace {

struct TRun {
    int ExitCode;
    QString Out;
    QString Err;
};

// Runs the built program with no display at all: batch mode must not need one.
TRun RunConverter(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    // The xcb platform cannot start without a display, so a program that set up its GUI in batch
    // mode would abort and be caught below.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TV_CONVERT_PATH), arguments);
    // A crash or a run of over a minute throws, so an ExitCode in TRun is the program's own.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        throw std::runtime_error("tv_convert did not finish normally");
    }
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

class BatchTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return QDir(Folder.path()).filePath(name); }

    QTemporaryDir Folder;
};

TEST_F(BatchTest, ConvertsOldMapsInNameOrderAndSkipsTheRest) {
    // Written out of name order, so the sorted output cannot come from the order of creation. The
    // text file holds old map bytes and still must be left alone: the extension decides first,
    // then the size.
    WriteFile(PathOf("c.map"), OldMapBytes('c'));
    WriteFile(PathOf("b.map"), CurrentMapBytes());
    WriteFile(PathOf("a.map"), OldMapBytes('a'));
    WriteFile(PathOf("notes.txt"), OldMapBytes('n'));

    const TRun first = RunConverter({"--batch", Folder.path()});

    EXPECT_EQ(first.ExitCode, 0);
    EXPECT_EQ(first.Out, "a.map: converted\n"
                         "b.map: skipped, not a 3.2.x map (5285 bytes)\n"
                         "c.map: converted\n"
                         "Converted 2 maps.\n");
    EXPECT_EQ(first.Err, "");
    EXPECT_EQ(ReadFile(PathOf("a.map")).size(), 5285);
    EXPECT_EQ(ReadFile(PathOf("a.map_32x")), OldMapBytes('a'));
    EXPECT_EQ(ReadFile(PathOf("c.map_32x")), OldMapBytes('c'));
    EXPECT_FALSE(QFileInfo::exists(PathOf("b.map_32x")));
    EXPECT_EQ(ReadFile(PathOf("notes.txt")), OldMapBytes('n'));

    // The converted files now have the size of current maps, so they are skipped. Converting them
    // again would replace the backups with converted bytes.
    const TRun second = RunConverter({"--batch", Folder.path()});

    EXPECT_EQ(second.ExitCode, 0);
    EXPECT_EQ(second.Out, "a.map: skipped, not a 3.2.x map (5285 bytes)\n"
                          "b.map: skipped, not a 3.2.x map (5285 bytes)\n"
                          "c.map: skipped, not a 3.2.x map (5285 bytes)\n"
                          "Converted 0 maps.\n");
    EXPECT_EQ(ReadFile(PathOf("a.map_32x")), OldMapBytes('a'));
}

TEST_F(BatchTest, StopsAtAFileThatCannotBeWritten) {
    WriteFile(PathOf("a.map"), OldMapBytes('a'));
    WriteFile(PathOf("b.map"), OldMapBytes('b'));
    WriteFile(PathOf("c.map"), OldMapBytes('c'));
    // A folder in the backup's place makes writing the backup fail. The run stops there: a.map
    // stays converted, b.map and c.map stay old, and no closing count is printed.
    ASSERT_TRUE(QDir(Folder.path()).mkdir("b.map_32x"));

    const TRun run = RunConverter({"--batch", Folder.path()});

    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Out, "a.map: converted\n");
    EXPECT_TRUE(run.Err.startsWith("Cannot write " + PathOf("b.map_32x") + ": ")) << run.Err.toStdString();
    EXPECT_EQ(ReadFile(PathOf("b.map")), OldMapBytes('b'));
    EXPECT_EQ(ReadFile(PathOf("c.map")), OldMapBytes('c'));
    EXPECT_FALSE(QFileInfo::exists(PathOf("c.map_32x")));
}

TEST_F(BatchTest, ReportsAnEmptyOrMissingFolder) {
    const TRun empty = RunConverter({"--batch", Folder.path()});
    EXPECT_EQ(empty.ExitCode, 0);
    EXPECT_EQ(empty.Out, "No map files found.\nConverted 0 maps.\n");

    // Unlike an empty folder, a missing one is an error, reported on the error stream with nothing
    // on standard output.
    const TRun missing = RunConverter({"--batch", PathOf("missing")});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Out, "");
    EXPECT_EQ(missing.Err, "Cannot read " + PathOf("missing") + ": no such folder\n");

    const TRun noFolder = RunConverter({"--batch"});
    EXPECT_EQ(noFolder.ExitCode, 2);
    EXPECT_EQ(noFolder.Err, "usage: tv_convert [--batch DIR]\n");
}

} // namespace
} // namespace tvconvert::testing
