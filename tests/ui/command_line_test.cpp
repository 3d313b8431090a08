// The command line: kobrana [DIR], --help and --version, read before there is any window.
#include "program/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "tests/ui/fixture_files.h"
#include "tests/ui/qt_printers.h"

namespace {

using kobrana::program::AbsoluteDirectory;
using kobrana::program::CommandLine;
using kobrana::program::ParseCommandLine;
using kobrana::ui::testing::FixtureFiles;
using Action = CommandLine::Action;

// Puts the program's name in front as argv[0], so that a row lists only what follows it; an empty
// list gives an argc of 1. The vector comes by value, so the insertion leaves the row's own list
// as it was.
CommandLine Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "kobrana");
    return ParseCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ParseCommandLine, ReadsOneDirectoryOrAnOption) {
    struct Row {
        std::vector<const char*> arguments;
        Action action;
        std::string directory;
        std::string sessionId = {};
    };
    // No argument at all opens the window with no directory, but an empty one is an error. After
    // "--" even "--help" is a directory, while without it --help wins over a directory already
    // read.
    const std::vector<Row> rows = {
        {{}, Action::OpenWindow, ""},
        {{"photos"}, Action::OpenWindow, "photos"},
        {{"/home/me/照片 2013"}, Action::OpenWindow, "/home/me/照片 2013"},
        {{"-"}, Action::OpenWindow, "-"},
        {{"--", "-odd"}, Action::OpenWindow, "-odd"},
        {{"--", "--help"}, Action::OpenWindow, "--help"},
        {{"--help"}, Action::PrintHelp, ""},
        {{"-h"}, Action::PrintHelp, ""},
        {{"photos", "--help"}, Action::PrintHelp, ""},
        {{"--version"}, Action::PrintVersion, ""},
        {{"--verbose"}, Action::UsageError, ""},
        {{"-platform", "offscreen"}, Action::UsageError, ""},
        {{"a", "b"}, Action::UsageError, ""},
        {{""}, Action::UsageError, ""},
        // As a session manager starts the program again.
        {{"-session", "10abc"}, Action::OpenWindow, "", "10abc"},
        {{"photos", "--session", "10abc"}, Action::OpenWindow, "photos", "10abc"},
        {{"-session"}, Action::UsageError, ""},
    };
    for (const Row& row : rows) {
        std::string line;
        for (const char* argument : row.arguments) line += std::string(" '") + argument + "'";
        SCOPED_TRACE(line);
        const CommandLine commandLine = Parse(row.arguments);
        EXPECT_EQ(commandLine.action, row.action);
        EXPECT_EQ(commandLine.directory, row.directory);
        EXPECT_EQ(commandLine.sessionId, row.sessionId);
        // Checks both directions: a usage error must bring a message, and no other action may.
        EXPECT_EQ(commandLine.error.empty(), row.action != Action::UsageError);
    }
}

TEST(AbsoluteDirectory, TakesARelativeDirectoryFromTheCurrentOne) {
    const FixtureFiles tree{"real/inner/", "other/"};
    const std::string root = tree.root().toStdString();
    // The link's own parent is the root, but its target's parent is root/real, so the rows with
    // ".." tell a resolved link from a mere cutting of text. Without the link those rows mean
    // nothing, hence the ASSERT.
    ASSERT_EQ(symlink((root + "/real/inner").c_str(), (root + "/link").c_str()), 0);
    struct Row {
        std::string given;
        std::string current;
        std::string absolute;
    };
    // Traced for "link/../inner/." from root: link leads to real/inner, ".." goes up to real, then
    // inner follows and "." adds nothing. With an empty current directory the given path comes
    // back unchanged, and real/other is expected although the tree does not hold it.
    const std::vector<Row> rows = {
        {"photos", "/home/me", "/home/me/photos"},
        {"./photos/", "/home/me", "/home/me/photos"},
        {".", "/home/me", "/home/me"},
        {"a//b/./c", "/home/me", "/home/me/a/b/c"},
        {"/srv/data/", "/home/me", "/srv/data"},
        {"/", "/home/me", "/"},
        {".", "/", "/"},
        {"photos", "", "photos"},
        {"..", root + "/real", root},
        {"../other", root + "/real/inner", root + "/real/other"},
        // Through a link, ".." is the parent of where the link leads.
        {"link/../", root, root + "/real"},
        {"link/../inner/.", root, root + "/real/inner"},
        {"gone/../x", "/nowhere", "/nowhere/gone/../x"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.given + " in " + row.current);
        EXPECT_EQ(AbsoluteDirectory(row.given, row.current), row.absolute);
    }
}

struct ProgramRun {
    int exitCode;
    QString standardOutput;
    QString standardError;
};

// The program itself, with no display at all, so that only what needs none can succeed.
ProgramRun RunProgram(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well, because a value such as "offscreen" would let Qt start windows
    // with no display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KOBRANA_PROGRAM), arguments);
    // False comes from a failed start too, not only after the ten seconds. It has to be EXPECT,
    // since ASSERT returns nothing and this function returns a value.
    EXPECT_TRUE(program.waitForFinished(10000)) << "the program did not end";
    // QProcess gives a meaningful exit code only after a normal exit; a crash becomes -1, which no
    // row expects.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

TEST(CommandLineOfTheProgram, PrintsUsageOrVersionWithoutADisplay) {
    const QString usage = QString::fromStdString(kobrana::program::UsageText());
    // An empty usage text would satisfy the endsWith check below for any output, so its start is
    // pinned first.
    ASSERT_TRUE(usage.startsWith(QStringLiteral("Usage: kobrana [DIR]\n")));
    struct Row {
        QStringList arguments;
        int exitCode;
        QString standardOutput;
        QString errorStart;
    };
    const std::vector<Row> rows = {
        {{"--help"}, 0, usage, {}},
        {{"-h"}, 0, usage, {}},
        {{"--version"}, 0, QStringLiteral("kobrana 1.0.20131114\n"), {}},
        {{"--bogus"}, 2, {}, QStringLiteral("kobrana: unknown option '--bogus'\n")},
        {{"one", "two"}, 2, {}, QStringLiteral("kobrana: only one directory can be given\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_EQ(run.standardOutput, row.standardOutput);
        // An empty start means that standard error must be empty; startsWith with an empty text
        // would hold for anything.
        if (row.errorStart.isEmpty()) {
            EXPECT_EQ(run.standardError, QString());
        } else {
            EXPECT_TRUE(run.standardError.startsWith(row.errorStart))
                << run.standardError.toStdString();
            // After a usage error the reason comes first and the usage text last, both on standard
            // error.
            EXPECT_TRUE(run.standardError.endsWith(usage)) << run.standardError.toStdString();
        }
    }
}

}  // namespace
