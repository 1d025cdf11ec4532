/*
 * Shows the detail records belonging to a master record as an ordered list the user can extend,
 * shorten and rearrange, and stores it in a link table. LoadItems reads the link rows of a master
 * key and turns their numbers into texts through the detail table or OnItemLoad; edits then change
 * the list until SaveItems rewrites the rows. The base class holds the buttons, their layout and
 * the modified flag, and relies on the derived class for the list. Tables found closed are opened
 * for one operation, and the field list must be built while the detail table is open, before texts
 * are computed.
 */
#include "TSetsBox.h"

#include "Database.h"
#include "EventGuard.h"
#include "FocusFrame.h"
#include "StringHelpers.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TMyImageList.h"
#include "TMyTable.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyledItemDelegate>

namespace {

constexpr int NumberRole = Qt::UserRole;
// Upper end of the position part of a link range; rows numbered above it would be neither loaded
// nor replaced.
constexpr int MaxPosition = 32767;
constexpr int UpDownSize = 26;
constexpr int AddRemoveHeight = 28;

// Opens a table for one operation and puts its open state back afterwards.
class KeepOpenState
{
public:
    // A null table is accepted and nothing happens, so callers need no check of their own. A table
    // found open is left open, which lets these guards nest.
    explicit KeepOpenState(TMyTable *table)
        : m_table(table)
        , m_wasOpen(table && table->active())
    {
        if (m_table && !m_wasOpen)
            m_table->open();
    }
    ~KeepOpenState()
    {
        if (m_table && !m_wasOpen && m_table->active())
            m_table->close();
    }
    KeepOpenState(const KeepOpenState &) = delete;
    KeepOpenState &operator=(const KeepOpenState &) = delete;

private:
    TMyTable *m_table;
    bool m_wasOpen;
};

// Looks rows up on the primary index, whatever index the table's other
// users left active.
class PrimaryIndex
{
public:
    // Needs a non-null table, unlike KeepOpenState. The empty index name set here stands for the
    // primary index.
    explicit PrimaryIndex(TMyTable *table)
        : m_table(table)
        , m_index(table->indexName())
    {
        if (!m_index.isEmpty())
            m_table->setIndexName(QString());
    }
    ~PrimaryIndex()
    {
        // Declared after a KeepOpenState, this guard ends first, while the table is still open to
        // take its index back.
        if (!m_index.isEmpty() && m_table->active())
            m_table->setIndexName(m_index);
    }
    PrimaryIndex(const PrimaryIndex &) = delete;
    PrimaryIndex &operator=(const PrimaryIndex &) = delete;

private:
    TMyTable *m_table;
    QString m_index;
};

// Builds one bound of the link rows of a master key, with the position last: keys 5 and 2 give 5,
// 2, 0 as the lower bound and 5, 2, 32767 as the upper one.
QVariantList keyRange(const TDynIntArray &keys, int position)
{
    QVariantList range;
    for (qint32 key : keys)
        range.append(key);
    range.append(position);
    return range;
}

// Draws an entry in two parts when its text holds a tab: the part before
// it at the left edge, the rest at a fixed x or a share of the width.
class TabDelegate : public QStyledItemDelegate
{
public:
    // Keeps a reference to the box's tab value, so a value given to SetTab counts from the next
    // repaint without a call to the delegate.
    TabDelegate(QListWidget *list, const int &tab)
        : QStyledItemDelegate(list)
        , m_list(list)
        , m_tab(tab)
    { }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tabAt = text.indexOf(QLatin1Char('\t'));
        if (tabAt < 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // With its text emptied, the item gets its background and selection from the style; both
        // text parts are then painted over that by hand.
        plain.text.clear();
        m_list->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, m_list);
        const QRect rect = option.rect.adjusted(2, 0, -2, 0);
        const int x = rect.left() + TabPosition(m_tab, m_list->viewport()->width());
        painter->save();
        painter->setPen(option.palette.color(
            option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // The rectangle ends at the tab column, so a long first part is cut off there instead of
        // running into the second.
        painter->drawText(QRect(rect.left(), rect.top(), x - rect.left(), rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.left(tabAt));
        painter->drawText(QRect(x, rect.top(), rect.right() - x, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.mid(tabAt + 1, 99));
        painter->restore();
    }

    // Zero or more is an offset in pixels, a negative value a percentage of the width, capped at
    // 100: with a width of 200, 120 gives 120, -40 gives 80 and -150 gives 200.
    static int TabPosition(int tab, int width)
    {
        if (tab >= 0)
            return tab;
        return width * qMin(-tab, 100) / 100;
    }

private:
    QListWidget *m_list;
    const int &m_tab;
};

} // namespace

// ---------------------------------------------------------------------------
// TCustomSetsBox

TCustomSetsBox::TCustomSetsBox(QWidget *parent)
    : QGroupBox(parent)
{
    setTitle(objectName());
    m_btnUp = new TImgSpeedBtn(this);
    m_btnUp->setObjectName(QStringLiteral("BtnUp"));
    m_btnUp->SetEnabledIndex(22);
    m_btnDown = new TImgSpeedBtn(this);
    m_btnDown->setObjectName(QStringLiteral("BtnDown"));
    m_btnDown->SetEnabledIndex(23);
    for (TImgSpeedBtn *button : { m_btnUp, m_btnDown }) {
        button->SetDefaultImages(true);
        button->SetDefaultSize(dsImages22);
        button->SetAutoRepeat(true);
        // No row is selected yet; UpdateButtons enables the buttons once one is.
        button->setEnabled(false);
        button->resize(UpDownSize, UpDownSize);
    }
    m_btnNew = new TImgButton(this);
    m_btnNew->setObjectName(QStringLiteral("BtnNew"));
    m_btnNew->SetCaption(QString::fromUtf8("Hinzufügen"));
    m_btnNew->SetEnabledIndex(14);
    m_btnDelete = new TImgButton(this);
    m_btnDelete->setObjectName(QStringLiteral("BtnDelete"));
    m_btnDelete->SetCaption(QStringLiteral("Entfernen"));
    m_btnDelete->SetEnabledIndex(12);
    m_btnDelete->setEnabled(false);
    for (TImgButton *button : { m_btnNew, m_btnDelete }) {
        button->SetDefaultImages(true);
        button->SetDefaultSize(dsImages22);
        // Their own font, not the box's.
        button->setFont(button->font());
    }
    m_btnUp->OnClick = [this](QObject *) { MoveUp(); };
    m_btnDown->OnClick = [this](QObject *) { MoveDown(); };
    Connect(m_btnNew, &TImgButton::clicked, this, [this] { NewItem(); });
    Connect(m_btnDelete, &TImgButton::clicked, this, [this] { DeleteItem(); });
}

TCustomSetsBox::~TCustomSetsBox() = default;

// Calls OnChanged on the first change after the flag was lowered, not on later ones. Clear lowers
// the flag, and LoadItems sets it afresh.
void TCustomSetsBox::SetModified()
{
    if (m_modified)
        return;
    m_modified = true;
    if (OnChanged)
        OnChanged(this);
}

// The inner block gives up the detail table before OnChanged can run. Numbers already listed are
// passed over by AddItem, but the box counts as modified even when none was new.
void TCustomSetsBox::AddItems(const QList<int> &items)
{
    if (!detailTable())
        return;
    {
        KeepOpenState open(detailTable());
        BuildFieldList();
        for (int item : items)
            AddItem(item, -1, false);
    }
    SetModified();
}

void TCustomSetsBox::SetReadOnly(bool value)
{
    m_readOnly = value;
    UpdateLayout();
    ArrangeButtons();
}

void TCustomSetsBox::SetSorted(bool value)
{
    m_sorted = value;
    UpdateLayout();
    ArrangeButtons();
}

// The box itself is not disabled in Qt's sense, so the disabled caption colour is copied into the
// active and inactive groups by hand; enabling takes the colour from the application palette
// again. UpdateButtons decides about Up, Down and Delete, since they also depend on the selection.
void TCustomSetsBox::SetEnabled(bool value)
{
    m_enabled = value;
    QPalette caption = palette();
    caption.setColor(QPalette::Active, QPalette::WindowText,
        value ? QPalette().color(QPalette::Active, QPalette::WindowText)
              : caption.color(QPalette::Disabled, QPalette::WindowText));
    caption.setColor(
        QPalette::Inactive, QPalette::WindowText, caption.color(QPalette::Active, QPalette::WindowText));
    setPalette(caption);
    update();
    m_btnNew->setEnabled(value);
    UpdateButtons();
}

void TCustomSetsBox::SetShowUpDown(bool value)
{
    m_showUpDown = value;
    UpdateLayout();
    ArrangeButtons();
}

void TCustomSetsBox::SetShowAddRemove(bool value)
{
    m_showAddRemove = value;
    UpdateLayout();
    ArrangeButtons();
}

void TCustomSetsBox::SetButtonWidth(int value)
{
    m_buttonWidth = qMax(0, value);
    ArrangeButtons();
}

void TCustomSetsBox::SetButtonFont(const QFont &font)
{
    m_btnNew->setFont(font);
    m_btnDelete->setFont(font);
}

void TCustomSetsBox::SetHintBtnUp(const QString &hint)
{
    m_btnUp->setToolTip(hint);
}

void TCustomSetsBox::SetHintBtnDown(const QString &hint)
{
    m_btnDown->setToolTip(hint);
}

void TCustomSetsBox::SetHintBtnNew(const QString &hint)
{
    m_btnNew->setToolTip(hint);
}

void TCustomSetsBox::SetHintBtnDelete(const QString &hint)
{
    m_btnDelete->setToolTip(hint);
}

// Up and Down need Add and Remove to be shown and an unsorted list, as a sorted one has no order
// for the user to change. TSetsBox::ArrangeButtons repeats these conditions to size the list, so
// both places must change together.
void TCustomSetsBox::UpdateLayout()
{
    const bool addRemove = m_showAddRemove && !m_readOnly;
    m_btnNew->setVisible(addRemove);
    m_btnDelete->setVisible(addRemove);
    const bool upDown = m_showUpDown && addRemove && !m_sorted;
    m_btnUp->setVisible(upDown);
    m_btnDown->setVisible(upDown);
}

// Up and Down sit at the right edge, 2 pixels either side of the list's middle. Add and Remove are
// centred as a pair with a gap of 4: at a width of 200 both get 94 and start at 4 and 102; a
// button width of 80 makes them start at 18 and 102.
void TCustomSetsBox::ArrangeButtons()
{
    const QRect list = GetListBounds();
    const int width = this->width();
    const int middle = list.top() + list.height() / 2;
    m_btnUp->move(width - m_btnUp->width() - 6, middle - 2 - m_btnUp->height());
    m_btnDown->move(width - m_btnDown->width() - 6, middle + 2);
    int w = (width - 12) / 2;
    if (m_buttonWidth > 0)
        w = qMin(w, m_buttonWidth);
    const int left = (width - 2 * w - 4) / 2;
    const int top = height() - 4 - AddRemoveHeight;
    m_btnNew->setGeometry(left, top, w, AddRemoveHeight);
    m_btnDelete->setGeometry(left + w + 4, top, w, AddRemoveHeight);
    for (TImgButton *button : { m_btnNew, m_btnDelete })
        button->SetSpacing(w < 90 ? 2 : 4);
    update();
}

void TCustomSetsBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QGroupBox::resizeEvent(event);
        ArrangeButtons();
    });
}

