/*
 * Keeps an ordered row of column sections and the header widget that paints them and turns mouse
 * input into resizing, clicks and reordering. A section's setter reports a change to its
 * collection, which passes it to the widget at once or, inside BeginUpdate and EndUpdate, once at
 * the end; the widget then repaints and calls OnSectionUpdated. Layout and hit tests add up the
 * section widths from minus the scroll offset. A mouse press chooses between divider tracking and
 * a pressed section, moves advance that state, and the release ends it and fires the closing
 * events.
 */
#include "TSLVHeader.h"
#include "EventGuard.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>
#include <stdexcept>

namespace {

// Pixels to either side of a column's right edge that still grab its divider.
constexpr int dividerGrip = 3;
// A press that moves fewer pixels than this sideways remains a click.
constexpr int dragThreshold = 5;

} // namespace

TSLVHeaderSection::TSLVHeaderSection(TSLVHeaderSections *collection)
    : m_collection(collection)
{ }

void TSLVHeaderSection::changed(bool all)
{
    if (m_collection)
        m_collection->changed(all);
}

void TSLVHeaderSection::SetCaption(const QString &value)
{
    if (value == m_caption)
        return;
    m_caption = value;
    changed(false);
}

// The lower limit is applied first, then the upper one, which counts only when above zero. With
// limits 20 and 100, a request for 5 stores 20 and one for 300 stores 100. Nothing is reported
// when the clamped value equals the present width.
void TSLVHeaderSection::SetWidth(int value)
{
    value = std::max(value, m_minWidth);
    if (m_maxWidth > 0)
        value = std::min(value, m_maxWidth);
    if (value == m_width)
        return;
    m_width = value;
    // The columns after it move as well.
    changed(true);
}

void TSLVHeaderSection::SetMinWidth(int value)
{
    value = std::max(value, 0);
    if (m_maxWidth > 0)
        value = std::min(value, m_maxWidth);
    m_minWidth = value;
    // Runs the present width through the new limits; a change is reported only if this alters it.
    SetWidth(m_width);
}

// Zero or less means no upper limit. A positive value below the minimum is raised to it: with a
// minimum of 50 and a width of 80, asking for 30 stores 50 and shrinks the column to 50.
void TSLVHeaderSection::SetMaxWidth(int value)
{
    if (value > 0 && value < m_minWidth)
        value = m_minWidth;
    value = std::min(value, 10000);
    m_maxWidth = value;
    SetWidth(m_width);
}

void TSLVHeaderSection::SetCapAlignment(Qt::Alignment value)
{
    if (value == m_capAlignment)
        return;
    m_capAlignment = value;
    changed(false);
}

void TSLVHeaderSection::SetImageIndex(int value)
{
    if (value == m_imageIndex)
        return;
    m_imageIndex = value;
    changed(false);
}

void TSLVHeaderSection::SetVisible(bool value)
{
    if (value == m_visible)
        return;
    m_visible = value;
    changed(false);
}

int TSLVHeaderSection::Index() const
{
    return m_collection ? m_collection->IndexOf(this) : -1;
}

// Sums the widths of the sections before this one, without the header's scroll offset. With widths
// 80, 0 and 60 the third section starts at 80.
int TSLVHeaderSection::Left() const
{
    if (!m_collection)
        return 0;
    int left = 0;
    for (const auto &item : m_collection->m_items) {
        if (item.get() == this)
            break;
        left += item->m_width;
    }
    return left;
}

// Copies the fields directly instead of through the setters, so the limits don't clamp half-copied
// values and only one change is reported. The section stays in its own collection.
void TSLVHeaderSection::Assign(const TSLVHeaderSection &other)
{
    m_caption = other.m_caption;
    m_width = other.m_width;
    m_minWidth = other.m_minWidth;
    m_maxWidth = other.m_maxWidth;
    m_capAlignment = other.m_capAlignment;
    ColAlignment = other.ColAlignment;
    AllowClick = other.AllowClick;
    m_imageIndex = other.m_imageIndex;
    OldWidth = other.OldWidth;
    OrgIndex = other.OrgIndex;
    OrgWidth = other.OrgWidth;
    NewIndex = other.NewIndex;
    m_visible = other.m_visible;
    Tag = other.Tag;
    changed(true);
}

