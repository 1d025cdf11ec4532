/*
 * Lays out, paints and drives a scrolling stack of equally high panels, where panel n shows in
 * slot n - FTopIndex. Changes of count, size or frame go through LayoutPanels, which works out how
 * many whole panels fit and refreshes the controls. SetTopIndex and ScrollBy move only the scroll
 * bar, whose valueChanged signal then sets FTopIndex. Mouse and key presses meet in PressAt, which
 * decides between changing the selection and calling the handlers. Labels and images are drawn by
 * paintEvent from their records, and painting also stores the label rectangles that the mouse code
 * tests.
 */
#include "TPanels.h"

#include "DrawColors.h"
#include "EventGuard.h"
#include "TCustomZorPanel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>

#include <algorithm>

namespace {

// The edges the stack draws around a panel: raised inner, sunken outer.
void RaisedInner(QPainter &painter, QRect rect, const QPalette &pal)
{
    Frame3D(painter, rect, ToQColor(clBtnHighlight, pal), ToQColor(clBtnShadow, pal), 1);
}

// The same one-pixel frame with the two colours swapped, so the selected panel looks pressed in.
void SunkenOuter(QPainter &painter, QRect rect, const QPalette &pal)
{
    Frame3D(painter, rect, ToQColor(clBtnShadow, pal), ToQColor(clBtnHighlight, pal), 1);
}

} // namespace

TPanels::TPanels(QWidget *parent)
    : QWidget(parent)
    , FScrollBar(new TScrollBar95(Qt::Vertical, this))
{
    FScrollBar->hide();
    // The bar's value is the index of the top panel. The controls are refreshed here too, because
    // each slot now stands for another panel.
    Connect(FScrollBar, &QAbstractSlider::valueChanged, this, [this](int value) {
        FTopIndex = value;
        RefreshButtons();
        update();
    });
    // Without tracking, Qt sends move events only while a button is down, and mouseMoveEvent could
    // not set hints and cursors on plain hovering.
    setMouseTracking(true);
    // Reached by Tab only: a click on a panel leaves the focus where it was,
    // as before, so that a field left by the click is not left in between.
    setFocusPolicy(Qt::TabFocus);
    resize(150, 180);
}

TPanels::~TPanels() = default;

// A control belongs to the stack by being its child. The dynamic_cast crosses from QObject to the
// separate TMultiControl base, so children without that base drop out. The list keeps child order,
// which decides who wins where labels or images overlap.
QList<TMultiControl *> TPanels::MultiControls() const
{
    QList<TMultiControl *> controls;
    for (QObject *child : children()) {
        if (auto *multi = dynamic_cast<TMultiControl *>(child))
            controls.append(multi);
    }
    return controls;
}

// Brings records, data pointers and scroll range to the new count, and scrolls back to the top.
// The records change before LayoutPanels runs, because that refreshes the controls from them. An
// unchanged count returns early and keeps the scroll position.
void TPanels::SetCount(int value)
{
    if (value < 0)
        value = 0;
    if (value == FCount)
        return;
    FTopIndex = 0;
    const auto multis = MultiControls();
    if (value < FCount) {
        // While this is above zero, resizeEvent still lays out the panels but skips OnResize and
        // the repaint.
        ++FUpdateCount;
        FCount = value;
        for (auto it = multis.rbegin(); it != multis.rend(); ++it)
            (*it)->DropRecords(value);
        --FUpdateCount;
        // The selection moves to the last panel left, while the current panel is given up. Going
        // from 5 panels to 3 with panel 4 as both leaves FSelected at 2 and FCurrent at -1.
        if (FSelected >= FCount)
            FSelected = FCount - 1;
        if (FCurrent >= FCount)
            FCurrent = -1;
    } else {
        FCount = value;
        for (TMultiControl *multi : multis)
            multi->AppendRecords(value);
    }
    const int oldLength = int(FData.size());
    // Panels that stay keep their pointers; only the new ones are set in the loop below.
    FData.resize(value);
    for (int i = oldLength; i < value; ++i) {
        FData[i] = nullptr;
        if (FAutoAllocSize > 0) {
            // Contents are left as they come, as the forms fill them.
            FBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(FAutoAllocSize)));
            FData[i] = FBlocks.back().get();
        }
    }
    // A stack not shown yet has had no resize event: count what fits now.
    LayoutPanels();
    FScrollBar->SetPosition(0);
    // The last panel index, but at least 1, so the range is not empty with one panel or none. With
    // 10 panels the maximum is 9.
    FScrollBar->SetMax(std::max(1, FCount - 1));
    FScrollBar->SetPageSize(std::max(1, std::min(FVisibleCount, FScrollBar->Max())));
    UpdateScrollBarVisibility();
    RefreshButtons();
    update();
}

