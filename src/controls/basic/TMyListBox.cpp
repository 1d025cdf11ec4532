/*
 * Fills and paints an owner-drawn list and turns Qt's mouse, key and focus events into callbacks.
 * Rows and their objects live in the QListWidget itself; ListBoxStrings is an index-checked view
 * of them. Painting runs from the delegate through DrawItem to OnDrawItem or DefaultDrawItem, and
 * row heights come from MeasureItem. The mouse handlers set the hot item or the auto-selected
 * range, which the next painting shows. A choice by click, Enter or navigation key ends in
 * Selected(), which reports it.
 */
#include "TMyListBox.h"

#include "EListError.h"
#include "EOutOfResources.h"
#include "EventGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

// The items of a TMyListBox: each a row of the list widget with its object.
class ListBoxStrings final : public ItemStrings
{
public:
    explicit ListBoxStrings(QListWidget *list)
        : FList(list)
    { }

    int Count() const override { return FList->count(); }
    // Unlike the combo box's list, even reading a text raises an error for an index outside the
    // rows, because item() goes through checked().
    QString Get(int index) const override { return item(index)->text(); }
    void *GetObject(int index) const override { return ItemObjectOf(item(index)->data(ItemObjectRole)); }
    void Put(int index, const QString &text) override { item(index)->setText(text); }
    void PutObject(int index, void *object) override
    {
        item(index)->setData(ItemObjectRole, ItemObjectData(object));
    }
    void InsertObject(int index, const QString &text, void *object) override
    {
        const int count = Count();
        if (index == -1)
            index = count;
        if (index < 0 || index > count)
            throw EOutOfResources(QStringLiteral("Zeile kann nicht eingefügt werden"));
        // Made without a parent list, because an item constructed with one is appended to it at
        // once, whatever the index. From insertItem on, the list owns it.
        auto *newItem = new QListWidgetItem(text);
        newItem->setData(ItemObjectRole, ItemObjectData(object));
        FList->insertItem(index, newItem);
    }
    void Delete(int index) override
    {
        // checked() raises before anything is removed, and the comparison has to precede takeItem,
        // which can shift the current row.
        const bool wasCurrent = checked(index) == FList->currentRow();
        // takeItem hands ownership back to the caller, so the item must be deleted here.
        delete FList->takeItem(index);
        // Qt would move to a neighbour; no other item is chosen by itself.
        if (wasCurrent)
            FList->setCurrentRow(-1);
    }
    void Clear() override { FList->clear(); }

private:
    int checked(int index) const
    {
        if (index < 0 || index >= Count())
            throw ListIndexError(index);
        return index;
    }
    QListWidgetItem *item(int index) const { return FList->item(checked(index)); }

    QListWidget *FList;
};

class ListItemDelegate final : public QStyledItemDelegate
{
public:
    explicit ListItemDelegate(TMyListBox *list)
        : QStyledItemDelegate(list)
        , FList(list)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FList->DrawItem(*painter, index.row(), option.rect, OwnerDrawStateOf(option));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(option.rect.width(), FList->MeasureItem(index.row()));
    }

private:
    TMyListBox *FList;
};

bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem &option)
{
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected)
        state |= TOwnerDrawStateFlag::odSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= TOwnerDrawStateFlag::odFocused;
    if (!(option.state & QStyle::State_Enabled))
        state |= TOwnerDrawStateFlag::odDisabled;
    return state;
}

TMyListBox::TMyListBox(QWidget *parent)
    : QListWidget(parent)
    , FItems(std::make_unique<ListBoxStrings>(this))
{
    QFont arial = font();
    arial.setFamily(QStringLiteral("Arial"));
    setFont(arial);
    setItemDelegate(new ListItemDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Runs for a change of the current row by code as well as by the user, so SetItemIndex can
    // trigger OnChanged.
    Connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (OnChanged)
            OnChanged(this);
    });
}

TMyListBox::~TMyListBox() = default;