void TCustomSetsBox::showEvent(QShowEvent *event)
{
    RunGuarded([&] {
        QGroupBox::showEvent(event);
        UpdateLayout();
        ArrangeButtons();
    });
}

// ---------------------------------------------------------------------------
// TSetsBox

TSetsBox::TSetsBox(QWidget *parent)
    : TCustomSetsBox(parent)
{
    m_list = new QListWidget(this);
    // An empty list shows the focus Tab brings it.
    ShowFocusFrame(m_list);
    m_list->setObjectName(QStringLiteral("ListBox"));
    m_list->move(4, 18);
    m_list->setFont(QFont(QStringLiteral("Arial"), 10));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new TabDelegate(m_list, m_tab));
    // Keys arrive at the list but mouse events at its viewport, so eventFilter has to watch both.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    Connect(m_list, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    // The buttons, made first by the base, stand below the list: Tab
    // reaches the list first.
    QWidget::setTabOrder(m_list, BtnNew());
    QWidget::setTabOrder(BtnNew(), BtnDelete());
    resize(200, 160);
}

TSetsBox::~TSetsBox() = default;

int TSetsBox::Count() const
{
    return m_list->count();
}

int TSetsBox::ItemNumber(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->data(NumberRole).toInt() : -1;
}

QString TSetsBox::ItemText(int index) const
{
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->text() : QString();
}

