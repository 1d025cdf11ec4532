/*
 * Forwards a list row's drawing to the printer object; while no document is printing, text output
 * draws nothing and returns its x unchanged.
 */
#include "ZorRowPrinter.h"

#include "TPrinter.h"

ZorRowPrinter::ZorRowPrinter(TPrinter &printer)
    : m_printer(printer)
{ }

QPainter *ZorRowPrinter::GetCanvas()
{
    return m_printer.Printing() ? &m_printer.GetCanvas().Painter() : nullptr;
}

int ZorRowPrinter::TextOutAligned(int x, int y, int alignment, const QString &text)
{
    return m_printer.Printing() ? m_printer.TextOutAligned(x, y, text, alignment) : x;
}

int ZorRowPrinter::GetPrintWidth()
{
    return m_printer.GetPrintWidth();
}
