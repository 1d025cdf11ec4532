// The pages a printed list needs, against the print loop itself.
#include "SortListViewPrint.h"

#include <gtest/gtest.h>

namespace {

// The print loop as the list print lays rows out: a row at the position,
// the position one line on, and a new page once the next line would pass
// the bottom (only for a row that follows).
int PagesPrinted(int rows, int lineHeight, int firstRowTop, int printBottom)
{
    int pages = 1;
    int y = firstRowTop;
    for (int row = 0; row < rows; ++row) {
        if (row > 0 && y + lineHeight > printBottom) {
            ++pages;
            y = firstRowTop;
        }
        y += lineHeight;
    }
    return pages;
}

} // namespace

TEST(ListPageCount, IsExactWhereTheEstimateFellShort)
{
    // rows × line height ÷ room + 1 said 96 pages for a list that prints 101
    // ("Seite 101/96"): a page holds only whole lines.
    EXPECT_EQ(909 * 10 / (195 - 100) + 1, 96);
    struct Case
    {
        int rows, line, top, bottom, pages;
    };
    const Case cases[] = {
        { 0, 45, 90, 540, 1 }, // a list without rows: one page with its header
        { 1, 45, 90, 540, 1 },
        { 10, 45, 90, 540, 1 }, // exactly full: no empty page after it
        { 11, 45, 90, 540, 2 },
        { 1010, 45, 90, 540, 101 },
        { 909, 10, 100, 195, 101 }, // 9 rows a page: the estimate said 96
        { 3, 50, 100, 120, 3 }, // a line taller than the room: one row a page
        { 5, 0, 100, 120, 1 },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ListPageCount(c.rows, c.line, c.top, c.bottom), c.pages) << c.rows << " " << c.line;
        if (c.line > 0) {
            EXPECT_EQ(PagesPrinted(c.rows, c.line, c.top, c.bottom), c.pages) << c.rows;
        }
    }
    for (int rows = 0; rows < 400; rows += 7) {
        for (int line : { 7, 13, 20, 33 }) {
            EXPECT_EQ(ListPageCount(rows, line, 40, 700), PagesPrinted(rows, line, 40, 700))
                << rows << "/" << line;
        }
    }
}
