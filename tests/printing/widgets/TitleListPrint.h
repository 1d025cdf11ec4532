#pragma once

// A list view of two rows, "Titel1" and "Titel2", printed as
// "Ergebnisliste" into a PDF file on fake printers.

#include "FakePrinters.h"
#include "SortListViewPrint.h"
#include "TPrinter.h"
#include "TSortListView.h"

#include <QString>

struct TitleListPrint
{
    explicit TitleListPrint(const QString &file)
        : pdf(file)
    {
        view.AddColumn("Titel", 200, Qt::AlignLeft, 0, true);
        view.OnGetCellText = [](TSortListView *, int, int row, bool, QString &text) {
            text = QStringLiteral("Titel%1").arg(row + 1);
        };
        view.AddItems({ &rows[0], &rows[1] });
        ZorPrinter().SetPdfOutput(pdf, 300);
        how.Title = QStringLiteral("Ergebnisliste");
    }

    bool Print() { return PrintSortListView(nullptr, view, how); }

    PrinterScope printers;
    int rows[2] = {};
    TSortListView view;
    TSortListViewPrint how;
    const QString pdf;
};
