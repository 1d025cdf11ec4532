/*
 * Shows a list of item pointers as rows under a draggable column header, and asks the owner's
 * hooks for texts, widths, comparisons, sort keys and custom drawing. A change to the items runs
 * through layout, sorting and repainting, or waits for the end of an open update. Layout derives
 * the row height, header geometry and scroll ranges that painting, hit testing and scrolling all
 * read. The selection lives in a list, which keeps its order, and a set for quick lookup; both
 * must change together. The current row is a separate index, carried by its item through sorts and
 * deletions.
 */
#include "TSortListView.h"

#include "EventGuard.h"
#include "SortKeyTable.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QWheelEvent>

#include <algorithm>
#include <stdexcept>

namespace {

// Pixels kept free on each side of a cell's text. Drawing, column fitting and the hint test must
// agree on it: a text 92 pixels wide needs a column of 92 + 2 * 4 = 100.
constexpr int cellMargin = 4;

} // namespace

// Connects the header's hooks to this list and ends with a layout pass, so that the row height and
// scroll ranges are worked out before the first item arrives.
TSortListView::TSortListView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_header(new TSLVHeader(this))
{
    setObjectName(QStringLiteral("TSortListView"));
    resize(185, 120);
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    // Without tracking, move events come only while a button is held, and hovering would never arm
    // the cell hint.
    viewport()->setMouseTracking(true);
    // PaintRows covers the whole viewport itself, first the rows and then the rest below them, so
    // a background fill would be painted twice.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(10);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // The vertical bar counts rows and the horizontal one pixels, so a single step is one row here
    // but 10 pixels there.
    verticalScrollBar()->setSingleStep(1);

    m_header->DragReorder = true;
    m_header->HotTrack = true;
    m_header->OnDrawSection = [this](QPainter &painter, TSLVHeaderSection *section, const QRect &rect,
                                  bool pressed) { DrawSection(painter, section, rect, pressed); };
    m_header->OnDrawFiller = [this](QPainter &painter, const QRect &rect) { DrawFiller(painter, rect); };
    m_header->OnSectionClick = [this](TSLVHeaderSection *section) { HeaderSectionClick(section); };
    m_header->OnSectionEndDrag = [this] { viewport()->update(); };
    // The layout is redone at each report, so the horizontal scroll range follows the column width
    // while the divider is still moving.
    m_header->OnSectionTrack = [this](TSLVHeaderSection *, int, TSectionTrackState state) {
        m_tracking = state != TSectionTrackState::tsTrackEnd;
        UpdateLayout();
        viewport()->update();
    };
    m_header->OnSectionUpdated = [this] {
        // The sort column follows the column that carries the arrow.
        if (SortColumn >= 0) {
            // The first column with an arrow wins, which is why SetSortColumn clears the old arrow
            // before it sets a new one. If the arrow's column has moved from position 2 to 0,
            // SortColumn becomes 0.
            for (int i = 0; i < Columns().Count(); ++i)
                if (Columns()[i]->ImageIndex() >= 0) {
                    SortColumn = i;
                    break;
                }
        }
        UpdateLayout();
        viewport()->update();
    };
    m_header->OnDividerDblClick = [this](TSLVHeaderSection *section) { FitColumnToText(section->Index()); };
    // HeaderMenu is read when the menu is asked for, so it can be assigned after construction.
    m_header->OnContextMenu = [this](QPoint globalPos) {
        if (HeaderMenu)
            HeaderMenu->popup(globalPos);
    };

    // The delay runs from the moment the mouse enters a cut-off cell; moves inside that cell do
    // not restart it.
    m_hintTimer.setInterval(500);
    m_hintTimer.setSingleShot(true);
    Connect(&m_hintTimer, &QTimer::timeout, this, &TSortListView::ShowCellHint);
    UpdateLayout();
}

TSortListView::~TSortListView() = default;

// Changes more than the header style: HeaderSectionClick and DrawSection read the same flag, so
// switching it off also stops sorting by click and hides the sort arrow and the hover highlight.
void TSortListView::SetColumnClick(bool value)
{
    m_columnClick = value;
    m_header->HeaderStyle = value ? TSLVHeader::Style::hsButtons : TSLVHeader::Style::hsFlat;
    m_header->update();
}

// Zero returns to the height of the font. UpdateLayout raises a negative value to 1.
void TSortListView::SetRowHeight(int value)
{
    m_rowHeightSetting = value;
    UpdateLayout();
    viewport()->update();
}

// The width passes through the section's default limits, so 12000 is stored as 10000. OrgIndex,
// NewIndex and OrgWidth are left for Loaded to fill in.
TSLVHeaderSection *TSortListView::AddColumn(
    const QString &caption, int width, Qt::Alignment colAlignment, int tag, bool visible)
{
    TSLVHeaderSection *section = Columns().Add();
    section->SetCaption(caption);
    section->SetWidth(width);
    section->ColAlignment = colAlignment;
    section->Tag = tag;
    section->SetVisible(visible);
    return section;
}

// Call this once, after the columns are added and while they still stand in their original order,
// because the present positions and widths become the reference for later resets. A repeated call
// would hand SetSortColumn the column already sorted by, which reverses the direction.
void TSortListView::Loaded()
{
    for (int i = 0; i < Columns().Count(); ++i) {
        TSLVHeaderSection *section = Columns()[i];
        section->OrgIndex = i;
        section->NewIndex = i;
        section->OrgWidth = section->Width();
    }
    SetSortColumn(DefaultSort);
}