// An index outside the range gives the nearest panel's pointer: with 3 panels, 7 reads panel 2 and
// -1 reads panel 0. Null comes back for an empty stack, and also for a panel whose data was not
// set.
void *TPanels::GetData(int n) const
{
    if (FCount == 0)
        return nullptr;
    return FData.at(std::clamp(n, 0, FCount - 1));
}

// Clamps like GetData, so an index past the end overwrites the last panel's pointer. The stack
// does not take ownership of data; a block it allocated itself stays in FBlocks even when its
// pointer is replaced here.
void TPanels::SetData(int n, void *data)
{
    if (FCount == 0)
        return;
    FData[std::clamp(n, 0, FCount - 1)] = data;
}

// The first match wins when several panels share a pointer, and null finds the first panel without
// data.
int TPanels::IndexOfData(const void *data) const
{
    for (int i = 0; i < FData.size(); ++i) {
        if (FData.at(i) == data)
            return i;
    }
    return -1;
}

void TPanels::ScrollToData(const void *data)
{
    const int index = IndexOfData(data);
    if (index >= 0)
        SetTopIndex(index);
}

void TPanels::SetPanelsHeight(int value)
{
    // Heights below 1 are refused because LayoutPanels divides by this value.
    if (value < 1 || value == FPanelsHeight)
        return;
    FPanelsHeight = value;
    LayoutPanels();
    update();
}

void TPanels::SetFramed(bool value)
{
    FFramed = value;
    LayoutPanels();
    update();
}

// The width takes effect only while the stack is framed; FrameOffset gives 0 otherwise.
void TPanels::SetFrameWidth(int value)
{
    FFrameWidth = value;
    LayoutPanels();
    update();
}

void TPanels::SetEnabled(bool value)
{
    // The stack's own flag; the controls on it follow their records.
    FEnabled = value;
    update();
}

void TPanels::SetTopIndex(int n)
{
    // Stops where the last panel fills the bottom slot: with 10 panels and 4 visible, asking for 8
    // gives 6.
    FScrollBar->SetPosition(std::min(n, FCount - FVisibleCount));
}

void TPanels::ScrollBy(int step)
{
    if (step != 0)
        FScrollBar->SetPosition(FScrollBar->Position() + step);
}

// Marks a panel for the keyboard without pressing or selecting it; an index out of range clears
// the mark. It scrolls only as far as needed.
void TPanels::SetCurrent(int index)
{
    FCurrent = index < 0 || index >= FCount ? -1 : index;
    if (FCurrent >= 0) {
        if (FCurrent < FTopIndex)
            SetTopIndex(FCurrent);
        else if (FVisibleCount > 0 && FCurrent >= FTopIndex + FVisibleCount)
            SetTopIndex(FCurrent - FVisibleCount + 1);
    }
    RefreshButtons();
    update();
}

// Sets the selection directly: OnChangeIndex is not asked, as it is for a press, and the stack
// does not scroll.
void TPanels::SetSelected(int index)
{
    FSelected = index < 0 || index >= FCount ? -1 : index;
    RefreshButtons();
    update();
}

QRect TPanels::PanelRect(int slot) const
{
    const int offset = FrameOffset();
    // isVisibleTo also holds before the stack itself is shown, so the bar's width is already left
    // out of the panels at that time.
    const int scrollWidth = FScrollBar->isVisibleTo(this) ? FScrollBar->width() : 0;
    // Unframed, 150 wide and without the bar, slot 2 at a height of 50 is the area from (0, 100),
    // 150 by 50. The slot is not checked against the visible count.
    return QRect(offset, offset + slot * FPanelsHeight, width() - scrollWidth - 2 * offset, FPanelsHeight);
}

int TPanels::SlotAt(QPoint point) const
{
    // Fewer panels than slots remain when the list is short, so empty slots are not hit.
    const int shown = std::min(FVisibleCount, FCount - FTopIndex);
    for (int slot = 0; slot < shown; ++slot) {
        if (PanelRect(slot).contains(point))
            return slot;
    }
    return -1;
}

