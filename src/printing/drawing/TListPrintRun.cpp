/*
 * Takes a list print through the printer page by page: Begin, then rows while Selected, NextPage
 * at a page end until Done, and finally End. A page's footer has to be drawn before the next page
 * is announced.
 */
#include "TListPrintRun.h"

#include "OutStuff.h"
#include "PageSelection.h"
#include "TPrinter.h"

TListPrintRun::TListPrintRun(TPrinter &printer)
    : m_printer(printer)
{ }

void TListPrintRun::Begin()
{
    m_printer.BeginDoc();
    PageIsSelected(true);
}

bool TListPrintRun::Selected() const
{
    return PageSelected && m_printer.Printing();
}

void TListPrintRun::footer()
{
    PrintFrameLeft = m_printer.GetPrintLeft();
    PrintFrameTop = m_printer.GetPrintTop();
    PrintFrameRight = m_printer.GetPrintRight();
    PrintFrameBottom = m_printer.GetPrintBottom();
    PrintPageFooter(m_printer.GetCanvas().Painter(), 0, m_printer.Units());
}

void TListPrintRun::NextPage()
{
    if (!m_printer.Printing())
        return;
    if (PageSelected) {
        footer();
        if (!m_printer.PageEmpty())
            m_printer.NewPage(false);
    }
    PageIsSelected(false);
}

bool TListPrintRun::Done() const
{
    return !m_printer.Printing() || m_printer.Aborted() || PagesPastRange();
}

void TListPrintRun::End()
{
    if (!m_printer.Printing())
        return;
    // While a page break is pending, NextPage has already given the last sheet its footer, so none
    // is drawn here.
    if (PageSelected && !m_printer.PagePending())
        footer();
    m_printer.EndDoc();
}