// Gives null outside the list instead of failing, so callers may pass ItemIndex while it is -1.
void *TSortListView::GetItem(int index) const
{
    if (index < 0 || index >= GetItemCount())
        return nullptr;
    return m_items[size_t(index)];
}

// Here n counts in the order in which the rows were selected, not from top to bottom.
void *TSortListView::GetSelItem(int n) const
{
    if (n < 0 || n >= GetSelCount())
        return nullptr;
    return m_selList[size_t(n)];
}

int TSortListView::GetTopIndex() const
{
    return verticalScrollBar()->value();
}

// One past the last row to paint, counting a row that is cut off at the bottom. With 6 rows per
// page and top row 10 this is 16, or the item count if that is smaller.
int TSortListView::GetVisibleEnd() const
{
    return std::min(GetTopIndex() + m_rowsPerPage, GetItemCount());
}

QRect TSortListView::RowsArea() const
{
    return viewport()->rect();
}

// Depends on m_rowHeight, so UpdateLayout asks for it only after settling the row height.
int TSortListView::HeaderHeight() const
{
    return m_rowHeight + 12;
}

// The order matters: row height, then header height and margins, then the viewport size, then the
// scroll ranges derived from it. Call it whenever the font, row height, columns or number of items
// change.
void TSortListView::UpdateLayout()
{
    // Setting the margins or scroll ranges can resize the viewport and lead back here through
    // resizeEvent; the flag ends that recursion.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const QFontMetrics metrics(font());
    m_rowHeight = m_rowHeightSetting != 0 ? m_rowHeightSetting : metrics.height();
    // The row height is a divisor here, in ItemAtPos, in ScrollIntoView and in keyPressEvent, so
    // it must not be zero.
    if (m_rowHeight <= 0)
        m_rowHeight = 1;
    const int headerHeight = HeaderHeight();
    // The margin moves the viewport down, so it has to be set before the geometry is read. The
    // header then fills the strip that was freed above it.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect view = viewport()->geometry();
    m_header->setGeometry(view.left(), view.top() - headerHeight, view.width(), headerHeight);

    const int headerWidth = m_header->SectionsWidth();
    QScrollBar *horz = horizontalScrollBar();
    horz->setRange(0, std::max(0, headerWidth - view.width()));
    horz->setPageStep(std::max(1, view.width()));
    // Full rows set the scroll range, while a cut-off row counts only for painting. A view 105
    // pixels high with rows of 20 has 5 full rows and 6 to paint; with 50 items the top row can
    // reach 45, where the last row is completely visible.
    const int fullRows = view.height() / m_rowHeight;
    m_rowsPerPage = fullRows + (view.height() % m_rowHeight != 0 ? 1 : 0);
    QScrollBar *vert = verticalScrollBar();
    vert->setRange(0, std::max(0, GetItemCount() - fullRows));
    vert->setPageStep(std::max(1, fullRows));
    // The new range may have clamped the scroll value, so the header takes its offset only now.
    m_header->SetOffset(horz->value());
    m_inLayout = false;
    // Runs after the flag is cleared and brings the current row back into view, even if the user
    // had scrolled away from it before this pass.
    ScrollIntoView(ItemIndex);
}

void TSortListView::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::resizeEvent(event);
        UpdateLayout();
    });
}

// The header does not take its font from the viewport, so it is handed the new one before the row
// height is worked out again.
void TSortListView::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            m_header->setFont(font());
            UpdateLayout();
            viewport()->update();
        }
    });
}

// Nothing is shifted on screen: the rows are painted from the scroll bar values, so the viewport
// is simply redrawn. The hint goes first because its rectangle belongs to the old scroll position.
// Each hook is called only if its own direction moved.
void TSortListView::scrollContentsBy(int dx, int dy)
{
    RunGuarded([&] {
        HideHint();
        m_header->SetOffset(horizontalScrollBar()->value());
        viewport()->update();
        if (dx != 0 && OnHorzScroll)
            OnHorzScroll(this, horizontalScrollBar()->value());
        if (dy != 0 && OnVertScroll)
            OnVertScroll(this, verticalScrollBar()->value());
    });
}

// The scroll bar clamps the value to its range, and a real change comes back through
// scrollContentsBy, which repaints.
void TSortListView::ScrollRowsTo(int top)
{
    verticalScrollBar()->setValue(top);
}

// Does nothing for a missing row, for a list that fits the view, or for a row already fully
// visible.
void TSortListView::ScrollIntoView(int index)
{
    if (index < 0 || index >= GetItemCount())
        return;
    const int fullRows = std::max(1, viewport()->height() / m_rowHeight);
    if (GetItemCount() <= fullRows)
        return;
    const int top = GetTopIndex();
    // Going up, the row becomes the top one; going down, it lands near the middle so that rows
    // after it show as well. With 50 items, 10 full rows and top 0, row 20 gives top min(20 - 5,
    // 40) = 15, and row 47 gives 40, the last full page.
    if (index < top)
        ScrollRowsTo(index);
    else if (index >= top + fullRows)
        ScrollRowsTo(std::min(index - fullRows / 2, GetItemCount() - fullRows));
}

// --- items ---

int TSortListView::AddItem(void *item)
{
    // Unlike AddItems, this does not check for an item that is already present. During an update
    // the returned position is provisional, since EndUpdate sorts later.
    m_items.push_back(item);
    if (m_updateCount > 0)
        return GetItemCount() - 1;
    UpdateLayout();
    SortItems();
    viewport()->update();
    // Sorting may have moved the new item, so its row is looked up afterwards.
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    return int(found - m_items.begin());
}

