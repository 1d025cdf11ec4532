/*
 * Shows a list whose entries are on/off switches and keeps the chosen ones in an ini file. The
 * selection of the QListWidget is the state itself: clicks and Space change it, and
 * FilterBoxDelegate paints it as a tick or a cross. Each item carries an object pointer, which the
 * optional callbacks turn into a text, a picture or a number for storing. SaveSelection converts
 * selected items to numbers and then to bytes, and LoadSelection goes the opposite way. The items
 * must be added before LoadSelection, as it selects among those present.
 */
#include "TFilterBox.h"
#include "EventGuard.h"

#include "MaskedImageList.h"
#include "OwnerForm.h"
#include "TDynSet.h"
#include "TMyMemIniFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace {

constexpr int ObjectRole = Qt::UserRole;

// The tick and the cross of every filter box, our own artwork: drawn once,
// shared by all boxes.
constexpr int GlyphSize = 18;

// Drawn at the first call and not at program start, because a QPixmap needs the application object
// to exist.
const QPixmap &tickGlyph()
{
    static const QPixmap glyph = [] {
        QPixmap pixmap(GlyphSize, GlyphSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 150, 0), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        QPainterPath path;
        path.moveTo(3.5, 9.5);
        path.lineTo(7.5, 13.5);
        path.lineTo(14.5, 4.5);
        painter.drawPath(path);
        return pixmap;
    }();
    return glyph;
}

const QPixmap &crossGlyph()
{
    static const QPixmap glyph = [] {
        QPixmap pixmap(GlyphSize, GlyphSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(210, 0, 0), 3.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
        painter.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
        return pixmap;
    }();
    return glyph;
}

// The style makes the greyed picture; the option passes it the widget's palette and state.
QPixmap disabledLook(const QPixmap &pixmap, const QWidget *widget)
{
    QStyleOption option;
    option.initFrom(widget);
    return widget->style()->generatedIconPixmap(QIcon::Disabled, pixmap, &option);
}

// Writes a type byte and then the value in the fewest of 1, 2 or 4 bytes, low byte first. 5
// becomes 02 05, -1 becomes 02 FF and 300 becomes 03 2C 01 (hexadecimal).
void appendInt(QByteArray &bytes, int value)
{
    if (value >= -128 && value <= 127) {
        bytes.append(char(0x02));
        bytes.append(char(qint8(value)));
    } else if (value >= -32768 && value <= 32767) {
        bytes.append(char(0x03));
        const quint16 v = quint16(qint16(value));
        bytes.append(char(v & 0xFF));
        bytes.append(char(v >> 8));
    } else {
        bytes.append(char(0x04));
        const quint32 v = quint32(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((v >> shift) & 0xFF));
    }
}

// Reads one number in the form of appendInt and moves pos behind it. An unknown type byte or a
// value that runs past the end gives nullopt and leaves pos where it was.
std::optional<int> readInt(const QByteArray &bytes, qsizetype &pos)
{
    if (pos >= bytes.size())
        return std::nullopt;
    const int tag = quint8(bytes.at(pos));
    const int width = tag == 0x02 ? 1 : tag == 0x03 ? 2 : tag == 0x04 ? 4 : 0;
    if (width == 0 || pos + 1 + width > bytes.size())
        return std::nullopt;
    quint32 raw = 0;
    for (int i = 0; i < width; ++i)
        raw |= quint32(quint8(bytes.at(pos + 1 + i))) << (8 * i);
    pos += 1 + width;
    // Casting to the signed type of the stored width restores the sign: a single byte FF is 255 in
    // raw and becomes -1.
    if (width == 1)
        return int(qint8(raw));
    if (width == 2)
        return int(qint16(raw));
    return int(qint32(raw));
}

} // namespace

