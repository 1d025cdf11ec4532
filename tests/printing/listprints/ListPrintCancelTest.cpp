// A list print of several hundred pages, followed and stopped through the
// print window as a user would: the bar rises during the run, "Druck
// abbrechen" ends it before the next row or medium and aborts the job, and
// a click made during the print answers no later question.

#include "ListPrintWindowFixture.h"

#include "PrintRunWatcher.h"
#include "SampleCatalogue.h"
#include "TListFontPanel.h"
#include "TSEListen.h"
#include "TSInhalt.h"
#include "TSMListen.h"

#include <QFile>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>

namespace {

class ListPrintCancelTest : public ListPrintWindowFixture
{
protected:
    static constexpr int Media = 300;

    void SetUp() override
    {
        ListPrintWindowFixture::SetUp();
        // 300 media of 10 recordings: 3,000 rows (45 pages on one line each),
        // 300 sheets of contents, one for each medium.
        const QString folder = temp.file(QStringLiteral("Gross")) + QLatin1Char('/');
        MakeSampleCatalogue(folder, QStringLiteral("Gross"), Media, 10);
        KnownDatabases = { { QStringLiteral("Gross"), folder } };
        SetCurrentDatabase(folder, QStringLiteral("Gross"));
    }

    // The print window on the tab, its range over every medium.
    TFrmDrucken *OpenAll(int tab)
    {
        start();
        ProgramOptions.PrintDialog = false;
        form->show();
        TFrmDrucken *w = Open(tab);
        if (!w)
            return nullptr;
        QTabBar *bar = w->Register->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            if (w->Register->widget(i)->findChild<TQDLKassVonBis *>(QStringLiteral("KassVonBis2")))
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        return RangeUpTo(w, Media) ? w : nullptr;
    }

    static int Asked(const DialogAnswers &answers, const QString &name)
    {
        int n = 0;
        for (const AskedDialog &a : answers.Asked())
            n += a.name == name;
        return n;
    }
};

struct CancelCase
{
    const char *what;
    int tab;
    int cancelAt; // the bar's value at which "Druck abbrechen" is pressed
    int steps; // rows or media the list holds
};

TEST_F(ListPrintCancelTest, CancelDuringAListPrintAbortsTheJobAndStartsNoOther)
{
    const CancelCase cases[] = {
        { "contents, per medium", TFrmDrucken::TabInhalt, 20, Media },
        { "multi-line list, per row", TFrmDrucken::TabMListen, 150, Media * 10 },
        { "single-line list, per row", TFrmDrucken::TabEListen, 400, Media * 10 },
    };
    for (const CancelCase &c : cases) {
        SCOPED_TRACE(c.what);
        TFrmDrucken *w = OpenAll(c.tab);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SBStatus[1]->text(), QString::number(Media));
        const QString pdf = PdfTarget(QStringLiteral("abbruch-%1").arg(c.tab));
        DialogAnswers answers;
        answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrYes); });
        PrintRunWatcher user(c.cancelAt, PrintRunWatcher::PressCancel);
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        // Whatever the event loop still held is handled now.
        QCoreApplication::processEvents();

        user.ExpectStoppedEarly(c.steps);
        // The job was aborted: no document, and the run ended right after the
        // press, far from the list's end.
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_FALSE(ZorPrinter().Printing());
        EXPECT_LE(w->ExtProgressBar1->value(), c.cancelAt + 1);
        EXPECT_EQ(w->Buttons->currentIndex(), 0);
        if (c.tab == TFrmDrucken::TabEListen) {
            ASSERT_EQ(Asked(answers, QStringLiteral("DlgGrosserDruck")), 1) << "a second print was started";
            EXPECT_TRUE(answers.Asked().first().text.contains(QStringLiteral("Seiten!")));
            const int pages = answers.Asked().first().text.section(QLatin1Char(' '), 6, 6).toInt();
            EXPECT_EQ(pages, 45) << answers.Asked().first().text.toStdString();
        }
        EXPECT_TRUE(answers.Asked().size() <= 1);

        // The next print runs whole again.
        if (c.tab == TFrmDrucken::TabInhalt) {
            FromPage = ToPage = 1;
            QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
            EXPECT_TRUE(QFile::exists(pdf));
            FromPage = ToPage = 0;
        }
        form->CloseDatabase(false);
        form.reset();
    }
}

// The click lands after the last row was drawn, while the job is still
// ending: it was made during the print and must not press "&Drucken" once
// the buttons are back, which would start the same print and ask again.
TEST_F(ListPrintCancelTest, AClickMadeDuringThePrintAnswersNoLaterQuestion)
{
    TFrmDrucken *w = OpenAll(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    const QString pdf = PdfTarget(QStringLiteral("klick"));
    DialogAnswers answers;
    answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrNo); });
    answers.Answer(mrYes);
    PrintRunWatcher user(-1, PrintRunWatcher::QueueClickOnCancel);
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    ASSERT_TRUE(user.Acted());
    EXPECT_EQ(w->Buttons->currentIndex(), 0);
    // The event loop runs on: whatever it still held goes where it lands.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Asked(answers, QStringLiteral("DlgGrosserDruck")), 1) << "the click started a second print";
    EXPECT_EQ(answers.Asked().size(), 1);
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace

namespace {

// "Druck abbrechen" pressed as the window system hands a click over: the
// press and release reach the native window first, which passes them to the
// button; the print's input guard must let them through there.
TEST_F(ListPrintCancelTest, CancelClickedThroughTheWindowSystemStopsThePrint)
{
    TFrmDrucken *w = OpenAll(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    const QString pdf = PdfTarget(QStringLiteral("fenster"));
    DialogAnswers answers;
    answers.Answer(mrYes);
    PrintRunWatcher user(300, PrintRunWatcher::PostClickOnCancel);
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    QCoreApplication::processEvents();
    user.ExpectStoppedEarly(Media * 10);
    EXPECT_LE(w->ExtProgressBar1->value(), 310);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(answers.Asked().size(), 1);
}

// A late range: the single-line list walks its first 29 pages without
// drawing them, row by row, and a cancel pressed meanwhile ends the run
// there, before the range's first page was reached.
TEST_F(ListPrintCancelTest, CancelWhileTheSkippedPagesAreWalkedStopsTheRun)
{
    TFrmDrucken *w = OpenAll(TFrmDrucken::TabEListen);
    ASSERT_NE(w, nullptr);
    const QString pdf = PdfTarget(QStringLiteral("spaet"));
    FromPage = 30;
    ToPage = 45;
    DialogAnswers answers;
    answers.Answer(mrYes);
    PrintRunWatcher user(200, PrintRunWatcher::PressCancel);
    QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
    QCoreApplication::processEvents();
    user.ExpectStoppedEarly(Media * 10);
    EXPECT_LT(PageCounter, 30) << "the run went on to the range";
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(ZorPrinter().Printing());
    FromPage = ToPage = 0;
}

} // namespace