TSLVHeaderSections::TSLVHeaderSections(TSLVHeader *header)
    : m_header(header)
{ }

TSLVHeaderSections::~TSLVHeaderSections() = default;

// The collection keeps ownership of the returned section; an index outside the list throws.
TSLVHeaderSection *TSLVHeaderSections::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("Listenindex überschreitet das Maximum");
    return m_items[size_t(index)].get();
}

// The change is reported before the caller gets the section, so outside a batch OnSectionUpdated
// sees it with its initial values.
TSLVHeaderSection *TSLVHeaderSections::Add()
{
    m_items.push_back(std::make_unique<TSLVHeaderSection>(this));
    changed(true);
    return m_items.back().get();
}

void TSLVHeaderSections::Clear()
{
    m_items.clear();
    changed(true);
}

void TSLVHeaderSections::Assign(const TSLVHeaderSections &other)
{
    // Clearing the list below would destroy the source if both were the same collection.
    if (&other == this)
        return;
    BeginUpdate();
    m_items.clear();
    for (const auto &item : other.m_items)
        Add()->Assign(*item);
    EndUpdate();
}

int TSLVHeaderSections::IndexOf(const TSLVHeaderSection *section) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == section)
            return int(i);
    return -1;
}

// Batches can nest; only the outermost end reports, and only if something changed. A surplus call
// does nothing. The pending flag is cleared first so that a handler can start a batch of its own.
void TSLVHeaderSections::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0 && m_pendingChange) {
        m_pendingChange = false;
        if (m_header)
            m_header->SectionsChanged();
    }
}

// The argument is ignored: a change to one section refreshes the header just as a change to all
// does.
void TSLVHeaderSections::changed(bool)
{
    if (m_updateCount > 0) {
        m_pendingChange = true;
        return;
    }
    if (m_header)
        m_header->SectionsChanged();
}

// Reorders the owning pointers, not the sections themselves, so pointers to sections stay valid
// while their indexes change.
void TSLVHeaderSections::Sort(
    const std::function<int(const TSLVHeaderSection *, const TSLVHeaderSection *)> &compare)
{
    BeginUpdate();
    // Few columns: a stable sort keeps equal keys where they stood.
    std::stable_sort(m_items.begin(), m_items.end(),
        [&](const auto &a, const auto &b) { return compare(a.get(), b.get()) < 0; });
    // Moving the items doesn't pass through changed(), so the batch has to be marked by hand for
    // EndUpdate to report it.
    m_pendingChange = true;
    EndUpdate();
}

TSLVHeader::TSLVHeader(QWidget *parent)
    : QWidget(parent)
    , m_sections(std::make_unique<TSLVHeaderSections>(this))
{
    // Moves must arrive without a button held for the hot section and the divider cursor to follow
    // the mouse.
    setMouseTracking(true);
    setObjectName(QStringLiteral("TSLVHeader"));
}

TSLVHeader::~TSLVHeader() = default;

