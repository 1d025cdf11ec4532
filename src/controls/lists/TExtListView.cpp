/*
 * A list with a caption bar for new, change and delete and a rank bar for moving entries, doubled
 * by a popup menu and keys. These ways in lead to the same methods, which ask the owner's
 * callbacks before they alter the list. UpdateButtons sets the enabled states from the selection,
 * and changing and deleting treat a disabled button as a refusal, so it must run after each change
 * of selection or order. In-place editing passes through ExtListDelegate to BeginInPlaceEdit and
 * EndInPlaceEdit, with m_editing set in between. Moves by button, menu or drop end in MoveItem.
 */
#include "TExtListView.h"

#include "EventGuard.h"
#include "FocusFrame.h"
#include "StandardButtonImages.h"
#include "TCustomZorPanel.h"
#include "TImgSpeedBtn.h"
#include "TMyImageList.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace {

// Height of the caption bar and of the rank bar; UpdateLayout and minimumSizeHint add one pixel of
// gap to it.
constexpr int barHeight = 30;
// Space on all four sides between the frame drawn in paintEvent and the child widgets.
constexpr int themedInset = 4;

TImgSpeedBtn *makeButton(QWidget *parent, const QString &name, int image, const QString &hint, bool enabled)
{
    auto *button = new TImgSpeedBtn(parent);
    button->setObjectName(name);
    button->SetFlat(true);
    button->SetDefaultSize(dsImages22);
    button->SetDefaultImages(true);
    button->SetEnabledIndex(image);
    // "~" marks a line break in hints.
    button->setToolTip(QString(hint).replace(QLatin1Char('~'), QLatin1Char('\n')));
    // A click must not take the focus from an open editor: ChangeItem relies on finding it still
    // there.
    button->setFocusPolicy(Qt::NoFocus);
    button->setEnabled(enabled);
    button->resize(28, 28);
    return button;
}

// Draws on the same image set and numbers as the buttons, so a menu entry looks like its button,
// such as 14 for new.
QIcon standardIcon(int image)
{
    return QIcon(QPixmap::fromImage(StandardButtonImages(dsImages22).Image(image)));
}

} // namespace

// Starts and ends in-place editing through the owner, which decides whether
// the edit may begin and what a finished edit does.
class ExtListDelegate : public QStyledItemDelegate
{
public:
    explicit ExtListDelegate(TExtListView *owner)
        : QStyledItemDelegate(owner)
        , m_owner(owner)
    {
        // A committed edit has already cleared m_editing in EndInPlaceEdit, so this acts only when
        // the editor closes without a commit, as after Escape. The null text means that the name
        // stays.
        Connect(this, &QAbstractItemDelegate::closeEditor, this, [this] {
            if (m_owner->m_editing)
                m_owner->EndInPlaceEdit(m_owner->m_list->currentItem(), nullptr);
        });
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Asked before an editor exists, because the owner may refuse or open its own dialog
        // instead. Returning null keeps the view from editing.
        if (!m_owner->BeginInPlaceEdit(m_owner->m_list->item(index.row())))
            return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Remembered so that a second click on the change button can finish this edit.
        m_owner->m_editor = editor;
        return editor;
    }

    // Writes nothing to the model itself; EndInPlaceEdit sets the text and can take it back. An
    // editor that is no QLineEdit gives an empty text, which counts as no change.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        const auto *edit = qobject_cast<QLineEdit *>(editor);
        const QString text = edit ? edit->text() : QString();
        m_owner->EndInPlaceEdit(m_owner->m_list->item(index.row()), &text);
    }

private:
    TExtListView *m_owner;
};

