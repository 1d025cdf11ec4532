/*
 * Draws aligned text for printed rows and runs a print job on a QPrinter, or into a PDF when a
 * file name is given. BeginDoc creates the painter that marks the job as open; NewPage does
 * nothing without it, and EndDoc drops it, so a later BeginDoc starts afresh.
 */
#include "RowPrinter.h"

#include <QPainter>
#include <QPrinter>

int RowPrinter::TextOutAligned(int x, int y, int alignment, const QString &text)
{
    QPainter *canvas = GetCanvas();
    if (!canvas)
        return x;
    const QFontMetrics metrics = canvas->fontMetrics();
    const int width = metrics.horizontalAdvance(text);
    // Positions are the top of the text line, as on a VCL canvas.
    const int baseline = y + metrics.ascent();
    switch (alignment) {
    case 1: {
        // Here x is the middle of the text, and 0 means the middle of the print width: text 200
        // wide at x 500 starts at 400.
        const int centre = x == 0 ? GetPrintWidth() / 2 : x;
        canvas->drawText(centre - width / 2, baseline, text);
        return x;
    }
    case 2:
        canvas->drawText(x - width, baseline, text);
        return x;
    default:
        canvas->drawText(x, baseline, text);
        return x + width;
    }
}

QtRowPrinter::QtRowPrinter(const QString &pdfFileName)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    if (!pdfFileName.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfFileName);
    }
}

QtRowPrinter::~QtRowPrinter()
{
    // An open painter must end before the printer it draws on is destroyed.
    EndDoc();
}

bool QtRowPrinter::BeginDoc()
{
    if (m_painter)
        return true;
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get()))
        return false;
    m_painter = std::move(painter);
    return true;
}

void QtRowPrinter::NewPage()
{
    if (m_painter)
        m_printer->newPage();
}

void QtRowPrinter::EndDoc()
{
    if (!m_painter)
        return;
    m_painter->end();
    m_painter.reset();
}

int QtRowPrinter::GetPrintWidth()
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}