void TPanels::UpdateScrollBarVisibility()
{
    FScrollBar->setVisible(FCount > 0 && FVisibleCount < FCount);
}

void TPanels::LayoutPanels()
{
    const int offset = FrameOffset();
    // Only whole panels count: a height of 180 with panels of 50 gives 3, and the 30 pixels left
    // over belong to no slot.
    FVisibleCount = std::max(0, (height() - 2 * offset) / FPanelsHeight);
    FScrollBar->setPageStep(std::max(1, FVisibleCount));
    FScrollBar->SetPageSize(std::max(1, std::min(FVisibleCount, FCount)));
    UpdateScrollBarVisibility();
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    FScrollBar->setGeometry(width() - barWidth - offset, offset, barWidth, FVisibleCount * FPanelsHeight);
    // Comes last because PanelRect depends on the bar's visibility and width, which are set just
    // above.
    RefreshButtons();
}

void TPanels::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        LayoutPanels();
        if (FUpdateCount > 0)
            return;
        // Called after the layout, so the handler reads a VisibleCount and PanelRect that fit the
        // new size.
        if (OnResize)
            OnResize(this);
        update();
    });
}

void TPanels::RefreshButtons()
{
    for (TMultiControl *multi : MultiControls())
        multi->RefreshInstances();
    // Runs after the controls have refreshed, since it chains the widgets that are not hidden at
    // this moment.
    ChainButtons();
}

void TPanels::ChainButtons()
{
    // The current panel's controls follow the stack in the Tab chain, in
    // the order they show: row by row, left to right.
    QList<QWidget *> stops;
    for (QObject *child : children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // isHidden is about the widget's own state, so the chain can be built before the stack is
        // on screen.
        if (widget && !widget->isHidden() && (widget->focusPolicy() & Qt::TabFocus))
            stops.append(widget);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const QWidget *a, const QWidget *b) {
        // Rows are told apart by the exact y: a control at (40, 10) comes before one at (5, 12).
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QWidget *previous = this;
    for (QWidget *stop : stops) {
        setTabOrder(previous, stop);
        previous = stop;
    }
}

void TPanels::PressCurrent(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (FCurrent < 0)
        return;
    // Scrolls the panel into view first, because the slot below is computed from FTopIndex.
    SetCurrent(FCurrent);
    const int slot = FCurrent - FTopIndex;
    // Still possible when the stack is too low for even one whole panel.
    if (slot < 0 || slot >= FVisibleCount)
        return;
    // The centre lies inside the panel, so SlotAt in PressAt finds this same slot again.
    PressAt(PanelRect(slot).center(), button, modifiers, true);
}

void TPanels::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        if (FCount == 0)
            return QWidget::keyPressEvent(event);
        const int page = std::max(1, FVisibleCount);
        // Without a current panel, the keys start from the top visible one.
        const int from = FCurrent < 0 ? FTopIndex : FCurrent;
        int to = -1;
        switch (event->key()) {
        case Qt::Key_Up:
            // The first Up or Down only marks that starting panel; the next one moves.
            to = FCurrent < 0 ? from : from - 1;
            break;
        case Qt::Key_Down:
            to = FCurrent < 0 ? from : from + 1;
            break;
        case Qt::Key_PageUp:
            to = from - page;
            break;
        case Qt::Key_PageDown:
            to = from + page;
            break;
        case Qt::Key_Home:
            to = 0;
            break;
        case Qt::Key_End:
            to = FCount - 1;
            break;
        case Qt::Key_Space:
        case Qt::Key_Select:
            FCurrent = from;
            PressCurrent(Qt::LeftButton, event->modifiers());
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // What a double click does: a press, then the double click there.
            FCurrent = from;
            PressCurrent(Qt::LeftButton, event->modifiers());
            // Checked again because a handler run by the press may have changed the count and
            // cleared the current panel.
            if (OnDblClick && FCurrent >= 0)
                OnDblClick(this);
            return;
        default:
            return QWidget::keyPressEvent(event);
        }
        // Steps past either end stop there: with 10 panels and 4 visible, Page Down from 8 gives
        // 12, which becomes 9. The mark moves even if OnChangeIndex then refuses the selection.
        FCurrent = std::clamp(to, 0, FCount - 1);
        PressCurrent(Qt::LeftButton, event->modifiers());
    });
}