// The inner list: accepts only drags that start in itself, and moves the
// entry through the owner instead of Qt's own row move.
class ExtListWidget : public QListWidget
{
public:
    ExtListWidget(TExtListView *owner, QWidget *parent)
        : QListWidget(parent)
        , m_owner(owner)
    { }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        RunGuardedDeferred([&] {
            if (event->source() == this && m_owner->Enabled())
                QListWidget::dragEnterEvent(event);
            else
                event->ignore();
        });
    }

    // The base handler is not called, so a drag from this list is accepted at any position, also
    // over the blank space below the last entry.
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        RunGuardedDeferred([&] {
            if (event->source() == this && m_owner->Enabled()) {
                event->setDropAction(Qt::MoveAction);
                event->accept();
            } else {
                event->ignore();
            }
        });
    }

    void dropEvent(QDropEvent *event) override
    {
        RunGuardedDeferred([&] {
            if (event->source() != this || !m_owner->Enabled()) {
                event->ignore();
                return;
            }
            const QListWidgetItem *target = itemAt(event->position().toPoint());
            // -1 stands for a drop on blank space, which DropOn takes as the end of the list.
            m_owner->DropOn(target ? row(target) : -1);
            // Copy: Qt must not remove the source row, the owner has moved it.
            event->setDropAction(Qt::CopyAction);
            event->accept();
        });
    }

private:
    TExtListView *m_owner;
};

TExtListView::TExtListView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TExtListView"));
    // Qt holds back the resize event of a hidden widget until it is shown, so UpdateLayout does
    // not run before the children exist.
    resize(252, 160);

    m_captionBar = new TZorPanel(this);
    m_captionBar->setObjectName(QStringLiteral("CaptionBar"));
    m_captionBar->SetAlignment(TAlignment::taLeftJustify);
    m_captionBar->SetParentBackground(true);
    m_captionBar->SetBevelOuter(TBevelCut::bvNone);
    m_btnNew = makeButton(
        m_captionBar, QStringLiteral("BtnNew"), 14, QStringLiteral("Neuen Eintrag in Liste einfügen"), true);
    m_btnChange = makeButton(
        m_captionBar, QStringLiteral("BtnChange"), 15, QStringLiteral("Markierten Eintrag ändern"), false);
    m_btnDelete = makeButton(
        m_captionBar, QStringLiteral("BtnDelete"), 13, QStringLiteral("Markierten Eintrag löschen"), false);

    m_list = new ExtListWidget(this, this);
    m_list->setObjectName(QStringLiteral("List"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt starts no edit by itself; F2 and double clicks go through the change button and its
    // enabled state.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    // The view does not take ownership of a delegate; this one belongs to the TExtListView it was
    // given.
    m_list->setItemDelegate(new ExtListDelegate(this));
    m_list->installEventFilter(this);
    // An empty list shows the focus Tab brings it.
    ShowFocusFrame(m_list);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("ELVPopup"));
    m_miNew = m_popup->addAction(
        standardIcon(14), QStringLiteral("&Neu"), this, Guarded(this, &TExtListView::NewItem));
    m_miChange = m_popup->addAction(
        standardIcon(15), QStringLiteral("&Ändern"), this, Guarded(this, &TExtListView::ChangeItem));
    m_miDelete = m_popup->addAction(
        standardIcon(13), QStringLiteral("&Löschen"), this, Guarded(this, &TExtListView::DeleteItem));
    // The separators are collected along with the entries, so SetShowRank hides the whole group
    // without leaving stray lines.
    m_rankActions << m_popup->addSeparator();
    m_miUp = m_popup->addAction(
        standardIcon(22), QStringLiteral("Nach &Oben"), this, Guarded(this, &TExtListView::MoveUp));
    m_miDown = m_popup->addAction(
        standardIcon(23), QStringLiteral("Nach &Unten"), this, Guarded(this, &TExtListView::MoveDown));
    m_rankActions << m_miUp << m_miDown << m_popup->addSeparator();
    m_miStart = m_popup->addAction(
        standardIcon(32), QStringLiteral("Zum &Anfang"), this, Guarded(this, &TExtListView::MoveToStart));
    m_miEnd = m_popup->addAction(
        standardIcon(33), QStringLiteral("Zum &Ende"), this, Guarded(this, &TExtListView::MoveToEnd));
    m_rankActions << m_miStart << m_miEnd;
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu needs a selected entry to work on, so an empty list opens none. The position is in
    // viewport coordinates, hence the mapping through the viewport.
    Connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_enabled && GetSelected())
            m_popup->popup(m_list->viewport()->mapToGlobal(pos));
    });

    m_rankBar = new TZorPanel(this);
    m_rankBar->setObjectName(QStringLiteral("RankBar"));
    m_rankBar->SetCaption(QStringLiteral("Reihenfolge ändern"));
    m_rankBar->SetAlignment(TAlignment::taLeftJustify);
    m_rankBar->SetParentBackground(true);
    m_rankBar->SetBevelOuter(TBevelCut::bvNone);
    m_btnUp = makeButton(m_rankBar, QStringLiteral("BtnUp"), 22,
        QStringLiteral("Markierten Eintrag um eine~Position nach oben verschieben."), false);
    m_btnDown = makeButton(m_rankBar, QStringLiteral("BtnDown"), 23,
        QStringLiteral("Markierten Eintrag um eine~Position nach unten verschieben."), false);
    // While the button is held down the entry keeps moving. MoveUp and MoveDown check the row
    // themselves, so a repeat at either end of the list does nothing.
    m_btnUp->SetAutoRepeat(true);
    m_btnDown->SetAutoRepeat(true);

    m_btnNew->OnClick = [this](QObject *) { NewItem(); };
    m_btnChange->OnClick = [this](QObject *) { ChangeItem(); };
    m_btnDelete->OnClick = [this](QObject *) { DeleteItem(); };
    m_btnUp->OnClick = [this](QObject *) { MoveUp(); };
    m_btnDown->OnClick = [this](QObject *) { MoveDown(); };
    Connect(m_list, &QListWidget::itemSelectionChanged, this, &TExtListView::UpdateButtons);
    // Goes through the button, so a double click obeys the same permission and takes the same path
    // as a click on it.
    Connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_btnChange->isEnabled())
            m_btnChange->Click();
    });
    // Reports the selected entry, and stays silent when the click leaves none selected.
    Connect(m_list, &QListWidget::itemClicked, this, [this] {
        if (QListWidgetItem *item = GetSelected(); item && OnClick)
            OnClick(this, item);
    });
    // Comes for changes made by code too: an edit refused in EndInPlaceEdit reports twice, once
    // for the new name and once for the old one put back.
    Connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (OnChangeItem)
            OnChangeItem(this, item);
    });
    // These two reach for all the bars, buttons and actions, so they must follow the last one
    // made.
    UpdateButtons();
    UpdateLayout();
}

