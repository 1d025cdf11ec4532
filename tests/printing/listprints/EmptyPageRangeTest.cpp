// A page range that holds no page of the list, chosen in "Druckoptionen" of
// the print window as a user would: no job reaches the queue, no file is
// written, and the user is told so.

#include "ListPrintWindowFixture.h"

#include "TFrmPrintOptions.h"
#include "TImgButton.h"
#include "TMyRadioButton.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTabBar>

namespace {

class EmptyRangeTest : public ListPrintWindowFixture
{
protected:
    void TearDown() override
    {
        FrmPrintOptions()->SetExecHook({});
        FromPage = ToPage = 0;
        ListPrintWindowFixture::TearDown();
    }

    // The print window on the tab, its range over both cassettes.
    TFrmDrucken *OpenOnTwo(int tab)
    {
        TFrmDrucken *w = Open(tab);
        if (!w)
            return nullptr;
        QTabBar *bar = w->Register->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(w->Register->currentIndex()).center());
        return RangeUpTo(w, 2) ? w : nullptr;
    }

    // "Druckoptionen" answered with "Von Seite" from to.
    static void ChoosePages(int from, int to)
    {
        FrmPrintOptions()->SetExecHook([from, to](TFrmPrintOptions &f) {
            QTest::mouseClick(f.RBBereichVonBis, Qt::LeftButton);
            for (auto [edit, value] :
                { std::pair { f.EdtBisSeite, to }, std::pair { f.EdtVonSeite, from } }) {
                edit->setFocus();
                QTest::qWait(0);
                edit->selectAll();
                QTest::keyClicks(edit, QString::number(value));
            }
            f.BtnDrucken->setFocus();
            QTest::qWait(0);
            return int(mrOk);
        });
    }
};

TEST_F(EmptyRangeTest, PagesPastTheListsEndPrintNothingAndTheUserIsTold)
{
    start();
    PrinterScope queue({ QStringLiteral("PDF") }, QStringLiteral("PDF"), {}, {}, true);
    const QString queued = QDir::tempPath() + QStringLiteral("/PDF.job");
    Cassettes(2);
    form->show();
    ProgramOptions.PrintDialog = true;
    struct Case
    {
        const char *what;
        int tab;
        bool toFile;
    };
    const Case cases[] = {
        { "single-line list to the queue, 2 copies", TFrmDrucken::TabEListen, false },
        { "single-line list to a file", TFrmDrucken::TabEListen, true },
        { "multi-line list to the queue", TFrmDrucken::TabMListen, false },
        { "contents to a file", TFrmDrucken::TabInhalt, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFrmDrucken *w = OpenOnTwo(c.tab);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->SBStatus[1]->text(), QStringLiteral("2"));
        QFile::remove(queued);
        const QString pdf = temp.file(QStringLiteral("leer.pdf"));
        if (c.toFile) {
            ZorPrinter().SetPdfOutput(pdf);
        } else {
            ZorPrinter().SetPrinterIndex(0);
            ZorPrinter().GetHandle().setCopyCount(2);
        }

        // The list has one page; pages 3 to 5 hold nothing of it.
        ChoosePages(3, 5);
        DialogAnswers answers;
        answers.Answer(mrOk);
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        EXPECT_FALSE(QFile::exists(queued)) << "a job reached the queue";
        EXPECT_FALSE(QFile::exists(pdf)) << "a file was written";
        ASSERT_EQ(answers.Asked().size(), 1);
        const AskedDialog &asked = answers.Last();
        EXPECT_EQ(asked.name, QStringLiteral("MsgNichtsGedruckt"));
        EXPECT_EQ(asked.title, QStringLiteral("Drucken"));
        EXPECT_EQ(asked.text,
            QStringLiteral("Auf den gewählten Seiten steht nichts.\n\nEs wurde nichts gedruckt."));
        EXPECT_EQ(w->Buttons->currentIndex(), 0) << "the print is not over";

        // Page 1 is the list, printed without a word.
        ChoosePages(1, 1);
        DialogAnswers printed;
        QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        EXPECT_TRUE(printed.Asked().empty());
        const QString job = c.toFile ? pdf : queued;
        ASSERT_TRUE(QFile::exists(job));
        EXPECT_TRUE(testsupport::pdfText(job).contains(QStringLiteral("Film 1")));
        QFile::remove(job);
    }
}

} // namespace
