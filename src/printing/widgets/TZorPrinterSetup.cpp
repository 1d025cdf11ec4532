#include "TZorPrinterSetup.h"

#include "EventGuard.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "TPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace {

TZorPrinterSetup::Runner &runner()
{
    static TZorPrinterSetup::Runner hook;
    return hook;
}

// What of the printer object's QPrinter says where a job goes.
struct OutputChoice
{
    QPrinter::OutputFormat format;
    QString fileName;
    QString printerName;
    bool operator==(const OutputChoice &) const = default;
};

OutputChoice choiceOf(const QPrinter &device)
{
    return { device.outputFormat(), device.outputFileName(), device.printerName() };
}

bool isFileOutputItem(const QComboBox *printers)
{
    const int file = printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
    return printers->currentIndex() == (file >= 0 ? file : printers->count() - 1);
}

// Qt's print dialog fills its printer list only when it is shown, and then
// offers the print system's default queue even for a printer that writes a
// PDF file; the set-up shows the program's file output as the current
// choice. Its confirming button sets a printer up, so it reads "OK", not
// Qt's "Drucken".
//
// Controls that would show a value and do nothing are not offered: the
// pages to print are chosen in "Druckoptionen" (the range group is hidden);
// the prints lay their pages out from the paper's corner by margins of
// their own, so the page set-up's margins are disabled; and Qt writes a PDF
// file's pages once each, so copies, their order and collation are
// disabled, at one copy, while the file output is chosen.
class SetupLook : public QObject
{
public:
    SetupLook(QPrintDialog &dialog, bool pdfFile)
        : m_dialog(dialog)
        , m_pdfFile(pdfFile)
    {
        // The page set-up is a dialog of its own, made when it is first
        // opened and again for each printer chosen.
        qApp->installEventFilter(this);
    }
    ~SetupLook() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return RunGuarded(true, [&]() -> bool {
            if (event->type() != QEvent::Show || !watched->isWidgetType())
                return false;
            auto *widget = static_cast<QWidget *>(watched);
            if (widget == &m_dialog)
                shown();
            else if (widget->isWindow() && within(widget))
                pageSetUpShown(widget);
            return false;
        });
    }

private:
    void shown()
    {
        if (auto *box = m_dialog.findChild<QDialogButtonBox *>()) {
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        }
        auto *printers = m_dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        if (!m_shown && printers) {
            if (m_pdfFile && !isFileOutputItem(printers)) {
                const int file
                    = printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
                printers->setCurrentIndex(file >= 0 ? file : printers->count() - 1);
            }
            // After Qt's own answer to the change, which sets the copies up
            // and proposes a file.
            Connect(printers, &QComboBox::currentIndexChanged, this, [this] {
                offerCopies();
                proposeFile();
            });
        }
        m_shown = true;
        if (auto *range = m_dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange")))
            range->hide();
        offerCopies();
        proposeFile();
    }

    void offerCopies()
    {
        const auto *printers = m_dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        const bool file = printers && isFileOutputItem(printers);
        auto *copies = m_dialog.findChild<QSpinBox *>(QStringLiteral("copies"));
        if (copies && file)
            copies->setValue(1);
        for (const char *name : { "copies", "collate", "reverse" })
            if (auto *control = m_dialog.findChild<QWidget *>(QLatin1String(name)))
                control->setEnabled(!file);
    }

    bool within(const QObject *object) const
    {
        for (; object; object = object->parent())
            if (object == &m_dialog)
                return true;
        return false;
    }

    // Qt proposes a file for a printer that has none yet (shown greyed for a
    // queue), named after the last job's title, which may hold a "/"
    // ("Medien-Nr./Pos."), and on some platforms no file at all but the
    // folder; the set-up proposes a file it can write.
    void proposeFile()
    {
        auto *fileName = m_dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        QPrinter *device = m_dialog.printer();
        if (fileName && device && device->outputFileName().isEmpty())
            fileName->setText(ProposedPdfFile(device->docName()));
    }

    // The page set-up's margins, and for a PDF file the print system's job
    // options (hold, billing, priority, banner pages), which a file never
    // reaches.
    void pageSetUpShown(QWidget *window)
    {
        if (auto *top = window->findChild<QWidget *>(QStringLiteral("topMargin")))
            if (QWidget *margins = top->parentWidget())
                margins->setEnabled(false);
        const auto *printers = m_dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        if (auto *job = window->findChild<QWidget *>(QStringLiteral("QCupsJobWidget")))
            job->setEnabled(!(printers && isFileOutputItem(printers)));
    }

    QPrintDialog &m_dialog;
    bool m_pdfFile;
    bool m_shown = false;
};