// Skips items already in the list and repeats within the argument: with A and B present, adding B,
// C, C appends one C.
void TSortListView::AddItems(const std::vector<void *> &list)
{
    // Built once, so that each check is a hash lookup instead of a scan of the whole list.
    std::unordered_set<void *> present(m_items.begin(), m_items.end());
    for (void *item : list)
        if (present.insert(item).second)
            m_items.push_back(item);
    if (m_updateCount > 0)
        return;
    UpdateLayout();
    SortItems();
    viewport()->update();
}

// The remaining rows keep their order, so no sort follows. An index outside the list throws
// std::out_of_range before anything changes.
void TSortListView::DeleteItem(int index)
{
    if (index < 0 || index >= GetItemCount())
        throw std::out_of_range("Listenindex überschreitet das Maximum");
    // Done while the item is still in place, because SetSelectedIndex finds the row to deselect
    // through ItemIndex.
    if (index == ItemIndex)
        SetSelectedIndex(-1);
    void *item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    // The current row, the range and the multi-selection stay on their
    // items: rows below the deleted one move up by one.
    if (m_selSet.erase(item))
        m_selList.erase(std::find(m_selList.begin(), m_selList.end(), item));
    const int last = GetItemCount() - 1;
    // After deleting row 3 of 10, row 7 becomes 6. After deleting row 9, a mark on 9 becomes 8,
    // the new last row. In an emptied list last is -1, so all four end up as -1.
    for (int *row : { &ItemIndex, &m_anchor, &m_rangeStart, &m_rangeEnd }) {
        if (*row > index)
            --*row;
        *row = std::min(*row, last);
    }
    HideHint();
    if (m_updateCount > 0)
        return;
    UpdateLayout();
    viewport()->update();
}

void TSortListView::RemoveItem(void *item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return;
    // The raised count keeps DeleteItem from doing its own layout and keeps SetSelectedIndex
    // quiet, so removing the current item this way calls neither OnItemSelected nor
    // OnChangeSelection.
    BeginUpdate();
    DeleteItem(int(found - m_items.begin()));
    --m_updateCount;
    if (m_updateCount > 0)
        return;
    UpdateLayout();
    SortItems();
    viewport()->update();
}

// Drops the pointers without deleting what they point to, and calls no selection hook.
void TSortListView::Clear()
{
    ItemIndex = -1;
    m_anchor = m_rangeStart = m_rangeEnd = -1;
    m_selList.clear();
    m_selSet.clear();
    m_items.clear();
    HideHint();
    if (m_updateCount > 0)
        return;
    UpdateLayout();
    viewport()->update();
}

// Updates nest, and only the outermost end does the postponed layout, sort and repaint. A call
// without an open update is ignored.
void TSortListView::EndUpdate()
{
    if (m_updateCount <= 0)
        return;
    if (--m_updateCount == 0) {
        UpdateLayout();
        SortItems();
        viewport()->update();
    }
}

// --- selection ---

void TSortListView::SelectRow(void *item, bool selected)
{
    // Callers pass GetItem(ItemIndex) without checking whether there is a current row, so null has
    // to be accepted.
    if (!item)
        return;
    if (selected) {
        // The list grows only when the set did not hold the item yet, which keeps the two equal
        // and the list free of duplicates.
        if (m_selSet.insert(item).second)
            m_selList.push_back(item);
    } else if (m_selSet.erase(item)) {
        // The set has just confirmed the item, so the search finds it; erasing the end iterator
        // would be undefined behaviour.
        m_selList.erase(std::find(m_selList.begin(), m_selList.end(), item));
    }
    if (m_updateCount == 0)
        viewport()->update();
}

void TSortListView::RedrawRow(int row)
{
    // Without a current row the focus mark frames the whole rows area.
    if (row < 0 && hasFocus())
        viewport()->update();
    // Row -1 also ends here, so callers need not check for a missing current row.
    if (row < GetTopIndex() || row >= GetVisibleEnd())
        return;
    viewport()->update(QRect(0, (row - GetTopIndex()) * m_rowHeight, viewport()->width(), m_rowHeight));
}

// With no current row the hooks get index -1 and a null item.
void TSortListView::DoItemSelected()
{
    if (OnItemSelected)
        OnItemSelected(this, ItemIndex, GetItem(ItemIndex));
    if (OnChangeSelection)
        OnChangeSelection(this);
}

// Moves the current row and takes only the previous current row out of the selection; other
// selected rows stay. Callers that want a single selection clear the list and set first. During an
// update the change is made without scrolling or reporting.
void TSortListView::SetSelectedIndex(int index)
{
    // Callers may overshoot: 12 in a list of 10 rows becomes 9, and in an empty list everything
    // becomes -1.
    index = std::clamp(index, -1, GetItemCount() - 1);
    // The current row taken out of a cleared multi-selection is selected
    // again, alone.
    if (index == ItemIndex && (index < 0 || m_selSet.count(GetItem(index))))
        return;
    SelectRow(GetItem(ItemIndex), false);
    if (m_updateCount == 0)
        RedrawRow(ItemIndex);
    ItemIndex = index;
    SelectRow(GetItem(index), true);
    // A later Shift click or Shift key extends from this row.
    m_anchor = m_rangeStart = m_rangeEnd = index;
    if (m_updateCount == 0) {
        // Scrolling comes before the redraw because RedrawRow works out the row's place from the
        // top index.
        ScrollIntoView(index);
        if (index >= 0)
            RedrawRow(index);
        DoItemSelected();
    }
}

