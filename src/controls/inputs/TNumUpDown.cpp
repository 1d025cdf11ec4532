/*
 * Ties an integer edit and an up-down together so that a form deals with one field. The limits are
 * read from the up-down and the value from the edit's text, so typed digits count at once, even
 * outside the range. Code, Esc and the page keys write through the up-down's SetPosition. The
 * edit's focus and key events come in through handlers set in the constructor, and EditExit holds
 * the range check. ButtonClicked leaves a flag that the next EditKeyDown uses.
 */
#include "TNumUpDown.h"
#include "EventGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

TNumUpDown::TNumUpDown(QWidget *parent)
    : TEditUpDownField(parent)
{
    m_edit = new TNumEdit(this);
    m_edit->SetAlignment(TLeftRight::taRightJustify);
    m_edit->setFrame(false);
    m_edit->resize(49, 22);
    m_edit->SetThousands(true);
    m_upDown = new TMyUpDown(this);
    m_upDown->setGeometry(62 - 13, 0, 13, 22);
    m_upDown->SetThousands(true);
    m_upDown->SetAssociate(m_edit);
    SetParts(m_edit, m_upDown);
    // The inner parts report to this object, which passes each event on with itself as the sender.
    // The form's handlers are looked up when the event happens, so they may be assigned or
    // replaced at any time later.
    m_upDown->OnChange = [this](QObject *) {
        if (OnChange)
            OnChange(this);
    };
    m_upDown->OnClick = [this](QObject *, TUDBtnType button) { ButtonClicked(button); };
    m_upDown->OnChanging = [this](QObject *, bool &allow) {
        if (OnChanging)
            OnChanging(this, allow);
    };
    m_upDown->OnChangingEx = [this](QObject *, bool &allow, int value, TUpDownDirection direction) {
        if (OnChangingEx)
            OnChangingEx(this, allow, value, direction);
    };
    m_edit->OnEnter = [this](QObject *) { EditEnter(); };
    m_edit->OnExit = [this](QObject *) { EditExit(); };
    m_edit->OnKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { EditKeyDown(key, shift); };
    // Return takes the same path as leaving the field, so OnExit can be raised while the focus is
    // still in the edit, and again when it really leaves.
    m_edit->OnKeyUp = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && AcceptReturn)
            EditExit();
    };
    setFocusProxy(m_edit);
    resize(62, 22);
}

TNumUpDown::~TNumUpDown()
{
    // The edit loses the focus as it goes: no handler of a half-destroyed control may run.
    m_edit->OnEnter = nullptr;
    m_edit->OnExit = nullptr;
    m_edit->OnKeyDown = nullptr;
    m_edit->OnKeyUp = nullptr;
}

void TNumUpDown::SetValue(int value)
{
    m_upDown->SetAssociate(m_edit);
    // std::clamp needs a lower bound that is not above the upper one. If Min is 10 and Max is 5,
    // the bounds become 5 and 5, so a value of 7 ends as 5.
    if (AutoRange)
        value = std::clamp(value, std::min(Min(), Max()), Max());
    m_upDown->SetPosition(value);
    m_committedValue = value;
}

void TNumUpDown::SetMin(int value)
{
    // The new limit must be in the up-down first, because SetValue clamps against it. Raising Min
    // from 0 to 5 over a value of 3 calls SetValue(5), which also makes 5 the value that Esc
    // restores.
    m_upDown->SetMin(value);
    if (AutoRange && Value() < value)
        SetValue(value);
    m_edit->SetMinValue(value);
}

void TNumUpDown::SetMax(int value)
{
    m_upDown->SetMax(value);
    if (AutoRange && Value() > value)
        SetValue(value);
    m_edit->SetMaxValue(value);
}

void TNumUpDown::SetThousands(bool value)
{
    m_upDown->SetThousands(value);
    m_edit->SetThousands(value);
    LayoutParts();
}

