#pragma once

#include <QObject>

#include <functional>

class QPrintDialog;
class QWidget;

// The printer set-up: the desktop's print dialog on the printer object's
// own QPrinter, so the choice (a printer, or a PDF file) and its page set-up
// are the object's at once. The dialog opens on the object's choice, the PDF
// file output included; on OK the object takes a changed choice over and
// reads the page again.
class TZorPrinterSetup : public QObject
{
    Q_OBJECT

public:
    explicit TZorPrinterSetup(QObject *parent = nullptr);
    // The dialog's result: 1 (OK) or 2 (Cancel).
    int Execute(QWidget *owner = nullptr);

    // Where the dialog is shown; tests answer it instead (they may change
    // the dialog's printer before they answer).
    using Runner = std::function<int(QPrintDialog &dialog)>;
    static void SetRunner(Runner runner);
};

// Told whenever a set-up dialog anywhere in the program took a printer or
// page set-up over, so that a window showing the printer (the print
// window's status bar) shows the one the next job goes to, whichever dialog
// chose it.
class TPrinterChoice : public QObject
{
    Q_OBJECT

public:
    static TPrinterChoice &Instance();

signals:
    void Changed();
};

// Takes over what a print dialog left in the printer object's QPrinter: the
// printer or PDF file chosen, and the page metrics.
void TakePrinterFromDialog();

// A job title made fit to name a file: no "/" (it would name a folder), no
// NUL, no dots or blanks at its end; "Druck" for no title.
QString FileNameOfTitle(const QString &title);
// The PDF file the set-up proposes for a job title: "<title>.pdf" in the
// current folder when it lies in the home folder, else in the home folder.
QString ProposedPdfFile(const QString &title);