// An item that is not in the list leaves no row current.
void TSortListView::SetSelectedItem(void *item)
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    SetSelectedIndex(found == m_items.end() ? -1 : int(found - m_items.begin()));
}

// Emptying the selection first matters even when the item is already current: SetSelectedIndex
// then no longer finds it selected and does not return early.
void TSortListView::SelectOnly(void *item)
{
    m_selList.clear();
    m_selSet.clear();
    SetSelectedItem(item);
}

// m_anchor is kept, so a Shift click can still extend from it. The report goes out even during an
// update.
void TSortListView::ClearSelection()
{
    m_selList.clear();
    m_selSet.clear();
    ItemIndex = m_rangeStart = m_rangeEnd = -1;
    if (m_updateCount == 0)
        viewport()->update();
    if (OnChangeSelection)
        OnChangeSelection(this);
}

// Takes the ends in either order and replaces the whole selection, but leaves ItemIndex and
// m_anchor to the caller. An end of -1 is allowed: from -1 to 2 selects rows 0, 1 and 2.
void TSortListView::SelectRange(int from, int to)
{
    m_selList.clear();
    m_selSet.clear();
    m_rangeStart = std::min(from, to);
    m_rangeEnd = std::max(from, to);
    for (int row = std::max(0, m_rangeStart); row <= m_rangeEnd && row < GetItemCount(); ++row) {
        m_selList.push_back(m_items[size_t(row)]);
        m_selSet.insert(m_items[size_t(row)]);
    }
    if (OnChangeSelection)
        OnChangeSelection(this);
    viewport()->update();
}

// --- sorting ---

int TSortListView::CompareItems(void *a, void *b) const
{
    // Zero means equal and also stands when no handler answers. SortDescending is not applied to
    // the result, whereas SortByKeys passes that flag on, so a comparison handler has to honour it
    // itself.
    int result = 0;
    if (OnCompare)
        OnCompare(const_cast<TSortListView *>(this), a, b, result);
    return result;
}

// Keys made in one pass and freed at the end: a hundred thousand titles
// sort in a few dozen milliseconds, where folding both texts at every one
// of 1.7 million comparisons took hundreds.
bool TSortListView::SortByKeys()
{
    SortKeyTable keys;
    // Returning false here leaves the order as it was and lets SortItems fall back on OnCompare.
    if (!keys.Make(m_items, [this](void *item, std::string &key) { return OnGetSortKey(this, item, key); }))
        return false;
    std::vector<void *> sorted = keys.Sorted(m_items, SortDescending);
    // Read while the key table still exists; it is destroyed when this method returns.
    m_sortKeyMemory = keys.Memory();
    m_items.swap(sorted);
    return true;
}

void TSortListView::SortItems()
{
    // Sorting changes row numbers, so the current row is remembered by its item.
    void *current = GetItem(ItemIndex);
    // Without a sort column there is no order to keep (the owners' handlers
    // read the column at SortColumn).
    if (m_items.size() >= 2 && SortColumn >= 0 && !(OnGetSortKey && SortByKeys()) && OnCompare) {
        // A merge sort: at most n log n calls of the owner's comparison
        // whatever the input (a middle-pivot quicksort turns quadratic on
        // organ-pipe orders), and equal items keep their order.
        std::stable_sort(
            m_items.begin(), m_items.end(), [this](void *a, void *b) { return CompareItems(a, b) < 0; });
    }
    // If the current item moved from row 3 to row 40, ItemIndex becomes 40 and the view follows
    // it. An index that pointed at no item is reset to -1.
    if (current) {
        ItemIndex = int(std::find(m_items.begin(), m_items.end(), current) - m_items.begin());
        ScrollIntoView(ItemIndex);
    } else {
        ItemIndex = -1;
    }
}

// The sorted column given again reverses the direction; another column starts ascending. A
// negative index keeps the present column and direction and sorts again, or starts with
// DefaultSort when there is none. The index must be below the column count, which SortByColumn
// checks for its callers.
void TSortListView::SetSortColumn(int index)
{
    if (Columns().Count() == 0)
        return;
    if (index >= 0) {
        if (index == SortColumn) {
            SortDescending = !SortDescending;
        } else {
            // SortColumn may be left over from a larger set of columns, and indexing past the end
            // would throw.
            if (SortColumn >= 0 && SortColumn < Columns().Count())
                Columns()[SortColumn]->SetImageIndex(-1);
            SortDescending = false;
            SortColumn = index;
        }
    } else if (SortColumn < 0) {
        // A DefaultSort beyond the last column counts as no sorting.
        SortColumn = DefaultSort < Columns().Count() ? DefaultSort : -1;
    }
    if (SortColumn >= 0) {
        SortItems();
        // Clicking column 2 for the first time gives it arrow 0, ascending; clicking it again
        // gives arrow 1, descending.
        Columns()[SortColumn]->SetImageIndex(SortDescending ? 1 : 0);
        viewport()->update();
    }
}

// An index that is too large is ignored, while a negative one passes through and sorts again by
// the present column.
void TSortListView::SortByColumn(int index)
{
    if (index < Columns().Count())
        SetSortColumn(index);
}

// For items whose contents changed: unlike SetSortColumn with the present column, this keeps the
// direction.
void TSortListView::Resort()
{
    SortItems();
    viewport()->update();
}

