// The open and save dialogs of the saved games, driven as a player would: a name typed and Enter.
#include "platform/FileDialog.h"
#include "ModalScript.h"
#include "QtScratchFolder.h"
#include "RowName.h"
#include "platform/Shutdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace brisvale::test {
namespace {

using EPurpose = TFileDialog::EPurpose;
using test::PrintTo;

QLineEdit* FileNameEdit(QWidget* dialog)
{
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_NE(edit, nullptr);
    return edit;
}

struct FileDialogTest : ::testing::Test {
    QString Path(const QString& name) const { return Folder.QtFilePath(name); }
    TFileDialog Dialog(EPurpose purpose)
    {
        return TFileDialog(purpose, {"Dialog", "Файлы сохранений", "*.gaz", "gaz"}, Shutdown);
    }

    // A saved game, game.gaz holding "saved", chosen once in the open dialog: the next one opens in
    // its folder with it selected.
    void ChooseASavedGame(TFileDialog& open)
    {
        QFile saved(Path("game.gaz"));
        ASSERT_TRUE(saved.open(QIODevice::WriteOnly));
        saved.write("saved");
        saved.close();
        Script.Then(TypeFileName(Path("game.gaz")));
        ASSERT_EQ(open.Execute(), Path("game.gaz"));
    }

