/*
 * Checks the dialog that asks for a new medium number when the number of an imported medium is
 * already taken. The first three tests fill the dialog through Prepare and work its controls
 * directly, while the last one runs a real import and answers the dialog through its exec hook.
 * SetUp opens a database of three media with two recordings each, which hold the numbers 1 to 3.
 * The hook, the number question and the number mode are global, so TearDown sets them back for the
 * next test.
 */
#include "TDlgImpMediumNr.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "FocusShown.h"
#include "MediaModel.h"
#include "NumEdit.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TImgButton.h"
#include "TMediumInfo.h"
#include "TMyComboBox.h"
#include "XMLExport.h"
#include "XMLImport.h"
#include "XmlCommands.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

class TDlgImpMediumNrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString databaseFolder = folder.filePath(QStringLiteral("Nummern")) + QLatin1Char('/');
        MakeSampleCatalogue(databaseFolder, QStringLiteral("Nummern"), 3, 2);
        // Kept in a local because OpenDatabaseIni runs before the value is used.
        const QString tables = CurrentDBTablesFolder;
        OpenDatabaseIni(databaseFolder, QStringLiteral("Nummern"));
        ASSERT_EQ(OpenDatabaseFiles(tables), OpenResultOK);
    }

    void TearDown() override
    {
        // The hook in the last test captures that test's local variables by reference, so it must
        // not stay installed once the test has returned.
        TDlgImpMediumNr::SetExecHook({});
        SetImportMediumNumberQuestion({});
        MediaImportOptions.NumberMode = TImportNumberMode::ImportedPrefix;
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
    }

    QTemporaryDir folder;
};

// The medium is created but not inserted into the database, so the test frees it itself. It has no
// recordings, which gives the 0 in the second message and the placeholder in the title box.
TEST_F(TDlgImpMediumNrTest, ShowsTheMediumAndProposesTheNextNumber)
{
    TMediumInfo *imported = NewMediumInfo(MediumKindCassette);
    imported->Praefix = QStringLiteral("AB");
    imported->Nummer = 2;
    imported->Titel = QStringLiteral("Urlaub");
    TDlgImpMediumNr dialog;
    dialog.Prepare(imported);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Import von Medien-Informationen ..."));
    EXPECT_EQ(dialog.FLbMsg1->text(), QStringLiteral("Ein Medium mit der Nummer \"AB-2\" gibt es bereit!"));
    EXPECT_EQ(dialog.FLbMsg2->text(),
        QStringLiteral("Das zu importierende Medium mit der Nummer \"AB-2\" \nund dem "
                       "Titel \"Urlaub\"\nhat folgende 0 Titel/Aufnahmen:"));
    EXPECT_EQ(dialog.TBTitel->toPlainText(), QStringLiteral("(Keine Titel bzw. Aufnahmen!)"));
    EXPECT_FALSE(dialog.CBPraefix->isHidden());
    EXPECT_EQ(dialog.CBPraefix->currentText(), QStringLiteral("AB"));
    // Numbers count over all prefixes: after the sample's 1 to 3.
    EXPECT_EQ(dialog.NENummer->Value(), 4);
    EXPECT_EQ(dialog.TxtTrenner->text(), QStringLiteral("-"));
    // The picture is written just when the variable names a folder; no check depends on it.
    if (qEnvironmentVariableIsSet("TVX_RENDER_DIR"))
        dialog.grab().save(qEnvironmentVariable("TVX_RENDER_DIR") + QStringLiteral("/TDlgImpMediumNr.png"));
    FreeMediumInfo(imported);
}

// The medium's titles are read-only and show no caret: reached by Tab,
// the box shows that it has the focus, and the mark goes as Tab moves on.
TEST_F(TDlgImpMediumNrTest, TheFocusedTitlesShowTheirFocus)
{
    TMediumInfo *imported = NewMediumInfo(MediumKindCassette);
    imported->Nummer = 2;
    TDlgImpMediumNr dialog;
    dialog.Prepare(imported);
    dialog.show();
    dialog.activateWindow();
    // Qt gives a widget the keyboard focus only in an active window, so without this wait the Tab
    // steps below could come to nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.BtnOK->setFocus(Qt::TabFocusReason);
    const focusshown::Look look = focusshown::tabThrough(dialog.TBTitel);
    EXPECT_TRUE(look.reached);
    EXPECT_NE(look.focused, look.before);
    EXPECT_EQ(look.after, look.before);
    FreeMediumInfo(imported);
}

// Tries one dialog twice. Number 3 belongs to a sample medium, so OK brings up one message and the
// dialog is not accepted; number 9 is free, so the same click then accepts it.
TEST_F(TDlgImpMediumNrTest, OnlyAFreeNumberIsAccepted)
{
    TMediumInfo *imported = NewMediumInfo(MediumKindCassette);
    imported->Nummer = 2;
    TDlgImpMediumNr dialog;
    dialog.Prepare(imported);
    dialog.NENummer->SetValue(3);
    // Has to be in place before the click, because BtnOKClick itself brings up the message.
    DialogAnswers answers;
    answers.Answer(1);
    dialog.BtnOKClick();
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, QStringLiteral("MsgDoppelteNummer"));
    EXPECT_EQ(answers.Last().title, QStringLiteral("Doppelte Kassetten-Nummer!"));
    // The number in the text is formatted from the medium that holds 3, so the test does not
    // depend on how the sample's numbers are written.
    EXPECT_EQ(answers.Last().text,
        QStringLiteral(
            "Die Medien-Nummer \"%1\" gibt es schon!\n\nHinweis: Der Präfix hat keine Auswirkung auf\ndie "
            "Eindeutigkeit der Medien-Nummer.\n(Dies kann in \"Extras/Optionen\" geändert werden.)\n\nBitte "
            "geben Sie eine andere Nummer an.")
            .arg(MediumNumberText(MediumByNumber(QString(), 3))));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.NENummer->SetValue(9);
    dialog.BtnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    FreeMediumInfo(imported);
}

// Medium 1 is exported and read back into the same database, so its number is certain to be taken
// and the Ask mode has something to ask.
TEST_F(TDlgImpMediumNrTest, AMediaImportAsksThroughTheDialog)
{
    InstallExchangeXml();
    TMediumInfo *first = MediumByNumber(QString(), 1);
    ExportMediumXML(first, folder.filePath(QStringLiteral("m.xml")));
    MediaImportOptions.NumberMode = TImportNumberMode::Ask;
    int asked = 0;
    // Takes the user's part: enters a free number and presses OK. The counter shows that the
    // dialog came up once for the one medium.
    TDlgImpMediumNr::SetExecHook([&](TDlgImpMediumNr &dialog) {
        ++asked;
        dialog.NENummer->SetValue(77);
        dialog.BtnOKClick();
    });
    QString error;
    // False means that the import went well; on a failure the reason is in error.
    ASSERT_FALSE(ImportMedienXML(folder.filePath(QStringLiteral("m.xml")), error)) << error.toStdString();
    EXPECT_EQ(asked, 1);
    ASSERT_NE(MediumByNumber(QString(), 77), nullptr);
    // Each sample medium has two recordings, so 2 shows that they came along under the new number.
    EXPECT_EQ(MediumByNumber(QString(), 77)->AufnListe.Count(), 2);
}

} // namespace
