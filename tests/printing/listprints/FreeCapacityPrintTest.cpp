/*
 * Drives the free-capacity dialog by mouse clicks and checks the PDF that its print button leaves.
 * Each test saves tapes with a length, updates their occupancy and searches; the rows found are
 * what the print lists. Printer target, page selection and print options are globals, so SetUp and
 * TearDown bring them to a known state around each test.
 */
#include "LendingFixture.h"

#include "CassetteOccupancy.h"
#include "FakePrinters.h"
#include "InstallListPrints.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "PrintRunWatcher.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmPrintOptions.h"
#include "TImgButton.h"
#include "TNumUpDown.h"

#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

namespace {

class FreeCapacityPrintTest : public LendingFixture
{
protected:
    void SetUp() override
    {
        LendingFixture::SetUp();
        InstallListPrints();
        // An earlier test may have narrowed this selection; zero bounds with both parities on let
        // every page through.
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
    }
    void TearDown() override
    {
        SetFreeCapacityPrinter({});
        ProgramOptions.PrintDialog = true;
        LendingFixture::TearDown();
    }
    PrinterScope printers;
};

// As a user would: searching for three hours of LongPlay, which need 90
// minutes of tape, and printing what was found.
TEST_F(FreeCapacityPrintTest, TheSearchPrintsTheTapeItLookedFor)
{
    TMediumInfo *tape = Medium(7, QStringLiteral("Leer"));
    // The length is in seconds: 240 * 60 = 14400, a four-hour tape, well above the 90 minutes
    // searched for.
    tape->Kassette()->Laenge = 240 * 60;
    SaveMedium(tape);
    // Comes after the length is set and saved; the empty tape then yields the single row asserted
    // below.
    UpdateCassetteOccupancy(tape);
    TFrmFreieKapazitaet dialog;
    dialog.show();
    dialog.NUDSuchWert->SetValue(180);
    dialog.CBLongPlay->setChecked(true);
    QTest::mouseClick(dialog.BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(dialog.LVListe->topLevelItemCount(), 1);
    ASSERT_TRUE(dialog.BtnDrucken->isEnabled());

    // "Druckoptionen" cancelled: nothing printed.
    const QString cancelled = home.file("cancelled.pdf");
    ZorPrinter().SetPdfOutput(cancelled, 600);
    ProgramOptions.PrintDialog = true;
    // The hook answers in place of the modal options window, which would otherwise wait for a
    // user: 2 cancels, and 1 further down accepts.
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &) { return 2; });
    QTest::mouseClick(dialog.BtnDrucken, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(cancelled));

    const QString file = home.file("free.pdf");
    ZorPrinter().SetPdfOutput(file, 600);
    FrmPrintOptions()->SetExecHook([](TFrmPrintOptions &) { return 1; });
    QTest::mouseClick(dialog.BtnDrucken, Qt::LeftButton);
    FrmPrintOptions()->SetExecHook({});
    const QString text = testsupport::pdfText(file);
    EXPECT_TRUE(text.contains("Freie Kapazitäten / Leerstellen")) << text.toStdString();
    EXPECT_TRUE(text.contains("(Gesucht wurden Leerstellen >= 90 Minuten)")) << text.toStdString();
    EXPECT_TRUE(text.contains("007"));
}

// The print of the found stretches is followed in its own box: the bar
// rises with the rows, "Druck abbrechen" there stops the print before the
// list's end, and no file is left.
TEST_F(FreeCapacityPrintTest, CancelInTheRunsBoxStopsTheListAndLeavesNoFile)
{
    constexpr int tapes = 120;
    for (int i = 1; i <= tapes; ++i) {
        TMediumInfo *tape = Medium(i);
        tape->Kassette()->Laenge = 240 * 60;
        SaveMedium(tape);
        UpdateCassetteOccupancy(tape);
    }
    TFrmFreieKapazitaet dialog;
    dialog.show();
    dialog.NUDSuchWert->SetValue(60);
    QTest::mouseClick(dialog.BtnSuchen, Qt::LeftButton);
    ASSERT_EQ(dialog.LVListe->topLevelItemCount(), tapes);
    ProgramOptions.PrintDialog = false;
    const QString file = home.file("abbruch.pdf");
    ZorPrinter().SetPdfOutput(file, 300);
    // Must exist before the click, because mouseClick returns only after the run has ended. It
    // presses cancel at bar value 40 of the 120 rows.
    PrintRunWatcher user(40, PrintRunWatcher::PressCancel);
    QTest::mouseClick(dialog.BtnDrucken, Qt::LeftButton);
    user.ExpectStoppedEarly(tapes);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(ZorPrinter().Printing());
}

} // namespace
