/*
 * Runs the modal folder chooser and checks both its yes/no answer and the folder it hands back.
 * Except for the layout test at the end, a test passes Run a start folder and a body that acts on
 * the open dialog; the call blocks until the dialog closes, so the body has to end it with OK,
 * Cancel or Escape. Boxes the dialog itself raises take their answers from a queue filled before
 * Run. Non-empty results are compared with their trailing slash.
 */
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "TDlgSelectDirectory.h"
#include "TImgButton.h"
#include "TabChainWalk.h"

#include <QDir>
#include <QLabel>

namespace {

const TDriveTypes AllDrives = TDriveType::dtUnknown | TDriveType::dtFloppy | TDriveType::dtFixed
    | TDriveType::dtNetwork | TDriveType::dtCDROM | TDriveType::dtRAM;

class SelectDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Paths are compared as strings, so links in the temporary path are resolved here;
        // canonicalPath() yields an empty string for a missing folder and otherwise no trailing
        // slash, hence the added one.
        root = QDir(temp.path()).canonicalPath() + "/";
        ASSERT_TRUE(QDir().mkpath(root + "Filme"));
    }
    bool Run(const QString &start, bool allowCreate, const std::function<void(TDlgSelectDirectory &)> &act,
        QString &folder)
    {
        // Registered first because the next call does not return until the dialog has closed.
        WhenShown<TDlgSelectDirectory>(act);
        return VerzeichnisAuswaehlen("Verzeichnis auswählen:", start, AllDrives, allowCreate, folder);
    }

    testsupport::TempFolder temp;
    QString root;
};

TEST_F(SelectDirectoryTest, AMissingStartFolderOpensOnItsNearestParent)
{
    QString folder;
    EXPECT_TRUE(Run(
        root + "Filme/Neu/Alt/", true,
        [&](TDlgSelectDirectory &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Verzeichnis auswählen ...");
            EXPECT_EQ(dialog.LbInfo->text(), "Verzeichnis auswählen:");
            // Neither Neu nor Alt exists, so Filme/Neu/Alt/ falls back two levels to Filme/; the
            // remembered folder and the selected node must agree.
            EXPECT_EQ(dialog.DirTreeView1->Directory(), root + "Filme/");
            EXPECT_EQ(dialog.DirTreeView1->NodePath(dialog.DirTreeView1->currentItem()), root + "Filme/");
            EXPECT_TRUE(dialog.BtnCreate->isVisible());
            EXPECT_TRUE(dialog.BtnCreate->isEnabled());
            dialog.BtnOK->click();
        },
        folder));
    EXPECT_EQ(folder, root + "Filme/");
}

TEST_F(SelectDirectoryTest, TabGoesFromTheTreeToTheNewFolderButtonAndOnToOK)
{
    QString folder;
    EXPECT_FALSE(Run(
        root + "Filme/", true,
        [&](TDlgSelectDirectory &dialog) {
            const auto expected = tabchain::screenOrder(&dialog);
            EXPECT_EQ(tabchain::names(expected),
                QStringList({ "DirTreeView1", "BtnCreate", "BtnOK", "BtnCancel" }));
            EXPECT_EQ(tabchain::names(tabchain::walk(expected.front(), &dialog)), tabchain::names(expected));
            QTest::keyClick(&dialog, Qt::Key_Escape);
        },
        folder));
}

TEST_F(SelectDirectoryTest, TheTopNodeGivesAnEmptyFolderAndCancelTheStartFolder)
{
    QString folder;
    EXPECT_TRUE(Run(
        root, false,
        [&](TDlgSelectDirectory &dialog) {
            EXPECT_FALSE(dialog.BtnCreate->isVisible());
            // The top node stands for no folder: creation is disabled, yet OK still succeeds with
            // an empty path.
            dialog.DirTreeView1->setCurrentItem(dialog.DirTreeView1->RootNode());
            EXPECT_FALSE(dialog.BtnCreate->isEnabled());
            dialog.BtnOK->click();
        },
        folder));
    EXPECT_EQ(folder, "");

    EXPECT_FALSE(Run(
        root + "Filme/", false,
        [&](TDlgSelectDirectory &dialog) {
            dialog.DirTreeView1->SetDirectory(root);
            dialog.BtnCancel->click();
        },
        folder));
    // The first run left folder empty, so this value shows that the call writes the start folder
    // even on Cancel, ignoring the move to root.
    EXPECT_EQ(folder, root + "Filme/");
}

