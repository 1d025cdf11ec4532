/*
 * Joins a caption, a data combo box, a new-entry button and a read-only label in one frame and
 * turns their events into the frame's own callbacks. A choice in the combo box goes to userChange,
 * while the button and the Insert key both lead to NewEntry. SelectData is the program's way in
 * and resets the change flag, so that OnChanged marks the first user change since then. Positions
 * come from arrange, which has to run again after sizes, fonts or the indent change.
 */
#include "TExtComboBox.h"
#include "EventGuard.h"

#include "ComboObjectStrings.h"
#include "TDataComboBox.h"
#include "TImgSpeedBtn.h"
#include "TInfoLabel.h"
#include "TLookupClass.h"
#include "TMyImageList.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

TExtComboBox::TExtComboBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_combo = new TDataComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboBox"));
    m_combo->SetStyle(csDropDownList);
    m_combo->SetItemHeight(22);
    m_readOnlyLabel = new TInfoLabel(this);
    m_readOnlyLabel->setObjectName(QStringLiteral("ReadOnlyLabel"));
    m_readOnlyLabel->hide();
    m_button = new TImgSpeedBtn(this);
    m_button->setObjectName(QStringLiteral("NewButton"));
    m_button->setToolTip(QStringLiteral("Neuen Eintrag erzeugen"));
    m_button->SetDefaultImages(true);
    m_button->SetEnabledIndex(14);
    m_button->SetFlat(true);
    m_combo->OnChange = [this](QObject *) { userChange(); };
    m_combo->installEventFilter(this);
    m_button->OnClick = [this](QObject *) { NewEntry(); };
    // Needs the children to exist already, as it sets their fonts and sizes and ends in arrange.
    SetNewStyle(true);
    resize(250, 36);
}

TMyComboBoxStrings &TExtComboBox::Items()
{
    return m_combo->Items();
}

QString TExtComboBox::GetText() const
{
    return m_combo->Text();
}

void *TExtComboBox::SelectedData() const
{
    return m_combo->GetSelectedData();
}

void TExtComboBox::SelectData(void *data)
{
    // Without a current item the comparison is skipped, so that even null data is passed on to the
    // combo box and reported.
    if (m_combo->currentIndex() >= 0 && data == SelectedData())
        return;
    m_combo->SetSelectedData(data);
    m_readOnlyLabel->setText(m_combo->Text());
    m_changed = false;
    if (OnChange)
        OnChange(this);
}

void TExtComboBox::LoadLookup(TLookupClass &lookup, bool order)
{
    m_combo->NoneObject = lookup.NoneEntry();
    ComboObjectStrings items(m_combo->Items());
    // Sorting the model is a single pass, not a lasting order, so a sorted box sorts again after
    // the fill.
    lookup.FillStrings(items, order, true);
    if (m_sorted)
        m_combo->model()->sort(0);
}

QFont TExtComboBox::GetCaptionFont() const
{
    return m_caption->font();
}

QString TExtComboBox::Caption() const
{
    return m_caption->text();
}

void TExtComboBox::SetCaption(const QString &caption)
{
    m_caption->setText(caption);
}

Qt::Alignment TExtComboBox::Alignment() const
{
    return m_caption->alignment() & Qt::AlignHorizontal_Mask;
}

