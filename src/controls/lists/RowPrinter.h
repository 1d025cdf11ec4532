#pragma once

#include <QString>

#include <memory>

class QPainter;
class QPrinter;

// The least of a printer object that printing list rows needs: a canvas and
// text output at a point. The print subsystem's printer object can offer
// this; QtRowPrinter is the plain one over Qt's printer, used where a list
// prints on its own and by the tests (PDF output).
class RowPrinter
{
public:
    virtual ~RowPrinter() = default;
    // The drawing canvas of the current page; null before BeginDoc.
    virtual QPainter *GetCanvas() = 0;
    // Alignment 0 draws from x and returns x plus the text width; 1 centres
    // the text on x (0: the centre of the print area), 2 ends it at x; both
    // return x unchanged.
    virtual int TextOutAligned(int x, int y, int alignment, const QString &text);
    // Width of the print area in canvas units.
    virtual int GetPrintWidth() = 0;
};

// A RowPrinter over QPrinter, in device pixels (unit 0).
class QtRowPrinter : public RowPrinter
{
public:
    // Prints into a PDF file when a file name is given, else to the
    // default printer.
    explicit QtRowPrinter(const QString &pdfFileName = QString());
    ~QtRowPrinter() override;

    QPrinter &Printer() { return *m_printer; }
    // False when the printer cannot start a document.
    bool BeginDoc();
    void NewPage();
    void EndDoc();
    QPainter *GetCanvas() override { return m_painter.get(); }
    int GetPrintWidth() override;

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};
