// "Druckoptionen" of the print window's list tabs comes before every other
// question of a list print, so that what the user is asked afterwards, and
// told, follows the pages chosen there.

#include "ListPrintWindowFixture.h"

#include "TFilterBox.h"
#include "TFrmPrintOptions.h"
#include "TListFilterGroup.h"
#include "TListPrintTab.h"
#include "TMyRadioButton.h"

#include <QRegularExpression>

namespace {

class PrintOptionsFirstTest : public ListPrintWindowFixture
{
protected:
    void TearDown() override
    {
        FrmPrintOptions()->SetExecHook({});
        FromPage = ToPage = 0;
        ListPrintWindowFixture::TearDown();
    }
};

TEST_F(PrintOptionsFirstTest, ThePageRangeIsAskedBeforeTheListIsJudged)
{
    start();
    // Two cassettes of 400 recordings: a single-line list of some twenty
    // pages.
    const auto tapes = Cassettes(2);
    for (TMediumInfo *m : tapes)
        for (int i = 0; i < 400; ++i)
            Recording(m, QStringLiteral("Titel %1").arg(i), 0, 60);
    form->show();
    ProgramOptions.PrintDialog = true;
    struct Case
    {
        const char *what;
        int tab;
        bool emptyFilter;
        const char *after; // the question after "Druckoptionen"
    };
    const Case cases[] = {
        { "a long single-line list", TFrmDrucken::TabEListen, false, "DlgGrosserDruck" },
        { "a single-line list with an empty filter", TFrmDrucken::TabEListen, true, "MsgFilter" },
        { "a multi-line list with an empty filter", TFrmDrucken::TabMListen, true, "MsgFilter" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFrmDrucken *w = Open(c.tab);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(RangeUpTo(w, 2));
        auto *page
            = w->findChild<TListPrintTab *>(c.tab == TFrmDrucken::TabEListen ? "TSEListen" : "TSMListen");
        ASSERT_NE(page, nullptr);
        TFilterBox *categories = page->GBFilter->FBKategorien;
        categories->SelectAll(!c.emptyFilter);
        ZorPrinter().SetPdfOutput(temp.file(QStringLiteral("liste.pdf")));

        DialogAnswers answers;
        answers.Answer(c.emptyFilter ? mrOk : mrNo);
        int askedBefore = -1;
        FrmPrintOptions()->SetExecHook([&](TFrmPrintOptions &options) {
            askedBefore = int(answers.Asked().size());
            QTest::mouseClick(options.RBBereichVonBis, Qt::LeftButton);
            return int(mrOk);
        });
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        EXPECT_EQ(askedBefore, 0) << "Druckoptionen came after another question, or not at all";
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, QString::fromLatin1(c.after));
        if (QString::fromLatin1(c.after) == QLatin1String("DlgGrosserDruck")) {
            // The whole list's length, whichever pages are then printed.
            EXPECT_TRUE(
                answers.Last().text.contains(QRegularExpression(QStringLiteral("Länge von 1\\d Seiten"))))
                << answers.Last().text.toStdString();
        }
        categories->SelectAll(true);
        FrmPrintOptions()->SetExecHook({});
    }
}

} // namespace
