// A list view printed with pages chosen past its end: no file, and the
// user is told.

#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "TitleListPrint.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

// Pages 3 to 5 lie past the end of the list, so Print returns false and leaves no file. The same
// object then prints page 1, which shows that the refusal leaves nothing behind that blocks a
// later print.
TEST(ListViewPrintRangeTest, PagesPastTheEndOfAListViewPrintNothingAndTheUserIsTold)
{
    testsupport::TempFolder temp;
    ProgramOptions.PrintDialog = false;
    TitleListPrint list(temp.file("liste.pdf"));
    FromPage = 3;
    ToPage = 5;
    {
        DialogAnswers answers;
        answers.Answer(mrOk);
        EXPECT_FALSE(list.Print());
        EXPECT_FALSE(QFile::exists(list.pdf));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, QStringLiteral("MsgNichtsGedruckt"));
    }
    FromPage = ToPage = 1;
    {
        DialogAnswers answers;
        EXPECT_TRUE(list.Print());
        EXPECT_TRUE(testsupport::pdfText(list.pdf).contains(QStringLiteral("Titel2")));
        EXPECT_TRUE(answers.Asked().empty());
    }
    // The page range and the dialog option are globals, so they are reset for the tests that
    // follow.
    FromPage = ToPage = 0;
    ProgramOptions.PrintDialog = true;
}