QList<int> TSetsBox::ItemNumbers() const
{
    QList<int> numbers;
    for (int i = 0; i < Count(); ++i)
        numbers.append(ItemNumber(i));
    return numbers;
}

int TSetsBox::indexOfNumber(int detailNr) const
{
    for (int i = 0; i < Count(); ++i)
        if (ItemNumber(i) == detailNr)
            return i;
    return -1;
}

// An index of -1 leaves no row current; item() then gives null and nothing is selected.
void TSetsBox::selectRow(int index)
{
    m_list->setCurrentRow(index);
    if (QListWidgetItem *item = m_list->item(index))
        item->setSelected(true);
}

// Resolves the semicolon-separated FieldNames to column indexes for entryText. Without an open
// detail table the list stays empty, and entryText then gives empty texts unless OnItemLoad
// supplies them.
void TSetsBox::BuildFieldList()
{
    m_fields.clear();
    if (!m_detail || !m_detail->active())
        return;
    for (const QString &name : FieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_fields.append(m_detail->FieldIndex(name.trimmed(), true));
    // With no names given, the first column serves as the text.
    if (m_fields.isEmpty())
        m_fields.append(0);
}

// OnItemLoad takes precedence and needs no table. Otherwise the row is found by its number, and
// its fields are joined by blanks or fed to FormatStr: fields 12 and Blue without a format give
// "12 Blue". A number without a row gives an empty text.
QString TSetsBox::entryText(int detailNr)
{
    QString text;
    if (OnItemLoad) {
        OnItemLoad(this, detailNr, text);
        return text;
    }
    if (!m_detail || !m_detail->active() || m_fields.isEmpty())
        return text;
    PrimaryIndex primary(m_detail);
    if (!m_detail->findKey({ detailNr }))
        return text;
    QStringList parts;
    for (int field : m_fields)
        parts.append(m_detail->asString(field));
    return FormatStr.isEmpty() ? parts.join(QLatin1Char(' ')) : FormatWithList(FormatStr, parts);
}

// With a targetIndex of 0 or more this renews the text of that row. With -1 it adds a row, unless
// the number is already listed: then the list stays as it was and the current row is returned.
// With insert the new row goes before the selected one, or to the end when nothing is selected.
int TSetsBox::AddItem(int detailNr, int targetIndex, bool insert)
{
    const QString text = entryText(detailNr);
    int answer = m_list->currentRow();
    if (targetIndex >= 0) {
        if (QListWidgetItem *item = m_list->item(targetIndex))
            item->setText(text);
        answer = targetIndex;
    } else if (indexOfNumber(detailNr) < 0) {
        auto *item = new QListWidgetItem(text);
        item->setData(NumberRole, detailNr);
        const int selected = m_list->currentRow();
        if (insert && selected >= 0)
            m_list->insertItem(selected, item);
        else
            m_list->addItem(item);
        // In a sorted list Qt places the item by its text, so the row is asked for rather than
        // assumed.
        answer = m_list->row(item);
    }
    UpdateButtons();
    return answer;
}

// With three rows, row 0 allows Down but not Up, and row 2 the reverse. A new count can change the
// answer while the current row stays the same, so methods that add or remove rows call this
// besides the currentRowChanged signal.
void TSetsBox::UpdateButtons()
{
    const int index = m_list->currentRow();
    m_itemSelected = Count() > 0 && index >= 0;
    m_btnUp->setEnabled(m_enabled && m_itemSelected && index > 0);
    m_btnDown->setEnabled(m_enabled && m_itemSelected && index < Count() - 1);
    m_btnDelete->setEnabled(m_enabled && m_itemSelected);
}

void TSetsBox::MoveUp()
{
    m_lastKeyDown = 0;
    const int index = m_list->currentRow();
    if (index <= 0)
        return;
    // takeItem hands the item over without deleting it, so its number and text survive the move.
    // Taking it out shifts the current row, hence the selectRow afterwards.
    QListWidgetItem *item = m_list->takeItem(index);
    m_list->insertItem(index - 1, item);
    SetModified();
    selectRow(index - 1);
    UpdateButtons();
}

void TSetsBox::MoveDown()
{
    m_lastKeyDown = 0;
    const int index = m_list->currentRow();
    if (index < 0 || index >= Count() - 1)
        return;
    // The row is already gone when the item goes back in: taking B from A, B, C leaves A, C, and
    // inserting at 2 gives A, C, B.
    QListWidgetItem *item = m_list->takeItem(index);
    m_list->insertItem(index + 1, item);
    SetModified();
    selectRow(index + 1);
    UpdateButtons();
}

void TSetsBox::newItem(bool insert)
{
    // Forgets the pressed key: if the handler opens a dialog, a key release that reaches the list
    // afterwards must not start another action.
    m_lastKeyDown = 0;
    if (!OnItemNew)
        return;
    // The handler reports the chosen number through item; leaving it negative cancels, and the box
    // stays unmodified.
    int item = -1;
    OnItemNew(this, m_detail, item);
    if (item < 0)
        return;
    if (m_detail) {
        KeepOpenState open(m_detail);
        BuildFieldList();
        AddItem(item, -1, insert);
    }
    SetModified();
}

void TSetsBox::DeleteItem()
{
    m_lastKeyDown = 0;
    const int index = m_list->currentRow();
    if (index < 0)
        return;
    // The handler can refuse the removal by clearing this flag.
    bool remove = true;
    if (OnItemDelete)
        OnItemDelete(this, ItemText(index), remove);
    if (!remove)
        return;
    // takeItem passes ownership to the caller, so the item is deleted here. The selection keeps
    // its index or moves to the new last row: removing row 2 of three selects row 1, removing the
    // sole row gives -1 and selects nothing.
    delete m_list->takeItem(index);
    selectRow(qMin(index, Count() - 1));
    m_list->setFocus();
    SetModified();
    UpdateButtons();
}

// Enter and double click lead here without passing a button that could be hidden, so read-only is
// checked here. A negative number from the handler cancels.
void TSetsBox::EditItem()
{
    m_lastKeyDown = 0;
    const int index = m_list->currentRow();
    if (m_readOnly || index < 0 || !OnItemEdit)
        return;
    int item = ItemNumber(index);
    OnItemEdit(this, m_detail, item);
    if (item < 0)
        return;
    {
        KeepOpenState open(m_detail);
        BuildFieldList();
        AddItem(item, index, false);
    }
    SetModified();
}

// Leaves the stored link rows alone: with the modified flag lowered, a SaveItems right after this
// writes nothing.
void TSetsBox::Clear()
{
    m_list->clear();
    m_masterKey.clear();
    m_modified = false;
    UpdateButtons();
}

// Link rows hold the master key columns, then the position, then the detail number: with two keys
// the position is column 2 and the number column 3. Both tables are opened before BuildFieldList,
// because adding a row looks its text up in the detail table while the link table is being read.
void TSetsBox::LoadItems(const TDynIntArray &keys, bool asModified)
{
    m_masterKey = keys;
    KeepOpenState openLink(m_link);
    KeepOpenState openDetail(m_detail);
    BuildFieldList();
    m_list->clear();
    if (m_link) {
        PrimaryIndex primary(m_link);
        const int detailField = int(keys.size()) + 1;
        m_link->setRange(keyRange(keys, 0), keyRange(keys, MaxPosition));
        for (m_link->first(); !m_link->eof(); m_link->next())
            AddItem(int(m_link->asInteger(detailField)), -1, false);
        m_link->cancelRange();
    }
    // Set directly, so loading does not call OnChanged; an empty result does not count as
    // modified.
    m_modified = asModified && Count() > 0;
    UpdateButtons();
}

// Replaces the rows of the master key as a whole instead of comparing: the stored ones are deleted
// and the list is written anew with positions 0, 1, 2 and so on. A modified but empty list thus
// deletes the rows and adds none. An unmodified box writes nothing, even when other keys are
// given.
void TSetsBox::SaveItems(const TDynIntArray &keys)
{
    if (!m_modified || !m_link)
        return;
    KeepOpenState open(m_link);
    m_masterKey = keys;
    const int n = int(keys.size());
    // Taken up front, so handlers called at the end can change the list without disturbing the
    // loops.
    const QList<int> numbers = ItemNumbers();
    QList<int> removed;
    try {
        PrimaryIndex primary(m_link);
        engine::Transaction transaction(*m_link->database());
        m_link->setRange(keyRange(keys, 0), keyRange(keys, MaxPosition));
        m_link->first();
        // There is no next() here: the loop relies on remove() leaving the cursor on the following
        // row.
        while (!m_link->eof()) {
            removed.append(int(m_link->asInteger(n + 1)));
            m_link->remove();
        }
        for (int j = 0; j < numbers.size(); ++j) {
            m_link->append();
            for (int k = 0; k < n; ++k)
                m_link->setValue(k, keys[k]);
            m_link->setValue(n, j);
            m_link->setValue(n + 1, numbers[j]);
            m_link->post();
        }
        // Commits once the last row is posted, so deletes and inserts belong to one transaction.
        // The range is lifted before the index guard puts the former index back.
        transaction.commit();
        m_link->cancelRange();
    } catch (...) {
        // By now the transaction and the index guard of the try block are destroyed, while the
        // KeepOpenState declared outside it is still in force. A half-filled row is discarded
        // before the range is lifted, then the error goes on to the caller.
        if (m_link->active()) {
            if (m_link->state() == engine::Table::State::Insert
                || m_link->state() == engine::Table::State::Edit)
                m_link->cancel();
            m_link->cancelRange();
        }
        throw;
    }
    // The handlers run after the commit, and not at all when saving failed. They are told of the
    // full rewrite, not the difference: stored 4, 9 and a list of 9, 5 report 4 and 9 deleted,
    // then 9 inserted at 0 and 5 at 1.
    for (int nr : removed)
        if (OnRecordDelete)
            OnRecordDelete(this, nr);
    for (int j = 0; j < numbers.size(); ++j)
        if (OnRecordInsert)
            OnRecordInsert(this, numbers[j], j);
}

// FieldNames and FormatStr are read anew here, so a change to either shows in existing rows after
// this call.
void TSetsBox::RedrawTexts()
{
    KeepOpenState open(m_detail);
    BuildFieldList();
    for (int i = 0; i < Count(); ++i)
        AddItem(ItemNumber(i), i, false);
}

void TSetsBox::RefreshTexts()
{
    // A cursor sees other cursors' changes when it next moves: recomputing
    // the texts is the refresh.
    RedrawTexts();
    SetModified();
}

// Switching sorting off keeps the order that sorting left; the former one is not restored.
void TSetsBox::applyReadOnlyAndSorted()
{
    m_list->setFrameShape(m_readOnly ? QFrame::NoFrame : QFrame::StyledPanel);
    m_list->setSortingEnabled(m_sorted);
    if (m_sorted)
        m_list->sortItems();
}

void TSetsBox::SetReadOnly(bool value)
{
    m_readOnly = value;
    applyReadOnlyAndSorted();
    TCustomSetsBox::SetReadOnly(value);
}

void TSetsBox::SetSorted(bool value)
{
    m_sorted = value;
    applyReadOnlyAndSorted();
    TCustomSetsBox::SetSorted(value);
}

void TSetsBox::SetEnabled(bool value)
{
    m_list->setEnabled(value);
    TCustomSetsBox::SetEnabled(value);
}

void TSetsBox::SetTab(int value)
{
    m_tab = value;
    m_list->viewport()->update();
}

QString TSetsBox::GetHintListBox() const
{
    return m_list->toolTip();
}

void TSetsBox::SetHintListBox(const QString &hint)
{
    m_list->setToolTip(hint);
}

QRect TSetsBox::GetListBounds() const
{
    return m_list->geometry();
}

// Sizes the list first, because the base class centres Up and Down on GetListBounds. At 200 by 160
// with the buttons shown and Up and Down 26 wide, the list gets 160 by 105: it ends 4 pixels
// before Up and Down and 5 above Add and Remove.
void TSetsBox::ArrangeButtons()
{
    const bool addRemove = m_showAddRemove && !m_readOnly;
    const bool upDown = m_showUpDown && addRemove && !m_sorted;
    const int width = upDown ? this->width() - m_btnUp->width() - 14 : this->width() - 10;
    const int height = addRemove ? this->height() - 55 : this->height() - 24;
    m_list->setGeometry(4, 18, qMax(0, width), qMax(0, height));
    TCustomSetsBox::ArrangeButtons();
}

// Makes a table when the box has none of its own or current points elsewhere. As current refers to
// m_detail or m_link, the new table is in use at once; it starts with the folder last given to
// SetDatabaseName.
TMyTable *TSetsBox::ownTable(std::unique_ptr<TMyTable> &owned, TMyTable *&current)
{
    if (!owned || current != owned.get()) {
        owned = std::make_unique<TMyTable>();
        owned->setDatabaseName(m_databaseName);
        owned->setExclusive(false);
        current = owned.get();
    }
    return owned.get();
}

// The given table stays the caller's and must live as long as the box uses it. A table the box
// made itself is destroyed.
void TSetsBox::SetDetailTable(TMyTable *table)
{
    m_ownDetail.reset();
    m_detail = table;
}

void TSetsBox::SetLinkTable(TMyTable *table)
{
    m_ownLink.reset();
    m_link = table;
}

// Moves the box's own tables to the folder, closing them for the change; tables handed in keep
// theirs. The name is also kept for own tables made later.
void TSetsBox::SetDatabaseName(const QString &folder)
{
    m_databaseName = folder;
    for (TMyTable *table : { m_ownDetail.get(), m_ownLink.get() }) {
        if (!table)
            continue;
        const bool wasOpen = table->active();
        table->close();
        table->setDatabaseName(folder);
        if (wasOpen)
            table->open();
    }
}

void TSetsBox::SetDetailTableName(const QString &name)
{
    TMyTable *table = ownTable(m_ownDetail, m_detail);
    table->close();
    table->setTableName(name);
    if (m_active)
        table->open();
}

void TSetsBox::SetLinkTableName(const QString &name)
{
    TMyTable *table = ownTable(m_ownLink, m_link);
    table->close();
    table->setTableName(name);
    if (m_active)
        table->open();
}

// Holds the box's own tables open between operations; while this is off, KeepOpenState opens them
// as needed. Tables handed in are not touched.
void TSetsBox::SetActive(bool value)
{
    m_active = value;
    for (TMyTable *table : { m_ownDetail.get(), m_ownLink.get() }) {
        if (!table)
            continue;
        if (value && !table->active())
            table->open();
        else if (!value)
            table->close();
    }
}

bool TSetsBox::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == m_list) {
            if (event->type() == QEvent::KeyPress) {
                auto *key = static_cast<QKeyEvent *>(event);
                m_lastKeyDown = key->key();
                if (key->modifiers() == Qt::ShiftModifier) {
                    // The key does what the button allows, so a read-only, sorted or disabled box
                    // does not move the item. Returning true keeps the list from moving its
                    // selection as well.
                    if (key->key() == Qt::Key_Up && m_btnUp->isVisible() && m_btnUp->isEnabled()) {
                        MoveUp();
                        return true;
                    }
                    if (key->key() == Qt::Key_Down && m_btnDown->isVisible() && m_btnDown->isEnabled()) {
                        MoveDown();
                        return true;
                    }
                }
            } else if (event->type() == QEvent::KeyRelease) {
                auto *key = static_cast<QKeyEvent *>(event);
                // A held key sends releases while it repeats; they do not end the press.
                if (key->isAutoRepeat())
                    return false;
                // Requires the press to have come to the list too: an Enter pressed in a dialog
                // and released here must not open the editor.
                const bool pressedHere = key->key() == m_lastKeyDown;
                if (pressedHere && key->key() == Qt::Key_Insert) {
                    NewItem();
                    return true;
                }
                if (pressedHere && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                    EditItem();
                    return true;
                }
            }
        } else if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                EditItem();
        } else if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The event comes from the viewport, whose coordinates itemAt expects. A left click on
            // the empty area asks for a new item; a right click selects the row under the pointer.
            QListWidgetItem *item = m_list->itemAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && !item) {
                NewItem();
            } else if (mouse->button() == Qt::RightButton && item) {
                selectRow(m_list->row(item));
            }
            UpdateButtons();
        }
        return TCustomSetsBox::eventFilter(watched, event);
    });
}