void TSLVHeader::SetOffset(int offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

int TSLVHeader::SectionsWidth() const
{
    int width = 0;
    for (int i = 0; i < m_sections->Count(); ++i)
        width += m_sections->GetItem(i)->Width();
    return width;
}

void TSLVHeader::SectionsChanged()
{
    update();
    if (OnSectionUpdated)
        OnSectionUpdated();
}

void TSLVHeader::SortByOrgIndex()
{
    m_sections->Sort([](const TSLVHeaderSection *a, const TSLVHeaderSection *b) {
        return a->OrgIndex < b->OrgIndex ? -1 : (a->OrgIndex > b->OrgIndex ? 1 : 0);
    });
}

// Each entry of the order is the present index of the section that goes to that place: {2, 0, 1}
// turns A, B, C into C, A, B. All places are noted before sorting, because the indexes refer to
// the old order.
void TSLVHeader::ApplyOrder(const std::vector<int> &order)
{
    const int count = m_sections->Count();
    for (int n = 0; n < count && n < int(order.size()); ++n)
        m_sections->GetItem(order[size_t(n)])->NewIndex = n;
    m_sections->Sort([](const TSLVHeaderSection *a, const TSLVHeaderSection *b) {
        return a->NewIndex < b->NewIndex ? -1 : (a->NewIndex > b->NewIndex ? 1 : 0);
    });
}

// Falls back to the value passed in when no section carries it, so the result alone doesn't reveal
// a miss.
int TSLVHeader::IndexOfOrgIndex(int value) const
{
    for (int i = 0; i < m_sections->Count(); ++i)
        if (m_sections->GetItem(i)->OrgIndex == value)
            return i;
    return value;
}

TSLVHeaderSection *TSLVHeader::SectionByTag(int value) const
{
    for (int i = 0; i < m_sections->Count(); ++i)
        if (m_sections->GetItem(i)->Tag == value)
            return m_sections->GetItem(i);
    return nullptr;
}

// Each section owns its left edge but not its right. With offset 30 and widths 80 and 60, the
// first covers -30 to 49 and the second 50 to 109. Anything outside gives -1.
int TSLVHeader::SectionAt(int x) const
{
    int left = -m_offset;
    for (int i = 0; i < m_sections->Count(); ++i) {
        const int width = m_sections->GetItem(i)->Width();
        if (width > 0 && x >= left && x < left + width)
            return i;
        left += width;
    }
    return -1;
}

int TSLVHeader::DividerAt(int x) const
{
    // A hidden column's divider coincides with its neighbour's; the visible
    // column wins, so a hidden one is only shown again through the menu.
    int right = -m_offset;
    int found = -1;
    for (int i = 0; i < m_sections->Count(); ++i) {
        const int width = m_sections->GetItem(i)->Width();
        right += width;
        // A later match replaces an earlier one: with dividers at 80 and 84, x = 82 is in reach of
        // both and picks the second.
        if (width > 0 && std::abs(x - right) <= dividerGrip)
            found = i;
    }
    return found;
}

void TSLVHeader::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        int left = -m_offset;
        for (int i = 0; i < m_sections->Count(); ++i) {
            TSLVHeaderSection *section = m_sections->GetItem(i);
            const QRect rect(left, 0, section->Width(), height());
            // Advanced before the skip below, so sections that aren't drawn still take up their
            // room.
            left += section->Width();
            if (section->Width() <= 0 || rect.right() < 0 || rect.left() > width())
                continue;
            const bool pressed = i == m_pressedSection && !m_dragging && section->AllowClick;
            // Saving and clipping keep one handler's painter settings and drawing from spilling
            // into the next section.
            painter.save();
            painter.setClipRect(rect);
            if (OnDrawSection)
                OnDrawSection(painter, section, rect, pressed);
            else
                painter.fillRect(rect, palette().button());
            painter.restore();
        }
        if (left < width()) {
            const QRect filler(left, 0, width() - left, height());
            if (OnDrawFiller)
                OnDrawFiller(painter, filler);
            else
                painter.fillRect(filler, palette().button());
        }
    });
}

void TSLVHeader::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const int x = qRound(event->position().x());
        if (event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // Dividers are tested first because their grip zone overlaps the sections on both sides.
        const int divider = DividerAt(x);
        if (divider >= 0) {
            m_trackSection = divider;
            m_trackStartWidth = m_sections->GetItem(divider)->Width();
            m_trackStartX = x;
            if (OnSectionTrack)
                OnSectionTrack(
                    m_sections->GetItem(divider), m_trackStartWidth, TSectionTrackState::tsTrackBegin);
            return;
        }
        m_pressedSection = SectionAt(x);
        m_pressX = x;
        m_dragging = false;
        update();
    });
}