TExtListView::~TExtListView() = default;

QString TExtListView::Caption() const
{
    return m_captionBar->Caption();
}

void TExtListView::SetCaption(const QString &caption)
{
    m_captionBar->SetCaption(caption);
}

void TExtListView::SetName(const QString &name)
{
    // A caption equal to the name follows it, while one set otherwise stays. The comparison has to
    // come before the name changes.
    if (Caption() == objectName())
        SetCaption(name);
    setObjectName(name);
}

QFont TExtListView::GetCaptionFont() const
{
    return m_captionBar->font();
}

void TExtListView::SetCaptionFont(const QFont &font)
{
    m_captionBar->setFont(font);
}

QFont TExtListView::GetRankFont() const
{
    return m_rankBar->font();
}

void TExtListView::SetRankFont(const QFont &font)
{
    m_rankBar->setFont(font);
}

void TExtListView::SetShowCaption(bool value)
{
    m_showCaption = value;
    m_captionBar->setVisible(value);
    // Hiding the bar gives its 31 pixels to the list.
    UpdateLayout();
}

void TExtListView::SetShowRank(bool value)
{
    m_showRank = value;
    m_rankBar->setVisible(value);
    for (QAction *action : m_rankActions)
        action->setVisible(value);
    UpdateLayout();
}