void TPanels::contextMenuEvent(QContextMenuEvent *event)
{
    RunGuarded([&] {
        // The menu key works as a right click on the current panel.
        if (event->reason() != QContextMenuEvent::Keyboard || FCount == 0)
            return QWidget::contextMenuEvent(event);
        if (FCurrent < 0)
            FCurrent = FTopIndex;
        // Whether OnClick follows depends on the right-button conditions in PressAt; OnMouseDown
        // gets the centre of the panel as its position.
        PressCurrent(Qt::RightButton, event->modifiers());
    });
}

void TPanels::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QWidget::focusInEvent(event);
        // Come to by Tab, the stack chooses the panel it marks, so that what
        // works on the chosen entry works on the one shown.
        const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        if (byTab && FCount > 0) {
            // A current panel still in view is kept; one scrolled away, or -1, gives way to the
            // top panel. The minimum of 1 lets the top panel count even when no whole panel fits.
            if (FCurrent < FTopIndex || FCurrent >= FTopIndex + std::max(1, FVisibleCount))
                FCurrent = FTopIndex;
            PressCurrent(Qt::LeftButton, Qt::NoModifier);
        }
        update();
    });
}

void TPanels::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QWidget::focusOutEvent(event);
        // Repaints so the focus mark goes when the focus leaves.
        update();
    });
}

void TPanels::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        const QPalette &pal = palette();
        painter.fillRect(rect(), pal.color(QPalette::Window));
        if (FFramed) {
            QRect frame = rect();
            const QColor face = ToQColor(clBtnFace, pal);
            Frame3D(painter, frame, face, face, FFrameWidth);
        }
        const auto multis = MultiControls();
        const int shown = std::min(FVisibleCount, FCount - FTopIndex);
        for (int slot = 0; slot < shown; ++slot) {
            const int panel = FTopIndex + slot;
            const QRect r = PanelRect(slot);
            if (panel == FSelected)
                SunkenOuter(painter, r, pal);
            else
                RaisedInner(painter, r, pal);
            for (TMultiControl *multi : multis) {
                if (auto *label = dynamic_cast<TMultiLabel *>(multi)) {
                    TMultiLabelInfo *info = label->GetInfo(panel);
                    if (!info || !info->Visible)
                        continue;
                    painter.save();
                    painter.setFont(info->Font);
                    // The label's own position is taken as an offset inside the panel: at (10, 5),
                    // in a panel starting at (0, 100), it is drawn at (10, 105).
                    const QRect place = label->geometry().translated(r.topLeft());
                    // PressAt and mouseMoveEvent test against this rectangle, so a label can be
                    // clicked only after it has been painted.
                    info->Rect = place;
                    if (!label->Transparent())
                        painter.fillRect(place, label->palette().color(label->backgroundRole()));
                    if (!info->Caption.trimmed().isEmpty()) {
                        TTabbedLabel &tabbed = *label;
                        const TTextLayout layout = tabbed.Layout();
                        // One label object draws for every panel, so it borrows the record's
                        // layout and gets its own back afterwards. Otherwise AppendRecords would
                        // copy the last drawn layout into new records.
                        tabbed.SetLayout(info->Layout);
                        // While a panel is selected, the labels on the others are drawn as if
                        // disabled, whatever their records say.
                        const bool plain = info->Enabled && (FSelected < 0 || FSelected == panel);
                        if (plain) {
                            painter.setPen(label->palette().color(QPalette::WindowText));
                            tabbed.DrawText(painter, place, info->Caption, label->ShowEllipsis());
                        } else {
                            // The embossed look needs this order: a light copy one pixel down and
                            // right, then the dark text over it.
                            painter.setPen(ToQColor(clBtnHighlight, pal));
                            tabbed.DrawText(
                                painter, place.translated(1, 1), info->Caption, label->ShowEllipsis());
                            painter.setPen(ToQColor(clBtnShadow, pal));
                            tabbed.DrawText(painter, place, info->Caption, label->ShowEllipsis());
                        }
                        tabbed.SetLayout(layout);
                    }
                    painter.restore();
                } else if (auto *image = dynamic_cast<TMultiImage *>(multi)) {
                    TMultiImageInfo *info = image->GetInfo(panel);
                    // The picture is drawn unscaled from the image's position; the widget's size
                    // matters only for the hint area in mouseMoveEvent.
                    if (info && info->Visible)
                        painter.drawPixmap(image->pos() + r.topLeft(), image->Picture());
                }
            }
            if (panel == FCurrent) {
                const QWidget *focus = QApplication::focusWidget();
                // A focused control on the stack counts too, so the mark stays while the user tabs
                // through the panel's controls.
                if (focus && (focus == this || isAncestorOf(focus))) {
                    QStyleOptionFocusRect mark;
                    mark.initFrom(this);
                    mark.rect = r.adjusted(3, 3, -3, -3);
                    mark.backgroundColor = pal.color(QPalette::Window);
                    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
                }
            }
        }
    });
}