    TQtScratchFolder Folder;
    TShutdown Shutdown;
    TModalScript Script;
};

struct TPurposeCase {
    const char* Name;
    EPurpose purpose;
};
const TPurposeCase Purposes[] = {{"Open", EPurpose::Open}, {"Save", EPurpose::Save}};
struct FileDialogOfEachPurpose : FileDialogTest, testing::WithParamInterface<TPurposeCase> {};

// Both dialogs show the one filter, "Файлы сохранений" for *.gaz, and can be resized.
TEST_P(FileDialogOfEachPurpose, ShowsTheSavedGamesFilterAndCanBeResized)
{
    TFileDialog dialog = Dialog(GetParam().purpose);
    Script.Then([](QWidget* window) {
        auto* fileDialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(fileDialog, nullptr);
        EXPECT_EQ(fileDialog->nameFilters(), QStringList{"Файлы сохранений (*.gaz)"});
        auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->count(), 1);
        EXPECT_EQ(types->currentText(), "Файлы сохранений");
        EXPECT_TRUE(fileDialog->isSizeGripEnabled());
        EXPECT_LT(fileDialog->minimumWidth(), fileDialog->maximumWidth());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(dialog.Execute(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(, FileDialogOfEachPurpose, testing::ValuesIn(Purposes), TRowName());

// A dialog that would open in the program's own folder, among its DLLs, opens in the player's
// Documents folder instead; one that would open anywhere else stays there.
TEST_P(FileDialogOfEachPurpose, OpensInDocumentsRatherThanAmongTheProgramsFiles)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString before = QDir::currentPath();
    TFileDialog dialog = Dialog(GetParam().purpose);
    auto opensIn = [&](const QString& folder) {
        // Where Qt's dialogs open next: the current directory, or the last folder one visited.
        EXPECT_TRUE(QDir::setCurrent(folder));
        QFileDialog(nullptr, QString(), folder).close();
        QString shown;
        Script.Then([&](QWidget* window) {
            shown = qobject_cast<QFileDialog*>(window)->directory().absolutePath();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.Execute(), std::nullopt);
        QDir::setCurrent(before);
        return shown;
    };
    EXPECT_EQ(opensIn(QCoreApplication::applicationDirPath()), QDir(documents).absolutePath());
    EXPECT_EQ(opensIn(Folder.QtPath()), QDir(Folder.QtPath()).absolutePath());
}

// The save dialog adds .gaz to a name typed without an extension, keeps one typed with it, and
// replaces an existing file without asking (a question would be an unexpected window here).
TEST_F(FileDialogTest, SaveAddsTheExtensionAndReplacesWithoutAsking)
{
    QFile existing(Path("old.gaz"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    TFileDialog save = Dialog(EPurpose::Save);
    Script.Then(TypeFileName(Path("new")))
        .Then(TypeFileName(Path("mine.gaz")))
        .Then(TypeFileName(Path("old.gaz")));
    EXPECT_EQ(save.Execute(), Path("new.gaz"));
    EXPECT_EQ(save.Execute(), Path("mine.gaz"));
    EXPECT_EQ(save.Execute(), Path("old.gaz"));
}

// The open dialog takes a name that does not exist: the load then says what is wrong.
TEST_F(FileDialogTest, OpenAcceptsAFileThatDoesNotExist)
{
    TFileDialog open = Dialog(EPurpose::Open);
    Script.Then(TypeFileName(Path("missing.gaz")));
    EXPECT_EQ(open.Execute(), Path("missing.gaz"));
}

// A dialog offers the file last chosen in it, in that file's folder; cancelling it keeps that name.
TEST_F(FileDialogTest, OffersTheFileLastChosenInIt)
{
    TFileDialog open = Dialog(EPurpose::Open);
    EXPECT_TRUE(open.FileName().isEmpty());
    const QString chosen = Path("game.gaz");
    Script.Then(TypeFileName(chosen));
    ASSERT_EQ(open.Execute(), chosen);

    Script.Then([&](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        EXPECT_EQ(FileNameEdit(window)->text(), "game.gaz");
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(Folder.QtPath()).absolutePath());
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(open.Execute(), std::nullopt);
    EXPECT_EQ(open.FileName(), chosen);
}

// F2 (the game's pause key) and Delete, with a file selected in the open dialog, neither rename nor
// delete it; a question or a rename box would come up here as an unexpected window.
TEST_F(FileDialogTest, F2AndDeleteChangeNoFile)
{
    TFileDialog open = Dialog(EPurpose::Open);
    ChooseASavedGame(open);
    QFile saved(Path("game.gaz"));

    Script.Then([path = Folder.QtPath()](QWidget* window) {
        struct TClose {
            QWidget* window;
            ~TClose() { QTest::keyClick(window, Qt::Key_Escape); } // also after a failed check
        } close{window};
        QAbstractItemView* view = nullptr;
        for (const char* name : {"listView", "treeView"}) { // the list and the detail view
            auto* candidate = window->findChild<QAbstractItemView*>(QString::fromLatin1(name));
            if (candidate != nullptr && candidate->isVisible()) {
                view = candidate;
            }
        }
        ASSERT_NE(view, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        // The folder is listed by a thread of the model's own; then the player clicks the file.
        const QString file = QDir(path).filePath(QStringLiteral("game.gaz"));
        [[maybe_unused]] const bool listed = QTest::qWaitFor(
            [&] { return model->index(file).isValid() && !model->isDir(model->index(file)); },
            5000);
        ASSERT_TRUE(model->index(file).isValid());
        view->setCurrentIndex(model->index(file));
        ASSERT_EQ(view->currentIndex().data().toString(), "game.gaz");
        // Keys reach the shortcuts only in the active window.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        if (auto* editor = view->viewport()->findChild<QLineEdit*>()) {
            editor->setText(QStringLiteral("renamed.gaz"));
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QTest::keyClick(view, Qt::Key_Delete);
    });
    EXPECT_EQ(open.Execute(), std::nullopt);
    EXPECT_EQ(QDir(Folder.QtPath()).entryList(QDir::Files), QStringList{"game.gaz"});
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "saved");
}

// The detail view shows a saved game's size, type and date whole, each column as wide as its text.
TEST_F(FileDialogTest, ShowsTheSizeTypeAndDateOfAFileWhole)
{
    TFileDialog open = Dialog(EPurpose::Open);
    ChooseASavedGame(open);

    Script.Then([file = Path("game.gaz")](QWidget* window) {
        struct TClose {
            QWidget* window;
            ~TClose() { QTest::keyClick(window, Qt::Key_Escape); } // also after a failed check
        } close{window};
        auto* details = window->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(details->isVisible());
        auto* model = qobject_cast<QFileSystemModel*>(details->model());
        ASSERT_NE(model, nullptr);
        // Listed by a thread of the model's own, with its details read after the name.
        const auto cell = [&](int column) { return model->index(file).siblingAtColumn(column); };
        [[maybe_unused]] const bool listed =
            QTest::qWaitFor([&] { return !cell(3).data().toString().isEmpty(); }, 5000);
        ASSERT_FALSE(cell(3).data().toString().isEmpty());
        QTest::qWait(0); // the columns fit themselves to what was listed
        QCoreApplication::processEvents();
        const QFontMetrics metrics(details->font());
        for (const int column : {1, 2, 3}) {
            const QString text = cell(column).data().toString();
            EXPECT_LE(metrics.horizontalAdvance(text), details->header()->sectionSize(column))
                << text.toStdString();
        }
    });
    EXPECT_EQ(open.Execute(), std::nullopt);
}

// The process's current directory is the same after the dialog as before, whatever happened to
// it while the dialog was open.
TEST_F(FileDialogTest, LeavesTheCurrentDirectoryAsItWas)
{
    const QString before = QDir::currentPath();
    TFileDialog save = Dialog(EPurpose::Save);
    Script.Then([&](QWidget* dialog) {
        QDir::setCurrent(Folder.QtPath());
        TypeFileName(Path("x"))(dialog);
    });
    EXPECT_EQ(save.Execute(), Path("x.gaz"));
    EXPECT_EQ(QDir::currentPath(), before);
}

// The end of the program closes an open dialog as cancelled, even with a name typed, and no
// dialog opens after it.
TEST_F(FileDialogTest, IsCancelledByTheEndOfTheProgram)
{
    TFileDialog save = Dialog(EPurpose::Save);
    Script.Then([&](QWidget* dialog) {
        FileNameEdit(dialog)->setText(Path("late"));
        Shutdown.Begin();
    });
    EXPECT_EQ(save.Execute(), std::nullopt);
    EXPECT_EQ(save.Execute(), std::nullopt);
    EXPECT_EQ(Script.Opened.size(), 1);
    EXPECT_FALSE(QFile::exists(Path("late.gaz")));
}

} // namespace
} // namespace brisvale::test
