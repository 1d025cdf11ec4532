#pragma once

// The real main window over a real database with the print window
// installed, a label and an inlay layout of its own, cassettes to queue and
// the printer object printing to PDF files.

#include "ShellFixture.h"

#include "DialogSeam.h"
#include "FakePrinters.h"
#include "ImageButtonKinds.h"
#include "InstallPrinting.h"
#include "PdfReader.h"
#include "TFrmDrucken.h"
#include "TLayoutInfo.h"
#include "TPrintDesign.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>

class PrintWindowFixture : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallPrinting();
    }

    void TearDown() override
    {
        TFrmDrucken::SetPrintStepHook({});
        TFrmDrucken::SetColourCheck({});
        ShellFixture::TearDown();
        for (auto &design : PrintDesigns())
            design = DefaultPrintDesign(pdBackLabel);
    }

    // A label layout of the kind on an A4 sheet: spine labels 147 x 20 mm
    // in one column from the top, top labels 80 x 46 mm in two columns from
    // 120 mm down.
    int LabelLayout(const QString &name, int typ, int backRows, int topRows)
    {
        LabelLayoutName = name;
        PageFormat = TPageFormat { typ, 2, 21000, 29700, 0 };
        BackLabelFormat = TLabelFormat { 2000, 14700, 1, backRows, 1000, 3000, 0, 0, 1, 1, false };
        TopLabelFormat = TLabelFormat { 4600, 8000, 2, topRows, 12000, 2000, 500, 0, 1, 1, false };
        const int number = SaveLabelLayout(true);
        AddLabelLayoutInfo(number, name);
        return number;
    }

    int InlayLayout(const QString &name, int breiteC)
    {
        InlayLayoutName = name;
        PageFormat = TPageFormat { 0, 2, 21000, 29700, 0 };
        InlayFormat = TInlayFormat {};
        InlayFormat.Hoehe = 9200;
        InlayFormat.BreiteA = 6200;
        InlayFormat.BreiteB = 1600;
        InlayFormat.BreiteC = breiteC;
        InlayFormat.TextDrehungA = 1;
        InlayFormat.TextDrehungB = 1;
        InlayFormat.TextDrehungC = 1;
        InlayFormat.RandOben = 1000;
        InlayFormat.RandLinks = 1500;
        InlayFormat.Spalten = 2;
        InlayFormat.Reihen = 3;
        InlayFormat.SpAbst = 500;
        InlayFormat.ReiAbst = 0;
        InlayFormat.SchnittMarken = true;
        InlayFormat.KnickMarken = true;
        InlayFormat.KnickLinien = true;
        const int number = SaveInlayLayout(true);
        AddInlayLayoutInfo(number, name);
        return number;
    }

    // Opens the print window on the tab with the layout chosen.
    TFrmDrucken *Open(int tab, int labelLayout = -1, int inlayLayout = -1)
    {
        form->ShowViewNumber(ViewDrucken, tab);
        auto *w = qobject_cast<TFrmDrucken *>(form->View(ViewDrucken)->Form());
        if (!w)
            return nullptr;
        Choose(w->CBEtikettName, labelLayout);
        Choose(w->CBEinlegerName, inlayLayout);
        return w;
    }

    static void Choose(QComboBox *combo, int layout)
    {
        const int index = layout >= 0 ? combo->findData(layout) : -1;
        if (index < 0)
            return;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    // Cassettes 1..count, each with one recording.
    std::vector<TMediumInfo *> Cassettes(int count, int first = 1)
    {
        std::vector<TMediumInfo *> media;
        for (int i = 0; i < count; ++i) {
            TMediumInfo *m = Cassette(first + i);
            Recording(m, QStringLiteral("Film %1").arg(first + i), 0, 3600);
            media.push_back(m);
        }
        return media;
    }

    static std::vector<int> Numbers(const std::vector<TMediumInfo *> &media)
    {
        std::vector<int> numbers;
        for (const TMediumInfo *m : media)
            numbers.push_back(m->LfdNr);
        return numbers;
    }

    // Lets a real display show the window for a while (the show tests).
    static void ShowFor(int ms) { testsupport::showFor({}, ms); }

    // Prints one full sheet of what the window has queued with the printer
    // left turned by a list printed across the page before: the sheet is
    // laid out upright and must come out so.
    static void PrintsUprightAfterALandscapeList(TFrmDrucken *w, const QString &pdf)
    {
        ZorPrinter().SetOrientation(poLandscape);
        DialogAnswers answers;
        answers.Answer(mrNo);
        w->BtnDrucken->click();
        ASSERT_EQ(testsupport::pdfPageCount(pdf), 1);
        const QImage page = testsupport::pdfPageImage(pdf, 1, 20);
        EXPECT_GT(page.height(), page.width());
    }

    // Prints to a PDF file of the test folder.
    QString PdfTarget(const QString &name)
    {
        const QString file = temp.file(name + QStringLiteral(".pdf"));
        ZorPrinter().SetPdfOutput(file, 600);
        return file;
    }

    // Word boxes of the PDF in 0.01 mm.
    static QRectF Box(const testsupport::PdfWord &word)
    {
        const double k = 2540.0 / 72.0;
        return QRectF(QPointF(word.xMin * k, word.yMin * k), QPointF(word.xMax * k, word.yMax * k));
    }

    PrinterScope printers;
};