// Both the list as a whole and the single column must allow clicks.
void TSortListView::HeaderSectionClick(TSLVHeaderSection *section)
{
    if (m_columnClick && section->AllowClick)
        SetSortColumn(section->Index());
}

// --- cells ---

QString TSortListView::GetCellText(int col, int row, bool selected) const
{
    // Here col is the present display position, which changes when columns are dragged. The text
    // stays empty without a handler, and DrawCell then draws nothing.
    QString text;
    if (OnGetCellText)
        OnGetCellText(const_cast<TSortListView *>(this), col, row, selected, text);
    return text;
}

// Translates a column's original number, given by Loaded, into its present position. If the first
// column was dragged to third place, 0 gives 2.
int TSortListView::ColumnPosition(int orgIndex) const
{
    return m_header->IndexOfOrgIndex(orgIndex);
}

// If no column has the tag, the tag itself comes back, so the result need not be a valid position.
int TSortListView::ColumnIndexByTag(int tag) const
{
    const TSLVHeaderSection *section = m_header->SectionByTag(tag);
    return section ? section->Index() : tag;
}

int TSortListView::ItemAtPos(int x, int y) const
{
    // Rejects negative y before the division, which rounds towards zero and would turn -5 into the
    // top row. With top row 10 and a height of 20, y = 45 gives 10 + 2 = 12.
    if (!RowsArea().contains(x, y))
        return -1;
    const int row = GetTopIndex() + y / m_rowHeight;
    return row < GetItemCount() ? row : -1;
}

int TSortListView::CellTextWidth(int col, int row) const
{
    // A negative width marks an unanswered question, so a handler may reply 0; otherwise the text
    // is measured in the list's font.
    int width = -1;
    if (OnGetCellWidth)
        OnGetCellWidth(const_cast<TSortListView *>(this), col, row, width);
    if (width < 0)
        width = QFontMetrics(font()).horizontalAdvance(GetCellText(col, row, row == ItemIndex));
    return width;
}

// Measures every row, not just the visible ones, so the time grows with the list. A widest text of
// 92 asks for a width of 100, which SetWidth still holds within the column's limits. If nothing
// has any width, the column stays as it is.
void TSortListView::FitColumnToText(int col)
{
    if (col < 0 || col >= Columns().Count())
        return;
    int widest = 0;
    for (int row = 0; row < GetItemCount(); ++row)
        widest = std::max(widest, CellTextWidth(col, row));
    if (widest > 0)
        Columns()[col]->SetWidth(widest + 2 * cellMargin);
}

// A column counts as hidden here when its width is 0; the section's Visible flag plays no part.
void TSortListView::SetColumnShown(int col, bool shown)
{
    TSLVHeaderSection *section = Columns()[col];
    if (shown == (section->Width() > 0))
        return;
    if (shown) {
        // OldWidth is 0 for a column that was not hidden through this method before, and then the
        // original width serves.
        section->SetWidth(section->OldWidth > 0 ? section->OldWidth : section->OrgWidth);
    } else {
        section->OldWidth = section->Width();
        // SetWidth would hold the column at its MinWidth, so the limits are bypassed. That also
        // skips the change report, which the next line makes up for.
        section->SetWidthDirect(0);
        m_header->SectionsChanged();
    }
}

// --- painting ---

void TSortListView::DrawSection(
    QPainter &painter, TSLVHeaderSection *section, const QRect &rect, bool pressed)
{
    QStyleOptionHeader option;
    option.initFrom(m_header);
    option.rect = rect;
    option.text = section->Caption();
    option.textAlignment = section->CapAlignment() | Qt::AlignVCenter;
    option.section = section->Index();
    option.position = QStyleOptionHeader::Middle;
    option.state |= QStyle::State_Horizontal;
    if (m_header->HeaderStyle == TSLVHeader::Style::hsButtons)
        option.state |= QStyle::State_Raised;
    // initFrom can set the hover state for the header as a whole, so the last branch removes it;
    // otherwise each column would light up while the mouse is over one.
    if (pressed && section->AllowClick)
        option.state |= QStyle::State_Sunken;
    else if (section->Index() == m_header->HotSection() && m_columnClick && section->AllowClick)
        option.state |= QStyle::State_MouseOver;
    else
        option.state &= ~QStyle::State_MouseOver;
    // SortDown stands for ascending order, the same pairing that QHeaderView uses.
    if (m_columnClick && section->ImageIndex() >= 0)
        option.sortIndicator
            = section->ImageIndex() == 0 ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
    // The style draws the text without an ellipsis: cut it ourselves.
    const QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &option, m_header);
    // The label rectangle was asked for after the arrow was set, so a style that reserves room for
    // the arrow yields a shorter text.
    option.text = painter.fontMetrics().elidedText(section->Caption(), Qt::ElideRight, textRect.width());
    style()->drawControl(QStyle::CE_Header, &option, &painter, m_header);
}

// Draws only the section background, without a label, and clears the hover state that initFrom may
// have taken from the header.
void TSortListView::DrawFiller(QPainter &painter, const QRect &rect)
{
    QStyleOptionHeader option;
    option.initFrom(m_header);
    option.rect = rect;
    option.position = QStyleOptionHeader::End;
    option.state |= QStyle::State_Horizontal;
    option.state &= ~QStyle::State_MouseOver;
    if (m_header->HeaderStyle == TSLVHeader::Style::hsButtons)
        option.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, m_header);
}