void TMyListBox::SetItemIndex(int value)
{
    // In a list of 5, both 7 and -3 become -1, no current item.
    if (value < -1 || value >= count())
        value = -1;
    if (value == currentRow())
        return;
    // A multi-select list keeps its selection; only the caret moves.
    selectionModel()->setCurrentIndex(value >= 0 ? model()->index(value, 0) : QModelIndex(),
        MultiSelect() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
}

bool TMyListBox::Selected(int index) const
{
    const QListWidgetItem *it = item(index);
    return it && it->isSelected();
}

void TMyListBox::SetSelected(int index, bool value)
{
    if (QListWidgetItem *it = item(index))
        it->setSelected(value);
}

int TMyListBox::SelCount() const
{
    return int(selectedItems().size());
}

void TMyListBox::SetMultiSelect(bool value)
{
    setSelectionMode(value ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TMyListBox::SetAutoSelect(bool value)
{
    FAutoSelect = value;
    if (value) {
        FHotLight = false;
        SetMultiSelect(true);
    }
    // Without tracking, Qt reports moves only while a button is held; both modes need them from
    // the bare pointer.
    setMouseTracking(FAutoSelect || FHotLight);
    viewport()->setMouseTracking(FAutoSelect || FHotLight);
}

void TMyListBox::SetHotLight(bool value)
{
    FHotLight = value;
    if (value)
        FAutoSelect = false;
    setMouseTracking(FAutoSelect || FHotLight);
    viewport()->setMouseTracking(FAutoSelect || FHotLight);
    viewport()->update();
}

void TMyListBox::SetDividerIndex(int value)
{
    FDividerIndex = value;
    viewport()->update();
}

void TMyListBox::SetVariableHeights(bool value)
{
    FVariableHeights = value;
    // Uniform sizes would give all rows the height of one, so differing heights need this off
    // before the rows are laid out again.
    setUniformItemSizes(!value);
    doItemsLayout();
}

void TMyListBox::SetItemHeight(int value)
{
    if (value > 0 && value != FItemHeight) {
        FItemHeight = value;
        doItemsLayout();
    }
}

int TMyListBox::ItemAtPos(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    return index.isValid() ? index.row() : -1;
}

QRect TMyListBox::ItemRect(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? visualItemRect(it) : QRect();
}

bool TMyListBox::CanSelectItem(int)
{
    return true;
}

int TMyListBox::MeasureItem(int index)
{
    int height = FItemHeight;
    if (FVariableHeights && OnMeasureItem)
        OnMeasureItem(this, index, height);
    return height;
}

void TMyListBox::Click()
{
    Selected();
    if (OnClick)
        OnClick(this);
}

void TMyListBox::Selected()
{
    if (OnSelected)
        OnSelected(this);
    // A list that went out of sight (its popup closed) forgets the hot item.
    if (!isVisible())
        FHotItem = -1;
}

void TMyListBox::setHotItem(int index)
{
    if (index == FHotItem)
        return;
    FHotItem = index;
    viewport()->update();
}

void TMyListBox::autoSelectUpTo(int index)
{
    // Index 3 selects items 0 to 3 and stores 3, the last index rather than the number of items.
    // Index -1, a point that hits no item, becomes 0, so the first item stays selected.
    const int upTo = qMax(index, 0);
    if (upTo == FAutoSelectCount)
        return;
    FAutoSelectCount = upTo;
    {
        // Holds back the list's own selection signals while the rows are switched one by one;
        // OnAutoSelect then reports the whole range once.
        const QSignalBlocker blocker(this);
        for (int i = 0; i < count(); ++i)
            item(i)->setSelected(i <= upTo);
    }
    if (OnAutoSelect)
        OnAutoSelect(this);
    // Takes away the caret only: in multi-select mode SetItemIndex leaves the selection just made.
    SetItemIndex(-1);
    viewport()->update();
}

void TMyListBox::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (FHotLight || FAutoSelect) {
            const QPoint pos = event->position().toPoint();
            // With a button held, moves from outside the viewport still arrive; they clear the hot
            // item but leave the auto-selected range.
            if (!viewport()->rect().contains(pos)) {
                setHotItem(-1);
            } else {
                const int index = ItemAtPos(pos);
                // The index may be -1 here, over empty space, so an override of CanSelectItem must
                // cope with that. When it answers false, the previous hot item and range remain.
                if (CanSelectItem(index)) {
                    if (FHotLight)
                        setHotItem(index);
                    if (FAutoSelect)
                        autoSelectUpTo(index);
                }
            }
        }
        // Qt's own handling could change the selection by dragging and so undo the range from
        // autoSelectUpTo.
        if (!FAutoSelect)
            QListWidget::mouseMoveEvent(event);
        if (OnMouseMove) {
            const QPoint pos = event->position().toPoint();
            OnMouseMove(this, event->modifiers(), pos.x(), pos.y());
        }
    });
}

void TMyListBox::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pos = event->position().toPoint();
        if (event->button() == Qt::RightButton) {
            // A right press selects nothing unless asked to, as the forms expect.
            if (FRightClickSelect) {
                const int index = ItemAtPos(pos);
                // Click() runs already on the press here, whereas the left button brings it on
                // release.
                if (index >= 0 && CanSelectItem(index)) {
                    SetItemIndex(index);
                    Click();
                }
            }
        } else {
            if (event->button() == Qt::LeftButton)
                FLeftPressed = true;
            if (!FAutoSelect)
                QListWidget::mousePressEvent(event);
        }
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    });
}

void TMyListBox::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pos = event->position().toPoint();
        if (event->button() != Qt::RightButton && !FAutoSelect)
            QListWidget::mouseReleaseEvent(event);
        // A click needs a left press that began in this list and a release inside the viewport;
        // dragging out and letting go only clears the flag.
        if (event->button() == Qt::LeftButton && FLeftPressed) {
            FLeftPressed = false;
            if (viewport()->rect().contains(pos))
                Click();
        }
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    });
}

