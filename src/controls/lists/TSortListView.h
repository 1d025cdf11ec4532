#pragma once

#include "EventGuard.h"
#include "TSLVHeader.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class QMenu;
class QPainter;
class RowPrinter;
class TMyMemIniFile;

// The list control of every result and item list: rows of item pointers
// under its own header. The control never looks inside an item: every cell
// text, width, custom drawing and comparison comes from the owner's events,
// and only the visible rows are asked for, so a list of 100,000 rows costs
// what its visible page costs. Items stay in the order of the last sort.
//
// In every event ACol is the column's current position in Columns() and
// ARow an index into the items; owners map ACol to their own column through
// the column's Tag or OrgIndex, because the user may reorder the columns.
class TSortListView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TSortListView(QWidget *parent = nullptr);
    ~TSortListView() override;

    // Public state, as the forms read it directly.
    int ItemIndex = -1;
    int SortColumn = -1;
    bool SortDescending = false;

    // Properties.
    bool ColumnClick() const { return m_columnClick; }
    void SetColumnClick(bool value);
    int DefaultSort = 0;
    QPointer<QMenu> HeaderMenu;
    bool MultiSelect = false;
    int RowHeight() const { return m_rowHeightSetting; }
    void SetRowHeight(int value);

    // Events.
    std::function<void(TSortListView *)> OnChangeSelection;
    std::function<void(TSortListView *, int row, void *item)> OnClickRow;
    std::function<void(TSortListView *, void *item1, void *item2, int &compare)> OnCompare;
    // Asked before a sort for every row's key, once per row and in no
    // particular order: the owner appends the item's key for the column at
    // SortColumn in the ascending order (the control reverses it when
    // SortDescending) and returns true, or returns false when it has none
    // for that column, and the control sorts by OnCompare instead. Keys
    // compare byte by byte, the shorter first where one begins the other
    // (engine::appendGermanSortKey and engine::appendSortNumber make such
    // keys); rows of equal keys keep their order. The order must be the one
    // OnCompare gives.
    std::function<bool(TSortListView *, void *item, std::string &key)> OnGetSortKey;
    std::function<void(
        TSortListView *, QPainter &, int col, int row, const QRect &cellRect, bool selected, bool &handled)>
        OnDrawCell;
    std::function<void(TSortListView *, int col, int row, bool selected, QString &cellText)> OnGetCellText;
    std::function<void(TSortListView *, int col, int row, int &cellWidth)> OnGetCellWidth;
    std::function<void(TSortListView *, int index, void *item)> OnItemSelected;
    std::function<void(TSortListView *, int position)> OnHorzScroll;
    std::function<void(TSortListView *, int position)> OnVertScroll;

    TSLVHeader *Header() const { return m_header; }
    TSLVHeaderSections &GetColumns() { return m_header->Sections(); }
    TSLVHeaderSections &Columns() { return m_header->Sections(); }
    const TSLVHeaderSections &Columns() const { return m_header->Sections(); }
    // Adds a column at design time (before Loaded).
    TSLVHeaderSection *AddColumn(const QString &caption, int width,
        Qt::Alignment colAlignment = Qt::AlignLeft, int tag = 0, bool visible = true);
    // Takes the design layout from the columns as they stand and sorts by
    // DefaultSort: call once the form has made its columns.
    void Loaded();

    int GetItemCount() const { return int(m_items.size()); }
    void *GetItem(int index) const;
    void *GetSelectedItem() const { return GetItem(ItemIndex); }
    int GetSelCount() const { return int(m_selList.size()); }
    void *GetSelItem(int n) const;
    bool IsSelected(void *item) const { return m_selSet.count(item) != 0; }
    int GetTopIndex() const;
    int GetVisibleEnd() const;
    int RowsPerPage() const { return m_rowsPerPage; }
    int RowHeightInUse() const { return m_rowHeight; }
    // The rows area in viewport coordinates.
    QRect RowsArea() const;

    int AddItem(void *item);
    // Adds every pointer not yet among the items, keeping their order.
    void AddItems(const std::vector<void *> &list);
    // Raises std::out_of_range outside the items.
    void DeleteItem(int index);
    void RemoveItem(void *item);
    void Clear();
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();

    void SetSelectedIndex(int index);
    void SetSelectedItem(void *item);
    void SelectOnly(void *item);
    void ClearSelection();
    void SortByColumn(int index);
    void SetSortColumn(int index);
    void Resort();
    // What the keys of the last sort by keys took while it ran (bytes).
    std::size_t SortKeyMemory() const { return m_sortKeyMemory; }
    // Row under a viewport point; -1 outside the rows or below the last.
    int ItemAtPos(int x, int y) const;
    QString GetCellText(int col, int row, bool selected) const;
    int ColumnPosition(int orgIndex) const;
    int ColumnIndexByTag(int tag) const;
    bool MouseWheelDown(Qt::KeyboardModifiers modifiers);
    bool MouseWheelUp(Qt::KeyboardModifiers modifiers);
    void ScrollIntoView(int index);
    // Widest cell text of the column over all items, plus the margins.
    void FitColumnToText(int col);
    // Hides a column (width 0, its width kept in OldWidth) or shows it
    // again with the kept width (the design width when none was kept).
    void SetColumnShown(int col, bool shown);

    // Column layout in the settings file: section = owner form's name, key
    // = the control's name (the header menu's "&Standard-Ansicht" runs
    // StandardView).
    void SaveLayout(TMyMemIniFile *iniFile);
    void LoadLayout(const TMyMemIniFile *iniFile);
    void StandardView();
    // The layout stream itself (shared by every list of the program).
    QByteArray WriteLayout();
    // False when the stream is damaged; the columns are then left as they
    // were.
    bool ReadLayout(const QByteArray &stream);
    // Prints one row at (x, y); widths per column in display order, a
    // negative width right-aligns the column, a missing one prints the text
    // left after the previous one.
    void PrintRow(RowPrinter &printer, int x, int y, const std::vector<int> &widths, int row);

    // The cell hint, shown by a timer after the mouse rests on a cut cell.
    bool HintShown() const { return m_hintShown; }
    QRect HintRect() const { return m_hintRect; }
    QTimer &HintTimer() { return m_hintTimer; }

    // Draws every visible row into the painter (as the paint event does).
    void PaintRows(QPainter &painter);