// The handler can take over the whole cell by setting handled. The pen and font come from the
// caller, so the same code serves both rows and the hint.
void TSortListView::DrawCell(QPainter &painter, int col, int row, const QRect &cellRect, bool selected)
{
    bool handled = false;
    if (OnDrawCell)
        OnDrawCell(this, painter, col, row, cellRect, selected, handled);
    if (handled)
        return;
    const QString text = GetCellText(col, row, selected);
    if (text.isEmpty())
        return;
    const QRect textRect = cellRect.adjusted(cellMargin, 0, -cellMargin, 0);
    // Only the horizontal part of the column's alignment counts; text is always centred vertically
    // on a single line.
    const Qt::Alignment alignment = Columns()[col]->ColAlignment & Qt::AlignHorizontal_Mask;
    painter.drawText(textRect, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine),
        painter.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
}

// Returns the first pixel line below the row, so PaintRows knows where to go on. The third visible
// row at height 20 covers 40 to 59 and returns 60.
int TSortListView::DrawRow(QPainter &painter, int row, bool selected)
{
    const QRect rowRect(0, (row - GetTopIndex()) * m_rowHeight, viewport()->width(), m_rowHeight);
    const QPalette &pal = palette();
    painter.fillRect(rowRect, selected ? pal.highlight() : pal.base());
    painter.setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    const int offset = horizontalScrollBar()->value();
    int left = 0;
    for (int col = 0; col < Columns().Count(); ++col) {
        const int width = Columns()[col]->Width();
        const QRect cell(left - offset, rowRect.top(), width, m_rowHeight);
        // Advanced before the skip, so a column scrolled out on the left still pushes the later
        // ones to their places.
        left += width;
        if (width <= 0 || cell.right() < rowRect.left() || cell.left() > rowRect.right())
            continue;
        // The saved state undoes whatever pen, font or clip a drawing handler sets, so it cannot
        // leak into the next cell.
        painter.save();
        painter.setClipRect(cell.intersected(rowRect));
        DrawCell(painter, col, row, cell, selected);
        painter.restore();
    }
    return rowRect.bottom() + 1;
}

void TSortListView::PaintRows(QPainter &painter)
{
    painter.setFont(font());
    const QRect area = RowsArea();
    painter.setClipRect(area);
    int bottom = area.top();
    const int end = GetVisibleEnd();
    for (int row = GetTopIndex(); row < end; ++row) {
        void *item = m_items[size_t(row)];
        bottom = DrawRow(painter, row, row == ItemIndex || m_selSet.count(item) != 0);
    }
    painter.setClipRect(area);
    // With no rows bottom is still the top of the area, and the whole area is filled.
    if (bottom < area.bottom() + 1)
        painter.fillRect(QRect(area.left(), bottom, area.width(), area.bottom() + 1 - bottom),
            palette().color(QPalette::Window));
    // Drawn last so that it lies over the neighbouring cells. Row and column are checked again
    // because the list may have changed since the hint was armed.
    if (m_hintShown && m_hintRow >= 0 && m_hintRow < GetItemCount() && m_hintCol < Columns().Count()) {
        painter.setClipping(false);
        painter.setPen(palette().color(QPalette::Text));
        painter.setBrush(palette().base());
        // A one-pixel pen draws the right and bottom edges just outside the given rectangle, hence
        // the reduction by 1.
        painter.drawRect(m_hintRect.adjusted(0, 0, -1, -1));
        painter.save();
        painter.setClipRect(m_hintRect.adjusted(1, 1, -1, -1));
        DrawCell(painter, m_hintCol, m_hintRow, m_hintRect.adjusted(1, 1, -1, -1), false);
        painter.restore();
    }
}

// A selected row looks the same with and without the focus, so a keyboard
// user could not tell that Tab has reached the list: the focused list marks
// its current row with a dotted frame, or its whole rows area while no row
// is current.
void TSortListView::DrawFocusMark(QPainter &painter)
{
    const QRect area = RowsArea();
    QRect mark = area;
    bool onSelection = false;
    if (ItemIndex >= 0) {
        // A current row that is scrolled out of view gets no mark at all, rather than one around
        // the whole area.
        if (ItemIndex < GetTopIndex() || ItemIndex >= GetVisibleEnd())
            return;
        mark = QRect(0, (ItemIndex - GetTopIndex()) * m_rowHeight, area.width(), m_rowHeight);
        onSelection = true;
    }
    painter.save();
    painter.setClipRect(area);
    // On the current row the line uses the highlighted text colour, to stand out against the
    // highlight fill.
    QPen pen(palette().color(onSelection ? QPalette::HighlightedText : QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mark.adjusted(0, 0, -1, -1));
    painter.restore();
}

// The focus mark comes after the rows, whose fill would otherwise cover it.
void TSortListView::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(viewport());
        PaintRows(painter);
        if (hasFocus())
            DrawFocusMark(painter);
    });
}

// Repaints because the focus mark is drawn only while the list has the focus; focusOutEvent does
// the same to remove it.
void TSortListView::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::focusInEvent(event);
        viewport()->update();
    });
}

void TSortListView::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::focusOutEvent(event);
        viewport()->update();
    });
}

// --- mouse and keys ---

bool TSortListView::viewportEvent(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // Once the mouse is outside, no more move events arrive that could remove the hint.
        if (event->type() == QEvent::Leave)
            HideHint();
        return QAbstractScrollArea::viewportEvent(event);
    });
}