// Qt's dialog refuses a file in a folder that does not exist as "ist
// schreibgeschützt"; the set-up says what it is before Qt looks. Qt checks
// the fields when its button box accepts, so the confirming button reaches
// the box only through this check.
void RefuseMissingFolders(QPrintDialog &dialog)
{
    auto *box = dialog.findChild<QDialogButtonBox *>();
    QPushButton *ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
    if (!ok)
        return;
    QObject::disconnect(ok, &QAbstractButton::clicked, box, nullptr);
    Connect(ok, &QAbstractButton::clicked, box, [&dialog, box, ok] {
        const auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        if (printers && fileName && isFileOutputItem(printers)) {
            const QString file = QDir::cleanPath(fileName->text());
            const QString folder = QFileInfo(file).absolutePath();
            if (!QFileInfo(folder).isDir()) {
                TExtDialog *message = MakeMessage(&dialog, "MsgVerzeichnisFehlt", QString(), mtError,
                    { QStringLiteral("Die PDF-Datei \"%s\" kann nicht geschrieben werden:"),
                        QStringLiteral("das Verzeichnis \"%s\" gibt es nicht.") });
                message->ExecuteFmt({ file, folder });
                delete message;
                fileName->setFocus();
                return;
            }
        }
        emit box->clicked(ok);
        emit box->accepted();
    });
}

} // namespace

TZorPrinterSetup::TZorPrinterSetup(QObject *parent)
    : QObject(parent)
{ }

void TZorPrinterSetup::SetRunner(Runner hook)
{
    runner() = std::move(hook);
}

int TZorPrinterSetup::Execute(QWidget *owner)
{
    TPrinter &printer = ZorPrinter();
    printer.GetPrinterIndex();
    QPrinter &device = printer.GetHandle();
    const OutputChoice before = choiceOf(device);
    QPrintDialog dialog(&device, owner);
    dialog.setObjectName(QStringLiteral("ZorPrinterSetup1"));
    dialog.setWindowTitle(QStringLiteral("Drucker einrichten"));
    // Setting up a printer chooses no pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    const SetupLook look(dialog, printer.IsPdfOutput());
    RefuseMissingFolders(dialog);
    const int result = runner() ? runner()(dialog) : dialog.exec();
    if (result == QDialog::Accepted || result == mrOk) {
        // Where the dialog left the output as it found it, the object keeps
        // its choice: a queue stays the queue even where its jobs go to a
        // file, and only the page set-up is read again.
        if (choiceOf(device) == before)
            printer.ReadCapabilities();
        else
            TakePrinterFromDialog();
        emit TPrinterChoice::Instance().Changed();
        return mrOk;
    }
    return mrCancel;
}

QString FileNameOfTitle(const QString &title)
{
    QString name = title;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.remove(QChar(0));
    // A name ending in dots or blanks would read "Aufn..pdf".
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Druck") : name;
}

QString ProposedPdfFile(const QString &title)
{
    // The folder Qt proposes: the current one when it lies in the home
    // folder, else the home folder.
    const QString home = QDir::homePath();
    QString folder = QDir::currentPath();
    if (folder != home && !folder.startsWith(home + QLatin1Char('/')))
        folder = home;
    return folder + QLatin1Char('/') + FileNameOfTitle(title) + QStringLiteral(".pdf");
}

TPrinterChoice &TPrinterChoice::Instance()
{
    static TPrinterChoice instance;
    // A print that turns the page itself (the tables of contents and the
    // free-capacity list print upright, a too wide list view may turn it
    // across) changes what the next job gets as much as a dialog does.
    static const bool listening = [] {
        SetOrientationListener([] { emit instance.Changed(); });
        return true;
    }();
    Q_UNUSED(listening);
    return instance;
}

void TakePrinterFromDialog()
{
    TPrinter &printer = ZorPrinter();
    QPrinter &device = printer.GetHandle();
    if (device.outputFormat() == QPrinter::PdfFormat)
        printer.SetPdfOutput(device.outputFileName(), device.resolution());
    else
        printer.SetPrinter(device.printerName(), QString(), QString());
}