// A double click arrives as press, release, double click, release. This handler does not itself
// set FLeftPressed, so the last release normally adds no second Click().
void TMyListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (!FAutoSelect)
            QListWidget::mouseDoubleClickEvent(event);
        if (event->button() == Qt::LeftButton && OnDblClick)
            OnDblClick(this);
    });
}

void TMyListBox::leaveEvent(QEvent *event)
{
    RunGuarded([&] {
        setHotItem(-1);
        QListWidget::leaveEvent(event);
    });
}

void TMyListBox::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        int key = event->key();
        if (OnKeyDown) {
            // The handler may set key to 0 to swallow the key: then neither OnKeyPress nor the
            // list's own navigation sees it. Another value affects only the Enter test below,
            // since Qt still gets the original event.
            OnKeyDown(this, key, event->modifiers());
            if (key == 0) {
                event->accept();
                return;
            }
        }
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter is offered as a carriage return, also from the numeric keypad; a key without text,
        // such as an arrow, leaves typed null and skips OnKeyPress.
        QChar typed = enter ? QChar(u'\r') : (event->text().isEmpty() ? QChar() : event->text().at(0));
        if (!typed.isNull() && OnKeyPress) {
            OnKeyPress(this, typed);
            if (typed.isNull()) {
                event->accept();
                return;
            }
        }
        if (enter)
            event->accept();
        else
            QListWidget::keyPressEvent(event);
        // Tests the character after OnKeyPress may have changed it: an Enter turned into another
        // character reports no choice.
        if (typed == QChar(u'\r'))
            Selected();
    });
}

void TMyListBox::keyReleaseEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        int key = event->key();
        if (OnKeyUp)
            OnKeyUp(this, key, event->modifiers());
        QListWidget::keyReleaseEvent(event);
        // A held key sends repeated releases marked as auto-repeat; holding Down across five rows
        // thus reports one choice, on the final release.
        if (isNavigationKey(key) && !event->isAutoRepeat())
            Selected();
    });
}

void TMyListBox::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QListWidget::focusInEvent(event);
        if (OnEnter)
            OnEnter(this);
    });
}

void TMyListBox::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QListWidget::focusOutEvent(event);
        if (OnExit)
            OnExit(this);
    });
}

void TMyListBox::DrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state)
{
    painter.save();
    const bool selected = state.testFlag(TOwnerDrawStateFlag::odSelected);
    QFont itemFont = font();
    QColor textColor = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    if (state.testFlag(TOwnerDrawStateFlag::odDisabled))
        textColor = palette().color(QPalette::Disabled, QPalette::Text);
    if (FHotLight && index == FHotItem && index >= 0) {
        itemFont.setUnderline(true);
        if (!selected)
            textColor = palette().color(QPalette::Link);
        state |= TOwnerDrawStateFlag::odHotLight;
    }
    painter.setFont(itemFont);
    painter.setPen(textColor);
    painter.setBrush(palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    // The form's drawing handler may raise: the canvas must not be left
    // pointing at this paint's painter.
    const QScopedValueRollback<QPainter *> canvas(FCanvas, &painter);
    // Font, pen and brush are set by now, so this handler may change them through Canvas() before
    // either drawing path.
    if (OnBeforeDrawItem)
        OnBeforeDrawItem(this, index);
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
    } else {
        // An inner save, so that changes by OnPrepareDrawItem, such as a clip, end before the
        // divider lines are drawn.
        painter.save();
        if (OnPrepareDrawItem)
            OnPrepareDrawItem(this, index);
        DefaultDrawItem(painter, index, rect);
        painter.restore();
    }
    const int last = count() - 1;
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // With divider 2 and rows 16 high, row 2 (y 32 to 47) draws at 47 and row 3 at 48, which makes
    // one line of double thickness across the boundary. A divider on the last row draws nothing,
    // and -1 is excluded below because -1 + 1 would match row 0.
    if (index == FDividerIndex && index != last)
        painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    if (FDividerIndex >= 0 && index == FDividerIndex + 1 && index != 0)
        painter.drawLine(rect.left(), rect.top(), rect.right(), rect.top());
    painter.restore();
}

void TMyListBox::DefaultDrawItem(QPainter &painter, int index, const QRect &rect)
{
    // DrawItem has put the highlight or base colour in the brush, unless a handler changed it. An
    // index outside the list gets this background only, as Get would raise for it.
    painter.fillRect(rect, painter.brush());
    if (index < 0 || index >= count())
        return;
    const QRect textRect = rect.adjusted(2, 0, -2, 0);
    const QString text
        = painter.fontMetrics().elidedText(FItems->Get(index), Qt::ElideRight, textRect.width());
    const Qt::Alignment leading = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(textRect, int(leading | Qt::AlignVCenter | Qt::TextSingleLine), text);
}
