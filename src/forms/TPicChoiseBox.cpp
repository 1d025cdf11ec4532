/*
 * Lays out a fixed-size strip of an owner-drawn combo box and two buttons, and keeps pictogram
 * numbers as the objects of the combo's items. Selecting, drawing and editing read the number back
 * from there; the item's text plays no part in them. Painting and editing add PicSystem to the
 * number to get an image index, so the list itself stays free of that offset. Creating and editing
 * are left to the handlers, which report through their changed argument whether anything happened.
 */
#include "TPicChoiseBox.h"
#include "EventGuard.h"

#include "ItemStrings.h"
#include "MaskedImageList.h"
#include "TImgSpeedBtn.h"
#include "TMyComboBox.h"
#include "TMyImageList.h"

#include <QPainter>

TPicChoiseBox::TPicChoiseBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_combo = new TMyComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboBox"));
    m_combo->SetStyle(csOwnerDrawFixed);
    m_combo->SetItemHeight(23);
    m_combo->setGeometry(0, 3, 45, 28);
    m_combo->OnDrawItem = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState state) {
        drawItem(index, rect, state);
    };
    m_combo->OnChange = [this](QObject *) {
        if (OnChange)
            OnChange(this);
    };
    m_btnNew = new TImgSpeedBtn(this);
    m_btnNew->setObjectName(QStringLiteral("BtnNew"));
    m_btnNew->setToolTip(QStringLiteral("Neues Piktogramm erzeugen"));
    m_btnEdit = new TImgSpeedBtn(this);
    m_btnEdit->setObjectName(QStringLiteral("BtnEdit"));
    m_btnEdit->setToolTip(QString::fromUtf8("Angezeigtes Piktogramm ändern"));
    for (TImgSpeedBtn *button : { m_btnNew, m_btnEdit }) {
        button->SetDefaultImages(true);
        button->SetFlat(true);
    }
    m_btnNew->OnClick = [this](QObject *) { NewPic(); };
    m_btnEdit->OnClick = [this](QObject *) { EditPic(); };
    // Comes last because it sizes and places the combo and both buttons, then takes the box's own
    // size from them.
    SetNewStyle(true);
}

TMyComboBoxStrings &TPicChoiseBox::Items()
{
    return m_combo->Items();
}

int TPicChoiseBox::GetPicNr() const
{
    const int index = m_combo->ItemIndex();
    return index < 0 ? -1 : ObjectToInt(m_combo->Items().GetObject(index));
}

void TPicChoiseBox::SetPicNr(int picNr)
{
    m_combo->SetItemIndex(m_combo->Items().IndexOfObject(IntToObject(picNr)));
}

void TPicChoiseBox::SetEnabled(bool value)
{
    m_enabled = value;
    m_combo->setEnabled(value);
    m_btnNew->setEnabled(value);
    m_btnEdit->setEnabled(value);
    update();
}

// The second button starts where the first ends: 48 + 30 = 78 in the new style, 48 + 25 = 73 in
// the old. The buttons are resized before sizeHint is asked, since it computes from their current
// width.
void TPicChoiseBox::SetNewStyle(bool value)
{
    m_newStyle = value;
    const int size = value ? 30 : 25;
    m_combo->move(0, value ? 3 : 0);
    for (TImgSpeedBtn *button : { m_btnNew, m_btnEdit }) {
        button->SetDefaultSize(value ? dsImages22 : dsImages18);
        button->resize(size, size);
    }
    m_btnNew->SetEnabledIndex(value ? 55 : 14);
    m_btnEdit->SetEnabledIndex(value ? 57 : 15);
    m_btnNew->move(48, 2);
    m_btnEdit->move(value ? 78 : 73, 2);
    updateGeometry();
    resize(sizeHint());
}

QSize TPicChoiseBox::sizeHint() const
{
    // Gives 108 x 34 in the new style and 98 x 29 in the old.
    return QSize(2 * m_btnNew->width() + 48, m_btnNew->height() + 4);
}

QSize TPicChoiseBox::minimumSizeHint() const
{
    return sizeHint();
}

void TPicChoiseBox::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QFrame::resizeEvent(event);
        // The size follows the buttons, whatever a layout asks for.
        const QSize wanted = sizeHint();
        // This resize brings a further resize event; there the size already matches, which ends
        // the recursion.
        if (size() != wanted)
            resize(wanted);
    });
}

void TPicChoiseBox::drawItem(int index, const QRect &rect, TOwnerDrawState state)
{
    QPainter *painter = m_combo->Canvas();
    if (!painter)
        return;
    const bool selected = state.testFlag(TOwnerDrawStateFlag::odSelected);
    painter->fillRect(rect, selected ? QColor(Qt::white) : palette().color(QPalette::Button));
    if (index < 0)
        return;
    const int number = ObjectToInt(m_combo->Items().GetObject(index));
    // With PicSystem 100, pictogram 7 draws image 107; without an image list the text P_7 stands
    // in, without the offset.
    if (ImageList) {
        ImageList->Draw(*painter, rect.left() + 1, rect.top() + 1, number + PicSystem);
    } else {
        painter->setPen(palette().color(QPalette::Text));
        painter->drawText(
            rect.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("P_%1").arg(number));
    }
}

// The handler gives back the bare number, without PicSystem, as it becomes the item's object. A
// number of 0 or below counts as cancelled even when changed is set.
void TPicChoiseBox::NewPic()
{
    if (!OnNewPic)
        return;
    int picNr = -1;
    bool changed = false;
    OnNewPic(this, picNr, changed);
    if (!changed || picNr <= 0)
        return;
    const int index = m_combo->Items().AddObject(QString::number(picNr), IntToObject(picNr));
    m_combo->SetItemIndex(index);
    if (OnChange)
        OnChange(this);
}

// Unlike NewPic, this hands over the image index, PicSystem included, and drops whatever the
// handler writes to picNr: the item keeps its number and a repaint shows the new picture. With
// nothing selected GetPicNr gives -1, which the check on number covers.
void TPicChoiseBox::EditPic()
{
    const int number = GetPicNr();
    if (!OnEditPic || number <= 0)
        return;
    int picNr = number + PicSystem;
    bool changed = false;
    OnEditPic(this, picNr, changed);
    if (changed)
        m_combo->update();
}
