/*
 * Gives a combo box styles with and without an edit field, and items that a form can draw itself.
 * The rows of the dropped list come through the delegate and the closed box of an owner-drawn
 * style through paintEvent; both end in DrawItem, which prepares the painter and calls OnDrawItem
 * or the default drawing. The text is the chosen item's while there is one, else the edit field's,
 * so typing has to drop the choice.
 */
#include "TMyComboBox.h"

#include "EventGuard.h"
#include "TMyListBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Routes the drawing of the list's items through the box, so that owner
// drawing covers the dropped list as well as the edit field.
class ComboItemDelegate final : public QStyledItemDelegate
{
public:
    // The box is also the delegate's parent, so the delegate is deleted with it.
    explicit ComboItemDelegate(TMyComboBox *box)
        : QStyledItemDelegate(box)
        , FBox(box)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FBox->DrawItem(*painter, index.row(), option.rect, OwnerDrawStateOf(option));
    }

    // Each row gets the box's item height, whatever the item holds.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), FBox->ItemHeight());
    }

private:
    TMyComboBox *FBox;
};

} // namespace

TMyComboBox::TMyComboBox(QWidget *parent)
    : QComboBox(parent)
    , FItems(this)
{
    setItemDelegate(new ComboItemDelegate(this));
    setInsertPolicy(QComboBox::NoInsert);
    SetStyle(csDropDown);
    // Qt emits activated for the user's choice only, even when the same item is chosen again;
    // setting the index from code runs neither handler. OnSelect comes before OnChange.
    Connect(this, &QComboBox::activated, this, [this] {
        if (OnSelect)
            OnSelect(this);
        if (OnChange)
            OnChange(this);
    });
}

void TMyComboBox::SetItemIndex(int value)
{
    // An index out of range clears the selection: with 3 items, 3 becomes -1.
    if (value < -1 || value >= count())
        value = -1;
    setCurrentIndex(value);
}

QString TMyComboBox::Text() const
{
    if (currentIndex() >= 0)
        return itemText(currentIndex());
    if (HasEditField() && lineEdit())
        return lineEdit()->text();
    return QString();
}

// A text that names an item selects it. Any other text clears the selection and goes into the edit
// field; without such a field it is dropped, and nothing is selected.
void TMyComboBox::SetText(const QString &value)
{
    const int index = FItems.IndexOf(value);
    if (!HasEditField() || index >= 0) {
        setCurrentIndex(index);
        return;
    }
    // Clearing the selection also empties the edit field, so the text is set after it.
    setCurrentIndex(-1);
    if (lineEdit())
        lineEdit()->setText(value);
}

void TMyComboBox::SetStyle(TComboBoxStyle value)
{
    FStyle = value;
    const bool edit = HasEditField();
    // Acts only on a real change: Qt makes a new edit field when the box becomes editable, and
    // that field needs its connection. Connecting again to a field already there would run
    // OnChange twice for each key.
    if (edit != isEditable()) {
        setEditable(edit);
        if (edit) {
            setInsertPolicy(QComboBox::NoInsert);
            connectEditField();
        }
    }
    update();
}

void TMyComboBox::connectEditField()
{
    // Typing into the edit field leaves the chosen item: the box's text is
    // then what the user typed, no longer the item's.
    Connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (currentIndex() >= 0 && itemText(currentIndex()) != text) {
            // Dropping the choice empties the field, so the typed text and the cursor are put
            // back. With "Berlin" chosen, deleting the last letter leaves index -1, "Berli" and
            // the cursor at 5. Setting the text here does not emit textEdited, so this does not
            // call itself.
            const int cursor = lineEdit()->cursorPosition();
            {
                // Listeners to the box's own signals are not told of this step.
                const QSignalBlocker blocker(this);
                setCurrentIndex(-1);
            }
            lineEdit()->setText(text);
            lineEdit()->setCursorPosition(cursor);
        }
        if (OnChange)
            OnChange(this);
    });
}

void TMyComboBox::SetItemHeight(int value)
{
    // Zero and negative heights are ignored, and the old height stays.
    if (value > 0 && value != FItemHeight) {
        FItemHeight = value;
        updateGeometry();
        update();
    }
}

void TMyComboBox::showPopup()
{
    // Zero takes back a minimum width set for an earlier popup.
    view()->setMinimumWidth(FDropDownWidth > 0 ? FDropDownWidth : 0);
    QComboBox::showPopup();
}

void TMyComboBox::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QComboBox::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            update();
    });
}

void TMyComboBox::paintEvent(QPaintEvent *event)
{
    RunGuardedDeferred([&] {
        // The other styles leave the closed box to Qt; their dropped list is still drawn through
        // the delegate.
        if (FStyle != csOwnerDrawFixed && FStyle != csOwnerDrawVariable) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field
            = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // Tells a drawing handler that this is the closed box and not a row of the list.
        TOwnerDrawState state = TOwnerDrawStateFlag::odComboBoxEdit;
        if (hasFocus())
            state |= TOwnerDrawStateFlag::odFocused | TOwnerDrawStateFlag::odSelected;
        if (!isEnabled())
            state |= TOwnerDrawStateFlag::odDisabled;
        // The index is -1 when nothing is selected, so a drawing handler must expect it.
        DrawItem(painter, currentIndex(), field, state);
    });
}

void TMyComboBox::DrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState state)
{
    painter.save();
    const bool selected = state.testFlag(TOwnerDrawStateFlag::odSelected);
    // Brush, pen and font are set before either way of drawing, so a handler starts with the
    // colours that fit the selection.
    painter.setBrush(palette().brush(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.setFont(font());
    // The form's drawing handler may raise: the canvas must not be left
    // pointing at this paint's painter.
    const QScopedValueRollback<QPainter *> canvas(FCanvas, &painter);
    if (OnDrawItem)
        OnDrawItem(this, index, rect, state);
    else
        DefaultDrawItem(painter, index, rect, state);
    painter.restore();
}

void TMyComboBox::DefaultDrawItem(QPainter &painter, int index, const QRect &rect, TOwnerDrawState)
{
    // The brush is the one DrawItem has set. The fill comes before the index test, so a box with
    // no selection still gets its background.
    painter.fillRect(rect, painter.brush());
    if (index < 0)
        return;
    // Replaces the pen from DrawItem, so that a disabled box shows grey text even where the item
    // is selected.
    if (!isEnabled())
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    // No mnemonic processing: an ampersand is drawn as it stands.
    painter.drawText(
        rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FItems.Get(index));
}