protected:
    virtual int DrawRow(QPainter &painter, int row, bool selected);
    virtual void DrawCell(QPainter &painter, int col, int row, const QRect &cellRect, bool selected);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void UpdateLayout();
    void SortItems();
    bool SortByKeys();
    int CompareItems(void *a, void *b) const;
    void SelectRow(void *item, bool selected);
    void DoItemSelected();
    void RedrawRow(int row);
    int CellTextWidth(int col, int row) const;
    bool CellAtPos(QPoint pos, int &col, int &row) const;
    void HideHint();
    void ShowCellHint();
    void DrawSection(QPainter &painter, TSLVHeaderSection *section, const QRect &rect, bool pressed);
    void DrawFiller(QPainter &painter, const QRect &rect);
    void DrawFocusMark(QPainter &painter);
    void HeaderSectionClick(TSLVHeaderSection *section);
    void ApplyDesignLayout();
    void ScrollRowsTo(int top);
    void SelectRange(int from, int to);
    int HeaderHeight() const;

    TSLVHeader *m_header;
    std::vector<void *> m_items;
    std::vector<void *> m_selList;
    std::unordered_set<void *> m_selSet;
    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    int m_anchor = -1;
    bool m_columnClick = true;
    int m_rowHeightSetting = 0;
    int m_rowHeight = 16;
    int m_rowsPerPage = 0;
    bool m_tracking = false;
    int m_updateCount = 0;
    bool m_inLayout = false;
    std::size_t m_sortKeyMemory = 0;

    QTimer m_hintTimer;
    int m_hintCol = -1;
    int m_hintRow = -1;
    QRect m_armedRect;
    QRect m_hintRect;
    bool m_hintShown = false;
};
