#pragma once

#include "RowPrinter.h"

class TPrinter;

// List rows printed through the printer object, so that a list view's
// PrintRow draws in the object's unit, with its page-break bookkeeping.
class ZorRowPrinter : public RowPrinter
{
public:
    explicit ZorRowPrinter(TPrinter &printer);
    // The object's painter while a document runs; null otherwise.
    QPainter *GetCanvas() override;
    int TextOutAligned(int x, int y, int alignment, const QString &text) override;
    int GetPrintWidth() override;

private:
    TPrinter &m_printer;
};