void TSLVHeader::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const int x = qRound(event->position().x());
        if (m_trackSection >= 0) {
            TSLVHeaderSection *section = m_sections->GetItem(m_trackSection);
            // Measured from the start of the drag, so clamping doesn't accumulate errors. A width
            // of 80 grabbed at x = 100 becomes 110 at x = 130.
            section->SetWidth(m_trackStartWidth + x - m_trackStartX);
            if (OnSectionTrack)
                OnSectionTrack(section, section->Width(), TSectionTrackState::tsTrackMove);
            return;
        }
        if (m_pressedSection >= 0 && (event->buttons() & Qt::LeftButton)) {
            // Once begun, a drag stays one even if the mouse returns to where it started. The
            // order changes only on release.
            if (DragReorder && std::abs(x - m_pressX) >= dragThreshold && !m_dragging) {
                m_dragging = true;
                update();
            }
            return;
        }
        const int over = SectionAt(x);
        int hot = -1;
        if (over >= 0 && m_sections->GetItem(over)->AllowClick && DividerAt(x) < 0)
            hot = over;
        if (hot != m_hotSection) {
            m_hotSection = hot;
            update();
        }
        setCursor(DividerAt(x) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    });
}

void TSLVHeader::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const int x = qRound(event->position().x());
        if (m_trackSection >= 0) {
            TSLVHeaderSection *section = m_sections->GetItem(m_trackSection);
            // Tracking ends before the handlers run, so a move arriving while one of them is busy
            // can't resize the column again.
            m_trackSection = -1;
            if (OnSectionResize)
                OnSectionResize(section);
            if (OnSectionTrack)
                OnSectionTrack(section, section->Width(), TSectionTrackState::tsTrackEnd);
            return;
        }
        // The state is copied and reset up front so that every return below leaves no press or
        // drag behind.
        const int pressed = m_pressedSection;
        const bool dragging = m_dragging;
        m_pressedSection = -1;
        m_dragging = false;
        update();
        if (pressed < 0 || event->button() != Qt::LeftButton)
            return;
        if (dragging) {
            int target = SectionAt(x);
            // A drop beside the sections goes to the nearer end: first place on the left, last on
            // the right.
            if (target < 0)
                target = x < -m_offset ? 0 : m_sections->Count() - 1;
            if (target == pressed)
                return;
            // The handler can veto the move by returning false; without a handler it goes ahead.
            if (OnSectionDrag && !OnSectionDrag(m_sections->GetItem(pressed), m_sections->GetItem(target)))
                return;
            std::vector<int> order;
            for (int i = 0; i < m_sections->Count(); ++i)
                if (i != pressed)
                    order.push_back(i);
            // The dragged section ends up at the target's index in either direction. Of four
            // sections, dragging 0 onto 2 gives {1, 2, 0, 3}, and dragging 3 onto 1 gives {0, 3,
            // 1, 2}.
            order.insert(order.begin() + target, pressed);
            ApplyOrder(order);
            if (OnSectionEndDrag)
                OnSectionEndDrag();
            return;
        }
        // A click needs press and release on the same section; sections that refuse clicks can
        // still be dragged.
        if (SectionAt(x) == pressed && m_sections->GetItem(pressed)->AllowClick && OnSectionClick)
            OnSectionClick(m_sections->GetItem(pressed));
    });
}

void TSLVHeader::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        // No tracking starts on a divider here, so the release that follows finds nothing to
        // finish.
        const int divider = DividerAt(qRound(event->position().x()));
        if (divider >= 0) {
            if (OnDividerDblClick)
                OnDividerDblClick(m_sections->GetItem(divider));
            return;
        }
        // A double click on a column counts as a second click.
        mousePressEvent(event);
    });
}

void TSLVHeader::leaveEvent(QEvent *event)
{
    RunGuarded([&] {
        // No more moves arrive once the mouse has left, so the hot section must be cleared here.
        if (m_hotSection != -1) {
            m_hotSection = -1;
            update();
        }
        QWidget::leaveEvent(event);
    });
}

void TSLVHeader::contextMenuEvent(QContextMenuEvent *event)
{
    RunGuarded([&] {
        if (OnContextMenu) {
            OnContextMenu(event->globalPos());
            return;
        }
        QWidget::contextMenuEvent(event);
    });
}