// The windows take the row of a list's own menu from the position it is
// asked at, in viewport coordinates as a right click gives it. Qt asks for
// the menu key's menu at the middle of the list, in the list's coordinates:
// a row other than the current one, so the menu acted on a recording the
// user had not chosen. The menu key asks over the current row instead, or
// outside every row while none is current.
bool TSortListView::event(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (event->type() == QEvent::ContextMenu && contextMenuPolicy() == Qt::CustomContextMenu
            && static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            // This point lies outside RowsArea, so ItemAtPos answers -1 for it.
            QPoint at(-1, -1);
            if (ItemIndex >= 0) {
                // Scrolling must come first, since the position depends on the top index. With
                // current row 12, top 10 and height 20 the point is (4, 50), the middle of the
                // third visible row.
                ScrollIntoView(ItemIndex);
                at = QPoint(cellMargin, (ItemIndex - GetTopIndex()) * m_rowHeight + m_rowHeight / 2);
            }
            emit customContextMenuRequested(at);
            // Accepting and returning here keeps the base class from sending a second request for
            // the same key.
            event->accept();
            return true;
        }
        return QAbstractScrollArea::event(event);
    });
}

void TSortListView::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        setFocus(Qt::MouseFocusReason);
        HideHint();
        const QPoint pos = event->position().toPoint();
        const int row = ItemAtPos(pos.x(), pos.y());
        const Qt::KeyboardModifiers mods = event->modifiers();
        const bool shift = mods & Qt::ShiftModifier;
        const bool ctrl = mods & Qt::ControlModifier;
        // A press below the last row leaves the selection alone. With MultiSelect, Ctrl without
        // Shift changes nothing yet: the row is toggled on release.
        if (row >= 0) {
            if (!MultiSelect) {
                SetSelectedIndex(row);
            } else if (shift) {
                // Ctrl and Shift together grow the existing range: with rows 3 to 5 selected, a
                // click on 8 gives 3 to 8, and a click on 4 leaves 3 to 5.
                if (ctrl && m_rangeStart >= 0 && m_rangeEnd >= 0) {
                    int start = m_rangeStart, end = m_rangeEnd;
                    if (row < start)
                        start = row;
                    else if (row > end)
                        end = row;
                    SelectRange(start, end);
                } else {
                    SelectRange(m_anchor, row);
                }
            } else if (!ctrl) {
                // A right click inside the selection keeps it whole for the
                // menu that follows, the clicked row becoming the current one;
                // anywhere else it selects the row alone.
                void *item = m_items[size_t(row)];
                if (event->button() == Qt::RightButton && m_selSet.count(item)) {
                    // Set directly, because SetSelectedIndex would take the previous current row
                    // out of the selection. No selection hook is called for this.
                    ItemIndex = row;
                } else {
                    // Cleared first, so that a click on the current row still reduces a larger
                    // selection to that row alone.
                    m_selList.clear();
                    m_selSet.clear();
                    SetSelectedIndex(row);
                }
                viewport()->update();
            }
        }
        QAbstractScrollArea::mousePressEvent(event);
    });
}

void TSortListView::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::mouseReleaseEvent(event);
        const QPoint pos = event->position().toPoint();
        const int row = ItemAtPos(pos.x(), pos.y());
        const Qt::KeyboardModifiers mods = event->modifiers();
        if (MultiSelect && (mods & Qt::ControlModifier) && row >= 0) {
            if (mods & Qt::ShiftModifier) {
                // The next Shift click extends from here.
                m_anchor = row;
            } else {
                void *item = m_items[size_t(row)];
                if (!m_selSet.count(item)) {
                    const bool wasEmpty = m_selList.empty();
                    m_selSet.insert(item);
                    m_selList.push_back(item);
                    // The first row of a new selection also becomes the current one.
                    if (wasEmpty)
                        ItemIndex = row;
                } else {
                    const bool wasCurrent = row == ItemIndex;
                    m_selSet.erase(item);
                    m_selList.erase(std::find(m_selList.begin(), m_selList.end(), item));
                    // PaintRows shows the current row as selected, so a row just taken out must
                    // not stay current. If it was the current row, the one selected longest takes
                    // its place.
                    ItemIndex = -1;
                    if (wasCurrent && !m_selList.empty())
                        ItemIndex = int(
                            std::find(m_items.begin(), m_items.end(), m_selList.front()) - m_items.begin());
                }
                viewport()->update();
                if (OnChangeSelection)
                    OnChangeSelection(this);
            }
        }
        // Called for a release of whichever button, also outside the rows, where the handler gets
        // -1 and null.
        if (OnClickRow)
            OnClickRow(this, row, GetItem(row));
    });
}