TEST_F(SelectDirectoryTest, ANewFolderIsMadeAndSelected)
{
    DialogAnswers answers;
    // Queued before the dialog opens, as the click on BtnCreate asks for the name and finishes the
    // folder before it returns.
    answers.AnswerInput("Serien");
    QString folder;
    EXPECT_TRUE(Run(
        root + "Filme/", true,
        [&](TDlgSelectDirectory &dialog) {
            dialog.BtnCreate->click();
            EXPECT_EQ(dialog.DirTreeView1->Directory(), root + "Filme/Serien/");
            dialog.BtnOK->click();
        },
        folder));
    EXPECT_EQ(folder, root + "Filme/Serien/");
    EXPECT_TRUE(QFileInfo(root + "Filme/Serien").isDir());
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().title, "Neues Verzeichnis anlegen");
    EXPECT_EQ(answers.Last().text,
        "Es wird in \"" + root
            + "Filme/\"\nein neues Unterverzeichnis anglegt.\nGeben Sie bitte den Verzeichnisname ein:");
    EXPECT_EQ(answers.Last().maxLength, 255);
}

// A typed name is a single folder name: nothing leads out of the chosen
// folder or makes nothing.
TEST_F(SelectDirectoryTest, NamesThatAreNoFolderNameAreRefused)
{
    DialogAnswers answers;
    // A refused name uses up two answers, the input and the message's OK, after which the name is
    // asked for again.
    for (const char *bad : { "..", ".", "a/b", "/", "../Ausbruch" }) {
        answers.AnswerInput(bad);
        answers.Answer(mrOk);
    }
    answers.AnswerInput("Gut");
    QString folder;
    EXPECT_TRUE(Run(
        root + "Filme/", true,
        [&](TDlgSelectDirectory &dialog) {
            dialog.BtnCreateClick();
            dialog.BtnOK->click();
        },
        folder));
    EXPECT_EQ(folder, root + "Filme/Gut/");
    // Five bad names give two questions each and Gut one more: 5 * 2 + 1 = 11, all within a single
    // BtnCreateClick. Index 1 is thus the message about "..".
    ASSERT_EQ(answers.Asked().size(), 11);
    EXPECT_EQ(answers.Asked()[1].name, "MsgBadName");
    EXPECT_EQ(answers.Asked()[1].text,
        "Der Name \"..\" kann nicht als Verzeichnisname verwendet werden.\n\nEin Verzeichnisname darf nicht "
        "leer "
        "sein, keinen Schrägstrich \"/\" enthalten\nund nicht \".\" oder \"..\" lauten.");
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({ "Filme" }));
    EXPECT_EQ(QDir(root + "Filme").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({ "Gut" }));
    // Seen from Filme, ../Ausbruch would land directly under root.
    EXPECT_FALSE(QFileInfo(root + "Ausbruch").exists());

    // Cancelling the question makes nothing.
    answers.CancelInput();
    EXPECT_FALSE(Run(
        root + "Filme/", true,
        [&](TDlgSelectDirectory &dialog) {
            dialog.BtnCreateClick();
            dialog.BtnCancel->click();
        },
        folder));
    EXPECT_EQ(answers.Pending(), 0);
}

// A wrapping info text pushes the tree down; its bottom edge stays.
TEST_F(SelectDirectoryTest, AWrappingInfoTextPushesTheTreeDown)
{
    TDlgSelectDirectory shortInfo("DVD bzw. CD auswählen:", AllDrives, false);
    TDlgSelectDirectory longInfo(
        "Bitte wählen Sie das Laufwerk, in dem die DVD bzw. CD liegt, deren Inhalt zum "
        "Medium gehört:",
        AllDrives, false);
    ExpectLaidOutWhole(&shortInfo, "DlgSelectDirectory");
    shortInfo.show();
    longInfo.show();
    // Positions can be compared once the pending show and layout events have run.
    QApplication::processEvents();
    EXPECT_GT(longInfo.DirTreeView1->y(), shortInfo.DirTreeView1->y());
    EXPECT_EQ(longInfo.DirTreeView1->geometry().bottom(), shortInfo.DirTreeView1->geometry().bottom());
}

} // namespace
