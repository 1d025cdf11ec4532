// The main window's printer parts: the printer message of the exception
// handler, the printer check and the printer set-up command.

#include "TFrmMenue.h"

#include "MessageParts.h"
#include "TExtDialog.h"
#include "TPrinter.h"
#include "TView.h"
#include "TZorPrinterSetup.h"

namespace {

// The texts of the printer messages break lines with "\r"; the message box
// breaks them with "\n".
QString lines(const char *text)
{
    // Each "\r" turns into one "\n", so "\r\r" leaves an empty line; a text with "\r\n" would come
    // out with two breaks.
    return QString::fromUtf8(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Gives an empty name when no printer exists, so the messages then show empty quotes.
QString currentPrinterName()
{
    return ZorPrinterExists() ? ZorPrinter().PrinterName() : QString();
}

} // namespace

// Has to run before the other printer methods, which use these dialogs without a null check.
void TFrmMenue::createPrinterDialogs()
{
    // ExecuteFmt gets the printer name, the error text and the advice, in the order of the "%s"
    // marks. The last two marks stand side by side, so the advice must bring its own leading line
    // breaks.
    MsgPrinterException
        = MakeMessage(this, "MsgPrinterException", QStringLiteral("Fehler bei Zugriff auf Drucker!"), mtError,
            { QStringLiteral("Beim Zugriff auf den Drucker \"%s\""),
                QStringLiteral("trat folgender Fehler auf:"), QStringLiteral("%s%s") });
    MsgPrinterError = MakeMessage(this, "MsgPrinterError", QStringLiteral("Hinweis!"), mtInformation,
        { QStringLiteral("Der ausgewählte Drucker \"%s\""), QStringLiteral("ist derzeit nicht verfügbar."),
            QString(), QStringLiteral("%s") });
    ZorPrinterSetup1 = new TZorPrinterSetup(this);
    ZorPrinterSetup1->setObjectName(QStringLiteral("ZorPrinterSetup1"));
}

void TFrmMenue::reportPrinterException(const QString &message)
{
    QString advice;
    // The match is on the exact wording. Any other message, even one differing by a full stop, is
    // shown with an empty advice.
    if (message == QStringLiteral("Ausgewählter Drucker ist ungültig")
        || message == QStringLiteral("Operation auf ausgewähltem Drucker nicht verfügbar"))
        advice = lines("\r\rVermutlich ist der ausgewählte Drucker ein Netzwerk-Drucker\r"
                       "und derzeit wegen Netzproblemen nicht verfügbar!\r\r"
                       "Eventuell kann das Problem dadurch gelöst werden,\r"
                       "dass über \"Systemsteuerung/Drucker\" ein anderer\r"
                       "(verfügbarer) Drucker als Standard-Drucker ausgewählt\r"
                       "und dieses Programm neu gestartet wird.");
    MsgPrinterException->ExecuteFmt({ currentPrinterName(), message, advice });
}

// Stays silent while the printer is available. With setup set, it also tries to select another
// printer; otherwise it only advises the user to do so.
void TFrmMenue::ReportPrinterProblem(bool setup)
{
    if (PrinterAvailable())
        return;
    // Read before SelectNonFaxPrinter can change the selection: the message names the unavailable
    // printer, while the advice reads the name again for the new one.
    const QString name = currentPrinterName();
    QString advice;
    if (setup) {
        if (SelectNonFaxPrinter())
            advice = QStringLiteral("Es wurde automatisch der Drucker \"%1\" ausgewählt.")
                         .arg(currentPrinterName());
        else
            advice = QStringLiteral(
                "Aus diesem Grund kann das Dialog-Fenster \"Drucker einrichten\" nicht angezeigt "
                "werden!");
    } else {
        advice = lines("Es wird empfohlen einen anderen, verfügbaren Drucker auszuwählen!\r"
                       "(Einige Funktionen des Programms könnten sonst fehlerhaft\r"
                       "oder überhaupt nicht funktionieren!)");
    }
    MsgPrinterError->ExecuteFmt({ name, advice });
}

void TFrmMenue::MIDruEinrichtenClick()
{
    // The print window sets the printer up itself, to show it afterwards.
    if (TView *view = FViews.value(ShownView); view && view->SetUpPrinter())
        return;
    ReportPrinterProblem(true);
    ZorPrinterSetup1->Execute(this);
    // Checked again after the dialog, because the printer selected by then may still be
    // unavailable.
    ReportPrinterProblem(false);
}
