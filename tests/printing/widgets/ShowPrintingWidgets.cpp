// A child routine that shows the printing widgets on screen for a while, so
// that they can be looked at under a real display:
//   printing_widgets_tests --child ShowPrintingWidgets [milliseconds]
#include "TFrmPrintOptions.h"
#include "TPreview.h"
#include "TQDLKassVonBis.h"
#include "TQDLLayoutItem.h"
#include "testsupport.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

TVX_CHILD_ROUTINE(ShowPrintingWidgets)
{
    // Without an argument the windows stay for 20000 milliseconds. Text that is not a number turns
    // into 0, which closes them as soon as the event loop runs.
    const int ms = args.isEmpty() ? 20000 : args.first().toInt();
    // Shown with show() and not run modally, so it stands beside the second window. Both live on
    // the stack until exec returns.
    TFrmPrintOptions options;
    options.move(20, 20);
    options.show();

    QWidget controls;
    controls.setWindowTitle("Vorschau und Steuerelemente");
    auto *layout = new QVBoxLayout(&controls);
    auto *preview = new TPreview(&controls);
    preview->SetPrinterPage(false);
    preview->SetUserWidth(210);
    preview->SetUserHeight(297);
    preview->SetUserBorderX(8);
    preview->SetUserBorderY(8);
    preview->SetShowPrintRect(true);
    preview->setMinimumSize(300, 400);
    // The canvas counts in hundredths of a page unit, so this 210 by 297 page is 21000 by 29700.
    // The frame runs from 1500 to 19500 and leaves 1500 on either side; the font's pixel size is
    // in the same units.
    preview->OnPaint = [](TPreview *sender) {
        QPainter &p = *sender->Canvas();
        QFont font("Liberation Sans");
        font.setPixelSize(423);
        p.setFont(font);
        p.drawText(QPointF(1500, 2500), "Inhaltsverzeichnis");
        p.drawRect(1500, 3000, 18000, 6000);
    };
    layout->addWidget(preview, 1);
    auto *item = new TQDLLayoutItem(&controls);
    item->SetCaption("Aufn.-Länge");
    item->LoadFromItem(NewLayoutItem(5, 6, 1200, true));
    layout->addWidget(item);
    auto *range = new TQDLKassVonBis(&controls);
    range->SetCaption("Drucken der folgenden Medien: ");
    range->SetPraefix(true);
    range->SetPrefixItems({ "K", "D" });
    range->SetFromPrefix("K");
    range->SetFromNumber(12);
    range->SetChecked(true);
    layout->addWidget(range);
    controls.resize(420, 640);
    controls.move(420, 20);
    controls.show();
    // Has to be set before exec, which blocks until quit is called.
    QTimer::singleShot(ms, qApp, &QApplication::quit);
    return QApplication::exec();
}