void TPanels::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pos = event->position().toPoint();
        const int slot = SlotAt(pos);
        // The current panel changes before PressAt runs, so the handlers already see it. A press
        // outside the panels leaves it as it was.
        if (slot >= 0 && FCurrent != FTopIndex + slot) {
            FCurrent = FTopIndex + slot;
            RefreshButtons();
            update();
        }
        PressAt(pos, event->button(), event->modifiers(), false);
    });
}

// With a selection set, a press on another panel does nothing but try to move the selection: with
// 2 selected, pressing 4 asks OnChangeIndex and returns, and neither label clicks nor OnMouseDown
// follow. Without a selection, on the selected panel or outside the panels, the press goes on to
// the handlers.
void TPanels::PressAt(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool byKey)
{
    const int slot = SlotAt(pos);
    if (FSelected >= 0 && (slot < 0 || FTopIndex + slot != FSelected)) {
        if (slot >= 0) {
            // Starts as true, so without a handler the change goes through.
            bool allowed = true;
            if (OnChangeIndex)
                OnChangeIndex(this, FTopIndex + slot, true, allowed);
            if (allowed) {
                FSelected = FTopIndex + slot;
                RefreshButtons();
                update();
            }
            return;
        }
    }
    FPressed = slot < 0 ? -1 : FTopIndex + slot;
    const int shown = std::min(FVisibleCount, FCount - FTopIndex);
    for (TMultiControl *multi : byKey ? QList<TMultiControl *>() : MultiControls()) {
        auto *label = dynamic_cast<TMultiLabel *>(multi);
        if (!label || !label->OnClick)
            continue;
        bool fired = false;
        for (int s = 0; s < shown; ++s) {
            TMultiLabelInfo *info = label->GetInfo(FTopIndex + s);
            if (info && info->Rect.contains(pos)) {
                // Both loops end after this call, so one press reaches one label at most, and the
                // record is not read again after a handler that may have dropped it.
                label->OnClick(label, FTopIndex + s);
                fired = true;
                break;
            }
        }
        if (fired)
            break;
    }
    // The left button does not reach OnClick here; it gives only OnMouseDown below.
    if (button == Qt::RightButton && (FRightClickSelect || contextMenuPolicy() == Qt::CustomContextMenu)
        && OnClick)
        OnClick(this);
    // The position is relative to the whole stack, not to the panel.
    if (OnMouseDown)
        OnMouseDown(this, button, modifiers, pos.x(), pos.y());
}

void TPanels::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseReleaseEvent(event);
        if (FRightClickSelect && (event->buttons() & Qt::RightButton) && OnClick)
            OnClick(this);
    });
}

void TPanels::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseDoubleClickEvent(event);
        if (OnDblClick)
            OnDblClick(this);
    });
}

