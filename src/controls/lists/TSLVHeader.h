#pragma once

#include "EventGuard.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TSLVHeader;
class TSLVHeaderSections;

// One column of a sortable list view's header. Beyond the caption and width
// it keeps the cell alignment, the width limits a divider drag respects, the
// sort arrow (ImageIndex 0 ascending, 1 descending), the form's Tag and the
// four layout values by which the list view stores, restores and resets the
// user's column order and widths.
class TSLVHeaderSection
{
public:
    explicit TSLVHeaderSection(TSLVHeaderSections *collection = nullptr);

    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &value);
    int Width() const { return m_width; }
    // Kept within MinWidth..MaxWidth (MaxWidth 0 or less: no maximum).
    void SetWidth(int value);
    // Stores the width without the limits and without a change report, as
    // the layout code does for hidden columns.
    void SetWidthDirect(int value) { m_width = value; }
    int MinWidth() const { return m_minWidth; }
    void SetMinWidth(int value);
    int MaxWidth() const { return m_maxWidth; }
    void SetMaxWidth(int value);
    Qt::Alignment CapAlignment() const { return m_capAlignment; }
    void SetCapAlignment(Qt::Alignment value);
    Qt::Alignment ColAlignment = Qt::AlignLeft;
    bool AllowClick = true;
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int value);
    bool Visible() const { return m_visible; }
    void SetVisible(bool value);
    int Tag = 0;

    int OrgIndex = -1;
    int OrgWidth = 0;
    int OldWidth = 0;
    int NewIndex = 0;

    // Sum of the widths of the columns before it in the collection.
    int Left() const;
    int Right() const { return Left() + m_width; }
    int Index() const;

    // Copies everything but the collection it belongs to.
    void Assign(const TSLVHeaderSection &other);

private:
    friend class TSLVHeaderSections;
    void changed(bool all);

    TSLVHeaderSections *m_collection;
    QString m_caption;
    int m_width = 50;
    int m_minWidth = 0;
    int m_maxWidth = 10000;
    Qt::Alignment m_capAlignment = Qt::AlignLeft;
    int m_imageIndex = -1;
    bool m_visible = true;
};

// The columns of a header in display order. The collection owns its
// columns; a reported change repaints the header and tells its owner.
class TSLVHeaderSections
{
public:
    explicit TSLVHeaderSections(TSLVHeader *header = nullptr);
    TSLVHeaderSections(const TSLVHeaderSections &) = delete;
    TSLVHeaderSections &operator=(const TSLVHeaderSections &) = delete;
    ~TSLVHeaderSections();

    int Count() const { return int(m_items.size()); }
    // Raises std::out_of_range (the list-index error) outside 0..Count()-1.
    TSLVHeaderSection *GetItem(int index) const;
    TSLVHeaderSection *operator[](int index) const { return GetItem(index); }
    TSLVHeaderSection *Add();
    void Clear();
    // Copies the columns of another collection.
    void Assign(const TSLVHeaderSections &other);
    int IndexOf(const TSLVHeaderSection *section) const;

    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();

    // Reorders the columns by a three-way comparison, inside one update.
    void Sort(const std::function<int(const TSLVHeaderSection *, const TSLVHeaderSection *)> &compare);

private:
    friend class TSLVHeaderSection;
    void changed(bool all);

    TSLVHeader *m_header;
    std::vector<std::unique_ptr<TSLVHeaderSection>> m_items;
    int m_updateCount = 0;
    bool m_pendingChange = false;
};

enum class TSectionTrackState { tsTrackBegin, tsTrackMove, tsTrackEnd };

// The header of TSortListView: one row of columns that the owner draws,
// whose dividers can be dragged (within each column's limits) and double
// clicked, and whose columns can be clicked and dragged to a new position.
// The header paints itself scrolled by Offset(), so it can span its
// parent's width while the rows scroll horizontally.
class TSLVHeader : public QWidget
{
    Q_OBJECT

public:
    explicit TSLVHeader(QWidget *parent = nullptr);
    ~TSLVHeader() override;

    TSLVHeaderSections &Sections() { return *m_sections; }
    const TSLVHeaderSections &Sections() const { return *m_sections; }

    enum class Style { hsButtons, hsFlat };
    Style HeaderStyle = Style::hsButtons;
    bool DragReorder = false;
    bool HotTrack = false;
    bool FullDrag = true;

    int Offset() const { return m_offset; }
    void SetOffset(int offset);
    int HotSection() const { return m_hotSection; }
    int PressedSection() const { return m_pressedSection; }
    // Right edge of the last column (the width the columns need).
    int SectionsWidth() const;

    void SortByOrgIndex();
    // For n = 0..count-1 the column at position order[n] gets NewIndex n;
    // then the columns are sorted by NewIndex.
    void ApplyOrder(const std::vector<int> &order);
    int IndexOfOrgIndex(int value) const;
    TSLVHeaderSection *SectionByTag(int value) const;
    // Position of the column under a point of the header; -1 for none.
    int SectionAt(int x) const;
    // Position of the column whose right divider lies under x; -1 for none.
    int DividerAt(int x) const;

    // The owner's hooks: the draw hook paints a column (pressed when it is
    // held down); without one the column is filled with the button face.
    std::function<void(QPainter &, TSLVHeaderSection *, const QRect &, bool pressed)> OnDrawSection;
    std::function<void(QPainter &, const QRect &)> OnDrawFiller;
    std::function<void(TSLVHeaderSection *)> OnSectionClick;
    std::function<void(TSLVHeaderSection *)> OnSectionResize;
    std::function<void(TSLVHeaderSection *, int width, TSectionTrackState)> OnSectionTrack;
    std::function<bool(TSLVHeaderSection *from, TSLVHeaderSection *to)> OnSectionDrag;
    std::function<void()> OnSectionEndDrag;
    std::function<void()> OnSectionUpdated;
    std::function<void(TSLVHeaderSection *)> OnDividerDblClick;
    // The header's popup menu (on a column or on the filler).
    std::function<void(QPoint globalPos)> OnContextMenu;

    // Called by the collection when columns changed.
    void SectionsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<TSLVHeaderSections> m_sections;
    int m_offset = 0;
    int m_hotSection = -1;
    int m_pressedSection = -1;
    int m_trackSection = -1;
    int m_trackStartWidth = 0;
    int m_trackStartX = 0;
    int m_pressX = 0;
    bool m_dragging = false;
};
