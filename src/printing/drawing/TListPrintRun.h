#pragma once

class TPrinter;

// The page protocol every list print follows: after BeginDoc the first page
// is announced; rows, headings and footers are drawn only while the page is
// selected; at a page end a selected page gets its footer and, unless the
// sheet is still empty, a deferred page break, and the next page is
// announced. Skipped pages therefore leave no sheet. The print stops past
// the range's last page or when the printer was aborted.
class TListPrintRun
{
public:
    // The footer is drawn in the printer's unit, from its print area.
    explicit TListPrintRun(TPrinter &printer);

    // Starts the document and announces page 1.
    void Begin();
    // Whether the current page is printed.
    bool Selected() const;
    // Ends the current page and announces the next.
    void NextPage();
    // Past the range, or aborted: nothing more needs to be drawn.
    bool Done() const;
    // The footer of the last page, when selected, and the document's end.
    void End();

private:
    void footer();

    TPrinter &m_printer;
};