void TPanels::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pos = event->position().toPoint();
        // Reset on each move, so the cursor of a label just left does not stay.
        unsetCursor();
        QString hint;
        const int shown = std::min(FVisibleCount, FCount - FTopIndex);
        for (TMultiControl *multi : MultiControls()) {
            // A picture gives its own hint on every panel that shows it.
            if (auto *image = dynamic_cast<TMultiImage *>(multi)) {
                bool found = false;
                // An image without a tool tip is passed over, so it does not hide the hint of a
                // control behind it.
                for (int s = 0; s < shown && !found && !image->toolTip().isEmpty(); ++s) {
                    const TMultiImageInfo *info = image->GetInfo(FTopIndex + s);
                    found = info && info->Visible
                        && image->geometry().translated(PanelRect(s).topLeft()).contains(pos);
                }
                if (found) {
                    hint = image->toolTip();
                    break;
                }
                continue;
            }
            auto *label = dynamic_cast<TMultiLabel *>(multi);
            if (!label)
                continue;
            bool found = false;
            for (int s = 0; s < shown && !found; ++s) {
                TMultiLabelInfo *info = label->GetInfo(FTopIndex + s);
                if (info && info->Rect.contains(pos)) {
                    setCursor(label->cursor());
                    hint = info->Hint;
                    found = true;
                }
            }
            if (found)
                break;
        }
        // An empty hint is set as well, which clears the one from the last control.
        setToolTip(hint);
        QWidget::mouseMoveEvent(event);
    });
}

TMultiLabel::TMultiLabel(TPanels *stack)
    : TTabbedLabel(stack)
{
    FStack = stack;
    hide();
    // New records start hidden until the form sets Visible.
    FVisible = false;
    // Catches up with panels that already exist; SetCount appends the later ones.
    if (stack)
        AppendRecords(stack->Count());
}

void TMultiLabel::SetCaption(const QString &value)
{
    // Read before setText, as it decides which records follow. Changing "Name" to "Title" renames
    // the records that read "Name" and leaves one the form set to "Age".
    const QString old = text();
    setText(value);
    for (auto &info : FInfos) {
        if (info->Caption == old)
            info->Caption = value;
    }
    if (FStack)
        FStack->update();
}

// Overwrites the flag in every record, including those the form had set one by one.
void TMultiLabel::SetEnabled(bool value)
{
    FEnabled = value;
    for (auto &info : FInfos)
        info->Enabled = value;
    if (FStack)
        FStack->update();
}

void TMultiLabel::SetVisible(bool value)
{
    FVisible = value;
    for (auto &info : FInfos)
        info->Visible = value;
    if (FStack)
        FStack->update();
}

void TMultiLabel::SetShowEllipsis(bool value)
{
    FShowEllipsis = value;
    if (FStack)
        FStack->update();
}

void TMultiLabel::SetFont(const QFont &font)
{
    setFont(font);
    for (auto &info : FInfos)
        info->Font = font;
    if (FStack)
        FStack->update();
}

// An index out of range gives the nearest record, and null means there are none. The label owns
// the record; the pointer survives added panels, since the vector holds pointers, but not the
// removal of its panel.
TMultiLabelInfo *TMultiLabel::GetInfo(int n)
{
    if (FInfos.empty())
        return nullptr;
    return FInfos.at(size_t(std::clamp(n, 0, int(FInfos.size()) - 1))).get();
}

void TMultiLabel::DropRecords(int count)
{
    if (count < int(FInfos.size()))
        FInfos.resize(size_t(std::max(0, count)));
}

void TMultiLabel::AppendRecords(int count)
{
    while (int(FInfos.size()) < count) {
        // A snapshot of the label's settings; a layout set on the label later reaches only records
        // made after it.
        auto info = std::make_unique<TMultiLabelInfo>();
        info->Caption = text();
        info->Enabled = FEnabled;
        info->Font = font();
        info->Layout = Layout();
        info->Visible = FVisible;
        FInfos.push_back(std::move(info));
    }
}

TMultiImage::TMultiImage(TPanels *stack)
    : QWidget(stack)
{
    FStack = stack;
    // Hidden first, so the records, which take its visibility, start hidden.
    hide();
    if (stack)
        AppendRecords(stack->Count());
}

// Clamps and keeps ownership in the same way as TMultiLabel::GetInfo.
TMultiImageInfo *TMultiImage::GetInfo(int n)
{
    if (FInfos.empty())
        return nullptr;
    return FInfos.at(size_t(std::clamp(n, 0, int(FInfos.size()) - 1))).get();
}

void TMultiImage::DropRecords(int count)
{
    if (count < int(FInfos.size()))
        FInfos.resize(size_t(std::max(0, count)));
}

void TMultiImage::AppendRecords(int count)
{
    while (int(FInfos.size()) < count) {
        auto info = std::make_unique<TMultiImageInfo>();
        // Taken from the widget's own state at this moment; records that already exist do not
        // follow a later show or hide.
        info->Visible = !isHidden();
        FInfos.push_back(std::move(info));
    }
}
