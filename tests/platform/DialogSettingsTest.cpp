// The file dialogs read no settings and write none: in a program of their own, so that the first
// dialog of the process is the one under test (Qt keeps the last folder for the whole run).
#include "ModalScript.h"
#include "QtScratchFolder.h"
#include "platform/FileDialog.h"
#include "platform/Shutdown.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QUrl>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace brisvale::test {
namespace {

using EPurpose = TFileDialog::EPurpose;

TFileDialog Dialog(EPurpose purpose, const TShutdown& shutdown)
{
    return TFileDialog(purpose, {"Dialog", "Файлы сохранений", "*.gaz", "gaz"}, shutdown);
}

// Every file under HOME but the font cache, which the system's font library keeps there.
QStringList FilesInHome()
{
    const QString home = QDir::homePath();
    QStringList files;
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(home).relativeFilePath(it.next());
        if (!file.startsWith(QStringLiteral(".cache/fontconfig/"))) {
            files << file;
        }
    }
    return files;
}

// The current folder for the time of a test.
struct TCurrentFolder {
    explicit TCurrentFolder(const QString& path) { QDir::setCurrent(path); }
    ~TCurrentFolder() { QDir::setCurrent(before); }
    QString before = QDir::currentPath();
};

// Another program's QtProject.conf sends the dialog elsewhere: the dialog neither follows it (a
// bare name lands in the current folder, its folder is not in the history) nor changes it.
TEST(DialogSettings, AnExistingQtProjectConfIsNeitherFollowedNorChanged)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows keeps this state in the registry, not in HOME; there the Qt built "
           "without QSettings keeps it out, and the Wine test of the program checks the registry";
#endif
    TQtScratchFolder here, elsewhere;
    const QString elsewhereUrl = QUrl::fromLocalFile(elsewhere.QtPath()).toString();
    const QByteArray planted = "[FileDialog]\nhistory=" + elsewhereUrl.toUtf8() +
                               "\nlastVisited=" + elsewhereUrl.toUtf8() +
                               "\nshortcuts=" + elsewhereUrl.toUtf8() +
                               "\nviewMode=Detail\nqtVersion=6.4.2\n";
    ASSERT_TRUE(QDir::home().mkpath(QStringLiteral(".config")));
    QFile conf(QDir::home().filePath(QStringLiteral(".config/QtProject.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(planted);
    conf.close();

    const TCurrentFolder current(here.QtPath());
    TShutdown shutdown;
    TModalScript script;
    script.Then([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(here.QtPath()).absolutePath());
        EXPECT_FALSE(dialog->history().contains(elsewhere.QtPath()))
            << dialog->history().join(' ').toStdString();
        TypeFileName(QStringLiteral("bare"))(window);
    });
    {
        TFileDialog save = Dialog(EPurpose::Save, shutdown);
        EXPECT_EQ(save.Execute(), QDir(here.QtPath()).filePath(QStringLiteral("bare.gaz")));
    }
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(conf.readAll(), planted);
}

// With a fresh HOME, both dialogs used, one of them cancelled: HOME holds no file afterwards.
TEST(DialogSettings, UsingBothDialogsLeavesNoFileInHome)
{
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows keeps this state in the registry, not in HOME; there the Qt built "
           "without QSettings keeps it out, and the Wine test of the program checks the registry";
#endif
    // The one the test above planted.
    QFile::remove(QDir::home().filePath(QStringLiteral(".config/QtProject.conf")));
    ASSERT_EQ(FilesInHome(), QStringList{});
    TQtScratchFolder folder;
    TShutdown shutdown;
    TModalScript script;
    script.Then(TypeFileName(folder.QtFilePath(QStringLiteral("game.gaz"))))
        .Then([](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    {
        TFileDialog open = Dialog(EPurpose::Open, shutdown);
        TFileDialog save = Dialog(EPurpose::Save, shutdown);
        EXPECT_EQ(open.Execute(), folder.QtFilePath(QStringLiteral("game.gaz")));
        EXPECT_EQ(save.Execute(), std::nullopt);
    }
    EXPECT_EQ(FilesInHome(), QStringList{});
}

} // namespace
} // namespace brisvale::test