void TSortListView::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        const int fullRows = std::max(1, viewport()->height() / m_rowHeight);
        int target = ItemIndex;
        // Targets may run past either end and are clamped below. With no current row, Up and Down
        // both lead to row 0.
        switch (event->key()) {
        case Qt::Key_Up:
            target = std::max(0, ItemIndex - 1);
            break;
        case Qt::Key_Down:
            target = ItemIndex + 1;
            break;
        case Qt::Key_PageUp:
            target = std::max(0, ItemIndex - fullRows);
            break;
        case Qt::Key_PageDown:
            target = ItemIndex + fullRows;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = GetItemCount() - 1;
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // In an empty list both bounds are -1, because std::clamp requires the lower bound not to
        // exceed the upper. Page Down from row 95 of 100 with 10 full rows aims at 105 and lands
        // on 99.
        target = std::clamp(target, GetItemCount() > 0 ? 0 : -1, GetItemCount() - 1);
        if (MultiSelect && (event->modifiers() & Qt::ShiftModifier) && m_anchor >= 0) {
            // SetSelectedIndex moves the anchor to the target, so the old one is put back. With
            // anchor 3, Shift+Down from row 5 selects rows 3 to 6.
            const int anchor = m_anchor;
            SetSelectedIndex(target);
            m_anchor = anchor;
            SelectRange(anchor, target);
        } else {
            m_selList.clear();
            m_selSet.clear();
            // The current row is put back into the selection so that a key that cannot move any
            // further, such as Down on the last row, makes SetSelectedIndex return early without
            // reporting a change.
            SelectRow(GetItem(ItemIndex), true);
            SetSelectedIndex(target);
            viewport()->update();
        }
        event->accept();
    });
}

void TSortListView::wheelEvent(QWheelEvent *event)
{
    RunGuarded([&] {
        // The horizontal delta counts only when there is no vertical one, and just its sign is
        // used below.
        const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
        if (delta == 0) {
            event->ignore();
            return;
        }
        if (delta < 0)
            MouseWheelDown(event->modifiers());
        else
            MouseWheelUp(event->modifiers());
        event->accept();
    });
}

// Shift scrolls sideways, 30 pixels with 3 wheel lines and a step of 10; Ctrl moves the current
// row by one; otherwise the rows scroll. The scroll bars clamp the values.
bool TSortListView::MouseWheelDown(Qt::KeyboardModifiers modifiers)
{
    const int lines = QApplication::wheelScrollLines();
    if (modifiers & Qt::ShiftModifier) {
        horizontalScrollBar()->setValue(
            horizontalScrollBar()->value() + lines * horizontalScrollBar()->singleStep());
    } else if (modifiers & Qt::ControlModifier) {
        // SetSelectedIndex does not read MultiSelect itself, but a handler it calls sees single
        // selection until the old value is restored.
        const bool multi = MultiSelect;
        MultiSelect = false;
        SetSelectedIndex(ItemIndex + 1);
        MultiSelect = multi;
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + lines);
    }
    return true;
}

bool TSortListView::MouseWheelUp(Qt::KeyboardModifiers modifiers)
{
    const int lines = QApplication::wheelScrollLines();
    if (modifiers & Qt::ShiftModifier) {
        horizontalScrollBar()->setValue(
            horizontalScrollBar()->value() - lines * horizontalScrollBar()->singleStep());
    } else if (modifiers & Qt::ControlModifier) {
        const bool multi = MultiSelect;
        MultiSelect = false;
        // The lower bound of 0 keeps the first row current; -1 would deselect it.
        SetSelectedIndex(std::max(0, ItemIndex - 1));
        MultiSelect = multi;
    } else {
        verticalScrollBar()->setValue(verticalScrollBar()->value() - lines);
    }
    return true;
}

// --- cell hint ---

bool TSortListView::CellAtPos(QPoint pos, int &col, int &row) const
{
    // Fills in row even if no column matches, while col is set only on success, so callers must
    // check the result.
    row = ItemAtPos(pos.x(), pos.y());
    if (row < 0)
        return false;
    const int offset = horizontalScrollBar()->value();
    int left = -offset;
    for (int i = 0; i < Columns().Count(); ++i) {
        const int width = Columns()[i]->Width();
        // Both borders are excluded, so a column of width 50 at the left edge matches x from 1 to
        // 49, and one of width 0 never matches.
        if (pos.x() > left && pos.x() < left + width) {
            col = i;
            return true;
        }
        left += width;
    }
    return false;
}

// Also forgets the armed cell, so moving over the same cell again can arm a new hint. Call it
// before rows, columns or the scroll position change under the hint.
void TSortListView::HideHint()
{
    m_hintTimer.stop();
    m_armedRect = QRect();
    if (m_hintShown) {
        m_hintShown = false;
        viewport()->update(m_hintRect);
    }
}

void TSortListView::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QAbstractScrollArea::mouseMoveEvent(event);
        const QPoint pos = event->position().toPoint();
        // Inside the armed cell nothing is done, which lets the timer run out and keeps a visible
        // hint steady.
        if (m_armedRect.contains(pos))
            return;
        HideHint();
        int col = -1, row = -1;
        if (!CellAtPos(pos, col, row))
            return;
        const int needed = CellTextWidth(col, row);
        const TSLVHeaderSection *section = Columns()[col];
        // The text fits, so no hint is needed: a column of width 100 has room for 92 pixels.
        if (section->Width() - 2 * cellMargin >= needed)
            return;
        const int left = section->Left() - horizontalScrollBar()->value();
        const int top = (row - GetTopIndex()) * m_rowHeight;
        m_armedRect = QRect(left, top, section->Width(), m_rowHeight);
        // The 10 extra pixels are a border of 1 and a margin of 4 on each side. Starting 1 pixel
        // further left puts the hint's text exactly over the text in the cell.
        m_hintRect = QRect(left - 1, top, needed + 10, m_rowHeight);
        m_hintCol = col;
        m_hintRow = row;
        m_hintTimer.start();
    });
}

// The hint is no window of its own: setting the flag makes PaintRows draw it inside the viewport,
// which also cuts it off at the edge.
void TSortListView::ShowCellHint()
{
    m_hintTimer.stop();
    m_hintShown = true;
    viewport()->update(m_hintRect);
}