void TExtComboBox::SetAlignment(Qt::Alignment alignment)
{
    m_caption->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

void TExtComboBox::SetCaptionFont(const QFont &font)
{
    m_caption->setFont(font);
    arrange();
}

void TExtComboBox::SetValueFont(const QFont &font)
{
    m_combo->setFont(font);
    m_readOnlyLabel->setFont(font);
    arrange();
}

void TExtComboBox::SetIndent(int value)
{
    m_indent = value;
    arrange();
}

// Changes only the point size of the combo box's font: a family set by SetValueFont stays, but its
// size is lost, so set the style before the font.
void TExtComboBox::SetNewStyle(bool value)
{
    m_newStyle = value;
    QFont font = m_combo->font();
    font.setPointSize(value ? 12 : 9);
    m_combo->setFont(font);
    m_readOnlyLabel->setFont(font);
    m_combo->SetItemHeight(value ? 22 : 19);
    const int size = value ? 30 : 25;
    m_button->setFixedSize(size, size);
    m_button->SetDefaultSize(value ? dsImages22 : dsImages18);
    arrange();
}

// Entering read-only copies the text, because userChange does not update the label. No arrange is
// needed, as it places the hidden children too.
void TExtComboBox::SetReadOnly(bool value)
{
    m_readOnly = value;
    if (value)
        m_readOnlyLabel->setText(m_combo->Text());
    updateChildren();
}

void TExtComboBox::SetShowButton(bool value)
{
    m_showButton = value;
    updateChildren();
    arrange();
}

void TExtComboBox::SetSorted(bool value)
{
    m_sorted = value;
    if (value)
        m_combo->model()->sort(0);
}

void TExtComboBox::updateChildren()
{
    m_combo->setVisible(!m_readOnly);
    m_button->setVisible(!m_readOnly && m_showButton);
    m_readOnlyLabel->setVisible(m_readOnly);
    m_button->setEnabled(isEnabled() && !m_readOnly);
}

// At 250 x 36 with indent 100 and a 30 pixel button, the combo box gets 250 - 100 - 30 - 10 = 110
// pixels and the button starts at 214, 4 pixels after it. Without the button the combo box gets
// 144.
void TExtComboBox::arrange()
{
    const QRect client = rect();
    const int top = client.top();
    const int bottom = client.bottom() + 1;
    const int width = client.width();
    const int captionHeight = bottom - top - 6;
    m_caption->setGeometry(
        4, (bottom + top - captionHeight) / 2, qMax(0, m_indent - 8), qMax(0, captionHeight));
    const int comboHeight = m_combo->sizeHint().height();
    const int buttonWidth = m_button->width();
    const int comboWidth = m_showButton ? width - m_indent - buttonWidth - 10 : width - m_indent - 6;
    m_combo->setGeometry(m_indent, (bottom - comboHeight) / 2, qMax(0, comboWidth), comboHeight);
    m_button->move(width - buttonWidth - 6, (bottom - m_button->height()) / 2);
    const int labelHeight = 24;
    m_readOnlyLabel->setGeometry(
        m_indent, (bottom - labelHeight) / 2, qMax(0, width - m_indent - 6), labelHeight);
}

void TExtComboBox::NewEntry()
{
    if (!OnNewItem)
        return;
    void *item = nullptr;
    OnNewItem(this, item);
    // Null or the object already selected changes nothing. Otherwise the handler has to have added
    // the object to Items() by now, since it is looked up there.
    if (!item || item == SelectedData())
        return;
    m_combo->SetItemIndex(m_combo->Items().IndexOfObject(item));
    m_readOnlyLabel->setText(m_combo->Text());
    userChange();
}

void TExtComboBox::userChange()
{
    // The flag is set before the call, so a handler that causes another change does not get
    // OnChanged twice. Three picks after SelectData give one OnChanged and three OnChange.
    if (!m_changed) {
        m_changed = true;
        if (OnChanged)
            OnChanged(this);
    }
    if (OnChange)
        OnChange(this);
}

void TExtComboBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QFrame::resizeEvent(event);
        arrange();
    });
}

void TExtComboBox::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QFrame::changeEvent(event);
        // Qt does not re-enable a child that was disabled on its own when its parent is enabled
        // again, so the button's state is set here.
        if (event->type() == QEvent::EnabledChange)
            m_button->setEnabled(isEnabled() && !m_readOnly);
        else if (event->type() == QEvent::FontChange)
            arrange();
    });
}

bool TExtComboBox::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == m_combo && event->type() == QEvent::KeyRelease
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) {
            NewEntry();
            return true;
        }
        return QFrame::eventFilter(watched, event);
    });
}