// At most one entry is selected in this mode. The current item is not the same thing: it can exist
// without being selected.
QListWidgetItem *TExtListView::GetSelected() const
{
    const auto selected = m_list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// The pointer is kept as a number in Qt::UserRole, and an entry without one gives null. The list
// does not delete what it points to; that stays with the owner.
void *TExtListView::ItemData(const QListWidgetItem *item)
{
    return item ? reinterpret_cast<void *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

QListWidgetItem *TExtListView::AddItem(const QString &caption, void *data)
{
    auto *item = new QListWidgetItem(caption);
    // Editing and dragging are allowed per entry, so an entry put into the list by other means
    // needs these flags too.
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    // Set before the entry joins the list, so that OnChangeItem is not called for it.
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    m_list->addItem(item);
    return item;
}

void TExtListView::UpdateButtons()
{
    // A switched-off view is treated like one without a selection, which turns off all the buttons
    // and entries below.
    QListWidgetItem *item = m_enabled ? GetSelected() : nullptr;
    const int row = item ? m_list->row(item) : -1;
    // With three entries and the first selected, row is 0: moving up is off, and moving down is on
    // because 0 is less than 2.
    const bool notFirst = item && row > 0;
    const bool notLast = item && row < m_list->count() - 1;
    bool canEdit = item != nullptr;
    bool canDelete = item != nullptr;
    // Both answers start as yes, so an owner without these callbacks allows everything. They are
    // asked only when there is an entry.
    if (item && OnCanEdit)
        OnCanEdit(this, item, canEdit);
    if (item && OnCanDelete)
        OnCanDelete(this, item, canDelete);
    m_btnUp->setEnabled(notFirst);
    m_miUp->setEnabled(notFirst);
    m_miStart->setEnabled(notFirst);
    m_btnDown->setEnabled(notLast);
    m_miDown->setEnabled(notLast);
    m_miEnd->setEnabled(notLast);
    m_btnChange->setEnabled(canEdit);
    m_miChange->setEnabled(canEdit);
    m_btnDelete->setEnabled(canDelete);
    m_miDelete->setEnabled(canDelete);
}

void TExtListView::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    // A flag of this class, which the event handlers and methods check. The list widget itself is
    // not disabled here.
    m_enabled = value;
    m_captionBar->SetEnabled(value);
    m_rankBar->SetEnabled(value);
    UpdateButtons();
    // New needs no selection, so UpdateButtons leaves it alone and it is switched here.
    m_btnNew->setEnabled(value);
    m_miNew->setEnabled(value);
}

void TExtListView::NewItem()
{
    if (!OnNewItem || !m_enabled)
        return;
    // The owner fills in an entry that is not yet in the list, so a refusal leaves no trace. Text,
    // user data and icon are carried over; anything else set on it is lost.
    auto temporary = std::make_unique<QListWidgetItem>();
    bool accept = true;
    OnNewItem(this, temporary.get(), accept);
    if (!accept)
        return;
    QListWidgetItem *item = AddItem(temporary->text(), ItemData(temporary.get()));
    item->setIcon(temporary->icon());
    // Also selects the new entry, which brings the buttons up to date through
    // itemSelectionChanged.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
}

void TExtListView::ChangeItem()
{
    // Clicked again while the name is edited in place, the pencil ends the
    // edit with the name typed. It takes no focus, so the editor keeps it
    // through the click, and a list that edits begins no second edit.
    if (m_editing && m_editor) {
        FinishInPlaceEdit();
        return;
    }
    QListWidgetItem *item = GetSelected();
    // The button's state holds the last answer of OnCanEdit, so the owner is not asked again here.
    if (!item || !m_btnChange->isEnabled())
        return;
    // With OnBtnEdit set the owner does the editing in its own way and no editor opens in the
    // list.
    if (OnBtnEdit)
        OnBtnEdit(this, item);
    else
        m_list->editItem(item);
}

// Decides for createEditor whether an editor may open. ChangeItem has dealt with OnBtnEdit before
// it gets here; the check below covers edits begun on the list directly.
bool TExtListView::BeginInPlaceEdit(QListWidgetItem *item)
{
    if (!item || !m_btnChange->isEnabled())
        return false;
    if (OnBtnEdit) {
        OnBtnEdit(this, item);
        return false;
    }
    m_editing = true;
    if (OnBeginEdit)
        OnBeginEdit(this);
    return true;
}

void TExtListView::FinishInPlaceEdit()
{
    // As the delegate does when its editor loses the focus: the text is
    // taken, then the editor closes and the list has the focus again.
    QWidget *editor = m_editor;
    QAbstractItemDelegate *delegate = m_list->itemDelegate();
    // Leads through setModelData to EndInPlaceEdit, and so to the owner's callbacks.
    emit delegate->commitData(editor);
    // Those callbacks may have changed what m_editor holds, so it is looked at again before the
    // editor is used. m_editing is already false, so closing does not end the edit a second time.
    if (m_editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// A null text means a cancelled edit. That, an unchanged name or a blank one leaves the entry as
// it was, but OnEndEdit still follows, so the owner can pair it with OnBeginEdit.
void TExtListView::EndInPlaceEdit(QListWidgetItem *item, const QString *newText)
{
    if (item && newText && *newText != item->text() && !newText->trimmed().isEmpty()) {
        const QString old = item->text();
        // Set before the owner is asked, so that OnEditItem finds the new name in the entry; a
        // refusal puts the old one back.
        item->setText(*newText);
        bool accept = true;
        if (OnEditItem)
            OnEditItem(this, item, accept);
        if (!accept)
            item->setText(old);
    }
    m_editing = false;
    if (OnEndEdit)
        OnEndEdit(this);
}

void TExtListView::DeleteItem()
{
    QListWidgetItem *item = GetSelected();
    if (!item || !m_btnDelete->isEnabled())
        return;
    bool accept = true;
    // Asked while the entry still exists, so the owner can still read its text and data.
    if (OnDeleteItem)
        OnDeleteItem(this, item, accept);
    if (!accept)
        return;
    // Deleting a QListWidgetItem also takes it out of its list.
    delete item;
    // The entry that Qt makes current next need not be selected; selecting it gives the buttons
    // and the Delete key a target again.
    if (QListWidgetItem *focused = m_list->currentItem())
        focused->setSelected(true);
    Modified = true;
    UpdateButtons();
}

// target is a row counted while the old entry is still in the list, and the copy goes in before
// that row. Moving down therefore needs one more than the final row. The copy carries text, icon,
// flags and user data, but it is a new object: pointers to the moved entry are invalid afterwards.
void TExtListView::MoveItem(int target)
{
    QListWidgetItem *moved = GetSelected();
    if (!moved)
        return;
    auto *copy = new QListWidgetItem(*moved);
    m_list->insertItem(target, copy);
    // Selected before the old entry goes, so that the selection does not pass to a neighbour.
    m_list->setCurrentItem(copy);
    delete moved;
    m_list->scrollToItem(copy);
    Modified = true;
    UpdateButtons();
}

void TExtListView::MoveUp()
{
    if (QListWidgetItem *item = GetSelected(); item && m_list->row(item) > 0)
        MoveItem(m_list->row(item) - 1);
}

// In A B C D, moving B from row 1 gives target 3: first A B C B D, then A C B D once the old B is
// gone.
void TExtListView::MoveDown()
{
    // Inserted below the following entry before the old one disappears.
    if (QListWidgetItem *item = GetSelected(); item && m_list->row(item) < m_list->count() - 1)
        MoveItem(m_list->row(item) + 2);
}

void TExtListView::MoveToStart()
{
    if (QListWidgetItem *item = GetSelected(); item && m_list->row(item) > 0)
        MoveItem(0);
}

void TExtListView::MoveToEnd()
{
    // An entry that is already last is left alone, so Modified is not set for nothing. The row
    // equal to the count means behind the last entry.
    if (QListWidgetItem *item = GetSelected(); item && m_list->row(item) < m_list->count() - 1)
        MoveItem(m_list->count());
}

// The dragged entry is the selected one. It lands before the entry it is dropped on: dragging A
// onto C in A B C D gives B A C D. A drop on itself changes nothing.
void TExtListView::DropOn(int row)
{
    QListWidgetItem *item = GetSelected();
    if (!m_enabled || !item)
        return;
    if (row < 0)
        MoveItem(m_list->count());
    else if (row != m_list->row(item))
        MoveItem(row);
}

bool TExtListView::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // While a name is edited the keys belong to the editor, otherwise Delete in the text would
        // delete the entry.
        if (watched == m_list && event->type() == QEvent::KeyRelease && m_enabled && !m_editing) {
            switch (static_cast<QKeyEvent *>(event)->key()) {
            case Qt::Key_Insert:
                m_btnNew->Click();
                return true;
            case Qt::Key_F2:
                // The key counts as handled even when the button is disabled.
                if (m_btnChange->isEnabled())
                    m_btnChange->Click();
                return true;
            case Qt::Key_Delete:
                if (m_btnDelete->isEnabled())
                    m_btnDelete->Click();
                return true;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

// Places everything by hand from the current size. At 252 by 160 with both bars shown, the inner
// area is 244 by 152, the list starts at 35 with a height of 90, and the rank bar follows at 125.
void TExtListView::UpdateLayout()
{
    const int width = this->width() - 2 * themedInset;
    const int height = this->height() - 2 * themedInset;
    m_captionBar->setGeometry(themedInset, themedInset, width, barHeight);
    const int buttonTop = (barHeight - m_btnNew->height()) / 2;
    m_btnDelete->move(width - 30, buttonTop);
    m_btnChange->move(width - 60, buttonTop);
    m_btnNew->move(width - 90, buttonTop);
    const int listTop = themedInset + (m_showCaption ? barHeight + 1 : 0);
    const int listHeight = height - (m_showCaption ? barHeight + 1 : 0) - (m_showRank ? barHeight + 1 : 0);
    // The height is held at 0 when the widget is too low for its bars.
    m_list->setGeometry(themedInset, listTop, width, std::max(0, listHeight));
    // A hidden rank bar is parked just below the lower edge.
    if (m_showRank)
        m_rankBar->setGeometry(themedInset, this->height() - 35, width, barHeight);
    else
        m_rankBar->move(themedInset, this->height() + 1);
    m_btnDown->move(width - 30, buttonTop);
    m_btnUp->move(width - 60, buttonTop);
}

QSize TExtListView::minimumSizeHint() const
{
    // A caption runs from the bar's left edge up to the first button: the
    // new button stands 90 pixels from the right, the up button 60.
    auto barWidth = [](const TZorPanel *bar, int buttons) {
        const QString caption = bar->Caption();
        // A caption 80 pixels wide needs 80 + 6 + 90 = 176 in the caption bar, and the insets make
        // it 184. Without a caption only the buttons count.
        return (caption.isEmpty() ? 0 : bar->fontMetrics().horizontalAdvance(caption) + 6) + buttons;
    };
    int width = barWidth(m_captionBar, 90);
    // Leaves the list room for two lines of text inside its frame.
    int height = 2 * m_list->fontMetrics().height() + 2 * m_list->frameWidth();
    if (m_showRank) {
        // Both bars have the same width, so the wider need decides.
        width = std::max(width, barWidth(m_rankBar, 60));
        height += barHeight + 1;
    }
    if (m_showCaption)
        height += barHeight + 1;
    return QSize(width + 2 * themedInset, height + 2 * themedInset);
}

void TExtListView::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        UpdateLayout();
    });
}

void TExtListView::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        option.rect = rect();
        // The style draws its group box frame along the outer edge, around the bars and the list.
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &option, &painter, this);
    });
}