// Draws every item as a small on or off button; the list's own selection
// highlight is never shown.
class FilterBoxDelegate : public QStyledItemDelegate
{
public:
    explicit FilterBoxDelegate(TFilterBox *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        int height = GlyphSize;
        // Pictures count only when both the image list and the handler are set; paint uses the
        // same test, so height and drawing agree. Pictures 16 high give rows of 22, those 32 high
        // rows of 36, and without pictures a row is 18.
        if (m_box->m_images && m_box->OnGetImageIndex)
            height = qMax(m_box->m_images->Height(), GlyphSize) + 4;
        // As wide as the list shows, its scroll bar left out, so that the
        // tick at the right end is never cut.
        return { m_box->viewport()->width(), height };
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        RunGuardedDeferred([&] {
            // The view takes this flag from the selection, so it is the on/off state of the item.
            const bool on = option.state & QStyle::State_Selected;
            const bool enabled = m_box->isEnabled();
            const QPalette &palette = m_box->palette();
            QRect rect = option.rect;
            painter->save();
            painter->fillRect(rect, palette.color(QPalette::Button));
            rect.adjust(1, 0, -1, 0);

            const QColor light = palette.color(QPalette::Light);
            const QColor dark = palette.color(QPalette::Dark);
            // Light above and dark below makes an item that is on look raised; the reverse makes
            // one that is off look sunken.
            const QColor topLeft = on ? light : dark;
            const QColor bottomRight = on ? dark : light;
            painter->setPen(topLeft);
            painter->drawLine(rect.topLeft(), rect.topRight());
            painter->drawLine(rect.topLeft(), rect.bottomLeft());
            painter->setPen(bottomRight);
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->drawLine(rect.topRight(), rect.bottomRight());
            const QRect inner = rect.adjusted(1, 1, -1, -1);

            const int row = index.row();
            void *ptr = m_box->ItemObject(row);
            int textX = 2;
            if (m_box->m_images && m_box->OnGetImageIndex) {
                int imageIndex = -1;
                m_box->OnGetImageIndex(m_box, ptr, imageIndex);
                const MaskedImageList &images = *m_box->m_images;
                QPixmap picture = QPixmap::fromImage(images.Image(imageIndex));
                if (!picture.isNull()) {
                    if (!enabled)
                        picture = disabledLook(picture, m_box);
                    painter->drawPixmap(
                        inner.left() + 2, inner.top() + (inner.height() - images.Height()) / 2, picture);
                }
                // The indent applies even when the item has no picture, so that all texts line up.
                textX = images.Width() + 6;
            }

            QColor textColor = on ? QColor(0, 128, 0) : QColor(255, 0, 0);
            if (!enabled)
                textColor = palette.color(QPalette::Disabled, QPalette::Text);
            painter->setPen(textColor);
            painter->setFont(m_box->font());
            // 24 pixels at the right are kept for the glyph. With an inner width of 200 and no
            // pictures the text covers 2 to 176, and the glyph 180 to 198.
            const QRect textRect(
                inner.left() + textX, inner.top(), inner.width() - textX - 24, inner.height());
            const QString text = painter->fontMetrics().elidedText(
                m_box->DisplayText(row), Qt::ElideRight, qMax(0, textRect.width()));
            painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);

            QPixmap glyph = on ? tickGlyph() : crossGlyph();
            if (!enabled)
                glyph = disabledLook(glyph, m_box);
            // QRect::right() is left + width - 1, hence the 1 added back.
            const int glyphX = inner.right() + 1 - 20;
            painter->drawPixmap(glyphX, inner.top() + (inner.height() - GlyphSize) / 2, glyph);

            // The item that Space toggles, while the box has the focus: the
            // selection highlight is never drawn, so the focus needs a mark of
            // its own.
            if (m_box->hasFocus() && index == m_box->currentIndex()) {
                QPen pen(palette.color(QPalette::Active, QPalette::Highlight), 2);
                pen.setJoinStyle(Qt::MiterJoin);
                painter->setPen(pen);
                painter->setBrush(Qt::NoBrush);
                // The pen is 2 pixels wide and centred on the line; moving the rectangle in by 1
                // keeps the mark off the button's edges.
                painter->drawRect(QRectF(inner).adjusted(1, 1, -1, -1));
            }
            painter->restore();
        });
    }

private:
    TFilterBox *m_box;
};

