#pragma once

// The print window with its list tabs, every page of a list printed, and
// the print dialog on again after each test.

#include "PrintWindowFixture.h"

#include "InstallListPrints.h"
#include "NumEdit.h"
#include "PageSelection.h"
#include "ProgramSettings.h"
#include "TIntInput.h"
#include "TMyCheckBox.h"
#include "TQDLKassVonBis.h"

#include <QLineEdit>
#include <QTest>

class ListPrintWindowFixture : public PrintWindowFixture
{
protected:
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        InstallListPrints();
        // The list commands are offered once the tabs are there.
        InstallPrinting();
        FromPage = ToPage = 0;
        OddPages = EvenPages = true;
    }
    void TearDown() override
    {
        ProgramOptions.PrintDialog = true;
        PrintWindowFixture::TearDown();
    }

    // The list tabs' range typed as a user does: "bis" ticked, the last
    // medium's number entered. False where the window shows no such range.
    static bool RangeUpTo(TFrmDrucken *w, int last)
    {
        auto *range = w->findChild<TQDLKassVonBis *>(QStringLiteral("KassVonBis2"));
        if (!range)
            return false;
        if (!range->Checked())
            range->CBBis->click();
        QLineEdit *to = range->EdtBisNummer->NumEdit();
        to->selectAll();
        QTest::keyClicks(to, QString::number(last));
        QTest::keyClick(to, Qt::Key_Return);
        return true;
    }
};