void TNumUpDown::SetNoEditing(bool value)
{
    m_noEditing = value;
    SetReadOnly(m_readOnly);
}

void TNumUpDown::LayoutParts()
{
    // One pixel is left free on each side for the frame drawn in paintEvent. At 62 x 22 with a 13
    // pixel up-down, the edit takes x 1 to 47 and the up-down starts at 48.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    if (m_showButtons) {
        int buttonWidth = m_upDown->width();
        if (buttonWidth == 0)
            buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_edit->setGeometry(inner.x(), inner.y(), inner.width() - buttonWidth, inner.height());
        int buttonHeight = inner.height();
        int top = inner.y();
        // In a tall field the arrows stay 33 pixels high and centred: a height of 60 puts them at
        // y 13.
        if (height() > 33) {
            buttonHeight = 33;
            top = (height() - 33) / 2;
        }
        m_upDown->setGeometry(inner.right() + 1 - buttonWidth, top, buttonWidth, buttonHeight);
    } else {
        m_edit->setGeometry(inner);
    }
}

void TNumUpDown::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.state |= QStyle::State_Sunken;
        if (m_readOnly)
            frame.state |= QStyle::State_ReadOnly;
        // The edit holds the keyboard focus for the field, so EditEnter and EditExit call update()
        // to get the frame redrawn.
        if (m_edit->hasFocus())
            frame.state |= QStyle::State_HasFocus;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    });
}

void TNumUpDown::EditEnter()
{
    if (m_edit->text().trimmed().isEmpty())
        m_edit->setText(QString::number(Min()));
    update();
    if (OnEnter)
        OnEnter(this);
}

void TNumUpDown::EditExit()
{
    update();
    if (m_edit->text().isEmpty())
        m_edit->FormatValue(Min(), false);
    // Moving to the cancel button skips both the range check and OnExit, so a bad number cannot
    // hold the user back from cancelling.
    if (CancelButton && QApplication::focusWidget() == CancelButton)
        return;
    int value = Value();
    if (value >= Min() && value <= Max()) {
        if (OnExit)
            OnExit(this);
        return;
    }
    bool accept = false;
    if (OnRangeError) {
        OnRangeError(this, value, accept);
        m_edit->FormatValue(value, false);
    } else {
        BeepFor(SoundOnError);
        // With limits 0 and 100, a typed 250 becomes 100 and the focus may go. Without AutoRange
        // the number stays as typed and the edit takes the focus back, yet OnExit is still raised.
        if (AutoRange) {
            m_edit->FormatValue(value < Min() ? Min() : Max(), false);
            accept = true;
        }
    }
    if (!accept)
        m_edit->setFocus(Qt::OtherFocusReason);
    if (OnExit)
        OnExit(this);
}

void TNumUpDown::EditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        m_upDown->SetPosition(m_committedValue);
        // The key is cleared and OnKeyDown is not raised for Esc, while the page keys do go on to
        // OnKeyDown below.
        key = 0;
        return;
    }
    if (key == Qt::Key_PageUp)
        m_upDown->SetPosition(Max());
    else if (key == Qt::Key_PageDown)
        m_upDown->SetPosition(Min());
    else if (m_btnClickPending) {
        const bool editing = key == Qt::Key_Backspace || key == Qt::Key_End || key == Qt::Key_Home
            || key == Qt::Key_Left || key == Qt::Key_Right || (key >= Qt::Key_0 && key <= Qt::Key_9);
        // Editing starts from plain digits.
        if (Thousands() && editing)
            m_edit->setText(QString::number(Value()));
        // Only the first key after a button click gets this treatment, whether or not it was an
        // editing key. Esc and the page keys leave the flag set.
        m_btnClickPending = false;
    }
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TNumUpDown::ButtonClicked(TUDBtnType button)
{
    m_btnClickPending = true;
    if (!m_edit->hasFocus()) {
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->FormatValue(Value(), false);
    }
    if (OnBtnClick)
        OnBtnClick(this, button);
}