TFilterBox::TFilterBox(QWidget *parent)
    : QListWidget(parent)
{
    // A click toggles the one item under the mouse.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setUniformItemSizes(false);
    setItemDelegate(new FilterBoxDelegate(this));
    // The items follow the list's width; it only ever scrolls down.
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFilterBox::AddItem(const QString &text, void *ptr)
{
    auto *entry = new QListWidgetItem(text, this);
    // Only the address is stored, as an integer. The list neither deletes the object nor learns of
    // its end, so it must live as long as handlers may use the pointer.
    entry->setData(ObjectRole, QVariant::fromValue(quintptr(ptr)));
}

void *TFilterBox::ItemObject(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? reinterpret_cast<void *>(entry->data(ObjectRole).value<quintptr>()) : nullptr;
}

int TFilterBox::IndexOfObject(const void *ptr) const
{
    // If several items carry the same object, the first one is found.
    for (int i = 0; i < count(); ++i)
        if (ItemObject(i) == ptr)
            return i;
    return -1;
}

int TFilterBox::ItemNumber(int index) const
{
    // The number that stands for the item in sets and in the ini file: its position, unless
    // OnGetSelItem replaces it. A number tied to the object lets a saved selection survive a
    // changed order of items.
    int nr = index;
    if (OnGetSelItem)
        OnGetSelItem(const_cast<TFilterBox *>(this), ItemObject(index), nr);
    return nr;
}

QString TFilterBox::DisplayText(int index) const
{
    const QListWidgetItem *entry = item(index);
    QString text = entry ? entry->text().trimmed() : QString();
    // The placeholder is set before the handler runs, so the handler sees it for a blank item and
    // has the last word. The item's own text stays as it was, and Qt's keyboard search goes by
    // that text.
    if (text.isEmpty())
        text = QStringLiteral("(ohne Angabe)");
    if (OnGetItemText)
        OnGetItemText(const_cast<TFilterBox *>(this), ItemObject(index), text);
    return text;
}

bool TFilterBox::IsSelected(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry && entry->isSelected();
}

void TFilterBox::SetSelected(int index, bool value)
{
    // item() answers null for an index outside the list, which is then ignored.
    if (QListWidgetItem *entry = item(index))
        entry->setSelected(value);
}

void TFilterBox::GetSelection(TDynSet &set) const
{
    // Earlier contents of the set are dropped. It receives the numbers from ItemNumber, which need
    // not be positions.
    set.Clear();
    for (int i = 0; i < count(); ++i)
        if (IsSelected(i))
            set.Include(ItemNumber(i));
}

void TFilterBox::SelectAll(bool value)
{
    if (value)
        selectAll();
    else
        clearSelection();
}

// The form's object name is the section and the box's object name ends the key, so renaming either
// one loses the link to selections already saved.
QString TFilterBox::settingsSection() const
{
    const QWidget *form = OwnerForm(this);
    return form ? form->objectName() : QString();
}

// The count comes first, then the numbers: {5, 300} becomes 02 02 02 05 03 2C 01. An empty
// selection is 02 00 and decodes to an empty list, which differs from having no data.
QByteArray TFilterBox::EncodeSelection(const QList<int> &numbers)
{
    QByteArray bytes;
    appendInt(bytes, int(numbers.size()));
    for (int nr : numbers)
        appendInt(bytes, nr);
    return bytes;
}

// All or nothing: a negative count or a number missing at the end discards the whole list. Nothing
// is reserved for the count, so a far too large one just ends at the first missing number. Bytes
// after the last number are ignored.
std::optional<QList<int>> TFilterBox::DecodeSelection(const QByteArray &bytes)
{
    qsizetype pos = 0;
    const std::optional<int> count = readInt(bytes, pos);
    if (!count || *count < 0)
        return std::nullopt;
    QList<int> numbers;
    for (int i = 0; i < *count; ++i) {
        const std::optional<int> nr = readInt(bytes, pos);
        if (!nr)
            return std::nullopt;
        numbers.append(*nr);
    }
    return numbers;
}

// Selects every item when there is no entry or when it cannot be decoded; only the second case
// returns false.
bool TFilterBox::LoadSelection(const TMyMemIniFile &ini, const QString &prefix)
{
    const QString section = settingsSection();
    const QString key = prefix + objectName();
    std::optional<QList<int>> numbers;
    bool damaged = false;
    if (!ini.ReadString(section, key, QString()).isEmpty()) {
        const int size = ini.ReadBinarySize(section, key);
        QByteArray bytes(size, '\0');
        if (size > 0 && ini.ReadBinary(section, key, bytes.data(), size))
            numbers = DecodeSelection(bytes);
        damaged = !numbers;
    }

    // SetSelected(index, true) only adds to the selection, so the old one has to go first.
    clearSelection();
    if (!numbers) {
        SelectAll(true);
    } else {
        for (int nr : *numbers) {
            int index = nr;
            // OnSetSelItem finds the object for a stored number and so undoes OnGetSelItem; the
            // two handlers have to match.
            if (OnSetSelItem) {
                void *ptr = nullptr;
                OnSetSelItem(this, nr, ptr);
                index = IndexOfObject(ptr);
            }
            // Numbers that no longer fit an item are skipped and the others still count: of 0 and
            // 5 in a list of three items, only 0 is selected.
            if (index >= 0 && index < count())
                SetSelected(index, true);
        }
    }
    if (count() > 0)
        scrollToItem(item(0), QAbstractItemView::PositionAtTop);
    return !damaged;
}

void TFilterBox::SaveSelection(TMyMemIniFile &ini, const QString &prefix) const
{
    QList<int> numbers;
    for (int i = 0; i < count(); ++i)
        if (IsSelected(i))
            numbers.append(ItemNumber(i));
    // The numbers come from ItemNumber, the form that LoadSelection translates back.
    const QByteArray bytes = EncodeSelection(numbers);
    ini.WriteBinary(settingsSection(), prefix + objectName(), bytes.constData(), int(bytes.size()));
}

void TFilterBox::SetImages(const MaskedImageList *images)
{
    m_images = images;
    // Item heights depend on the pictures.
    doItemsLayout();
    viewport()->update();
}

void TFilterBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QListWidget::resizeEvent(event);
        // The tick sits at the right end of each row, so a new width moves it in all rows and the
        // whole viewport is repainted.
        viewport()->update();
    });
}

void TFilterBox::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QListWidget::focusInEvent(event);
        // The delegate draws the mark of the current item only while the box has the focus, so it
        // must paint again now.
        viewport()->update();
    });
}

void TFilterBox::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QListWidget::focusOutEvent(event);
        // Repaints without the focus mark.
        viewport()->update();
    });
}

void TFilterBox::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // Space toggles the current item and nothing else: as search text it
        // would also jump to (and toggle) an item whose text begins blank.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
            // There may be no current item, as in an empty list; the key is used up all the same.
            if (QListWidgetItem *entry = currentItem())
                entry->setSelected(!entry->isSelected());
            event->accept();
            return;
        }
        // Other keys, and Space together with a modifier, keep the list's usual handling.
        QListWidget::keyPressEvent(event);
    });
}
