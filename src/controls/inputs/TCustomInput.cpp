/*
 * Joins a number edit and a pair of spin buttons into one control that paints its own frame and
 * value bar. The constructor routes the events of both parts into the control's methods; the
 * virtual ones are where derived classes read, check and store the number, while the base versions
 * mostly repaint and call the public handlers. Leaving the edit, or releasing Return with
 * AcceptReturn set, ends in EditExit, which validates and then reports the value or takes the
 * focus back. LayoutParts computes the bar rectangle that painting, hit testing and BarFraction
 * share, so it has to run again when a part changes size.
 */
#include "TCustomInput.h"
#include "EventGuard.h"

#include "Colors.h"
#include "SystemColors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

// Both parts must exist already, because their settings and handlers are taken over here.
// Assigning another OnEnter, OnExit or OnChangeValue to a part later would cut the control off
// from that event.
TCustomInput::TCustomInput(QWidget *parent, TNumberEdit *edit, TUpDownBase *upDown)
    : TEditUpDownField(parent)
    , m_edit(edit)
    , m_upDown(upDown)
{
    SetParts(m_edit, m_upDown);
    // Qt no longer clears the background before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    m_edit->SetAlignment(TLeftRight::taRightJustify);
    m_edit->setFrame(false);
    m_edit->SetCheckRange(true);
    m_edit->SetRangeCheckOnExit(false);
    m_edit->resize(49, 14);
    m_edit->OnEnter = [this](QObject *) { EditEnter(); };
    m_edit->OnExit = [this](QObject *) { EditExit(); };
    m_edit->OnKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { EditKeyDown(key, shift); };
    m_edit->OnKeyPress = [this](QObject *, QChar &key) { EditKeyPress(key); };
    m_edit->OnKeyUp = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { EditKeyUp(key, shift); };

    m_edit->installEventFilter(this);
    m_upDown->setGeometry(62 - m_upDown->width(), 0, m_upDown->width(), 22);
    m_upDown->SetAssociate(m_edit);
    m_upDown->OnAfterChanging = [this](QObject *) { DoAfterChanging(); };
    m_upDown->OnChangeText = [this](QObject *) {
        Change();
        if (OnChangeText)
            OnChangeText(this);
    };
    m_upDown->OnChangeValue = [this](QObject *) { ValueChanged(); };
    // While the focus is on the cancel button the handler is not asked, and allow keeps the value
    // it came with.
    m_upDown->OnChanging = [this](QObject *, bool &allow) {
        if (!IsCancelling() && OnChanging)
            OnChanging(this, allow);
    };
    m_upDown->OnClick = [this](QObject *, TUDBtnType button) { BtnClick(button); };
    resize(62, 22);
}

TCustomInput::~TCustomInput()
{
    // The edit loses the focus as it goes: no handler of a half-destroyed control may run.
    m_edit->OnEnter = nullptr;
    m_edit->OnExit = nullptr;
    m_edit->OnKeyDown = nullptr;
    m_edit->OnKeyPress = nullptr;
    m_edit->OnKeyUp = nullptr;
    m_upDown->OnAfterChanging = nullptr;
    m_upDown->OnChangeText = nullptr;
    m_upDown->OnChangeValue = nullptr;
    m_upDown->OnChanging = nullptr;
    m_upDown->OnClick = nullptr;
    m_upDown->SetAssociate(nullptr);
    m_edit->removeEventFilter(this);
}

void TCustomInput::SetNoEditing(bool value)
{
    m_noEditing = value;
    // Read-only has two sources: switching NoEditing off must not open a field that m_readOnly
    // still locks.
    m_edit->setReadOnly(m_readOnly || m_noEditing);
    QPalette pal = m_edit->palette();
    pal.setColor(QPalette::Base, ColorToQColor(value ? clBtnFace : clWindow));
    m_edit->setPalette(pal);
    update();
}

void TCustomInput::SetShowScrollbar(bool value)
{
    m_showScrollbar = value;
    LayoutParts();
    update();
}

void TCustomInput::SetSBColorMin(TColor value)
{
    m_sbColorMin = value;
    update();
}

void TCustomInput::SetSBColorMax(TColor value)
{
    m_sbColorMax = value;
    update();
}

void TCustomInput::SetBlankAllowed(bool value)
{
    m_edit->SetBlankAllowed(value);
    update();
}

// The text is not used here. The base version only repaints the bar; writing the text is left to
// an override.
void TCustomInput::SetText(const QString &)
{
    if (m_showScrollbar)
        update();
}

void TCustomInput::Change()
{
    update();
}

void TCustomInput::ValueChanged()
{
    Change();
    if (OnChangeValue)
        OnChangeValue(this);
}

void TCustomInput::DoAfterChanging()
{
    if (OnAfterChanging)
        OnAfterChanging(this);
}

bool TCustomInput::IsCancelling() const
{
    // Without a CancelButton this is false, so each exit is then validated.
    return CancelButton && QApplication::focusWidget() == CancelButton;
}

void TCustomInput::BtnClick(TUDBtnType button)
{
    if (OnBtnClick)
        OnBtnClick(this, button);
}

void TCustomInput::EditEnter()
{
    RememberEntryValue();
    update();
}

// A valid value is reported even when it did not change. On the way to the cancel button nothing
// is checked or reported, so a wrong entry cannot keep the user from cancelling.
void TCustomInput::EditExit()
{
    update();
    if (IsCancelling())
        return;
    if (ValidateValue()) {
        ValueChanged();
        return;
    }
    // The refused text is selected as a whole, so that the next typing replaces it.
    m_edit->setFocus(Qt::OtherFocusReason);
    m_edit->selectAll();
}

void TCustomInput::EditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

// The handler runs first and gets the key by reference, so by changing a Return it can prevent the
// commit below. ValidateValue runs for Return alone, and a value unchanged since entry is not
// reported again.
void TCustomInput::EditKeyPress(QChar &key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
    if (key == QLatin1Char('\r') && ValidateValue() && ChangedSinceEntry()) {
        ValueChanged();
        RememberCommittedValue();
    }
}

void TCustomInput::EditKeyUp(int &key, Qt::KeyboardModifiers shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
    // The same check and report as on leaving, although the focus is still in the edit.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && AcceptReturn)
        EditExit();
}

// Clamping holds a drag past either end at 0 or 1. For a bar at x 2 that is 40 wide, x 12 gives 10
// / 40 = 0.25 and x 60 gives 1.
float TCustomInput::BarFraction(int x) const
{
    const int left = m_barRect.x();
    const int right = m_barRect.x() + m_barRect.width();
    if (right == left)
        return 0.0f;
    return std::clamp(float(x - left) / float(right - left), 0.0f, 1.0f);
}

// With a control of 62 x 22 and buttons 16 wide, inner is 58 x 18 at (2, 2). The edit gets 58 - 16
// - 2 = 40 by 18 - 4 = 14, the bar the four rows below it, and the buttons start at x 44.
void TCustomInput::LayoutParts()
{
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    const bool buttons = m_showButtons;
    const int editWidth = buttons ? inner.width() - m_upDown->width() - 2 : inner.width();
    const int editHeight = m_showScrollbar ? inner.height() - 4 : inner.height();
    m_edit->setGeometry(inner.x(), inner.y(), std::max(editWidth, 0), std::max(editHeight, 0));
    m_edit->setTextMargins(3, 0, 3, 0);
    // Both corners belong to a QRect built from two points: x 2 to 43 makes the bar 42 wide, which
    // also covers the two-pixel gap between edit and buttons.
    if (m_showScrollbar)
        m_barRect = QRect(
            QPoint(inner.x(), inner.y() + editHeight), QPoint(inner.x() + editWidth + 1, inner.bottom()));
    else
        m_barRect = QRect();
    if (buttons) {
        // Two pixels more above and below, so that the buttons meet the frame.
        const QRect area = inner.adjusted(0, -2, 0, 2);
        int height = area.height();
        int top = area.y();
        // Buttons grow to 33 pixels at most and are then centred: in a control 50 high they start
        // at (50 - 33) / 2 = 8.
        if (height > 33) {
            top += (height - 33) / 2;
            height = 33;
        }
        m_upDown->setGeometry(area.right() + 1 - m_upDown->width(), top, m_upDown->width(), height);
    }
    update();
}

void TCustomInput::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        QRect frameRect = rect();
        if (m_showButtons)
            frameRect.setWidth(frameRect.width() - m_upDown->width());
        painter.fillRect(rect(), palette().window());
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = frameRect;
        frame.lineWidth = 2;
        frame.state |= m_noEditing ? QStyle::State_None : QStyle::State_Sunken;
        painter.fillRect(frameRect, ColorToQColor(m_noEditing ? clBtnFace : clWindow));
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);

        if (!m_showScrollbar || m_barRect.isEmpty())
            return;
        const QColor background = ColorToQColor(m_noEditing ? clWindow : clBtnFace);
        // An allowed blank has no place in the range, so the bar stays unfilled whatever
        // GetPercent would say.
        if (m_edit->BlankAllowed() && m_edit->text().isEmpty()) {
            painter.fillRect(m_barRect, background);
            return;
        }
        const int percent = GetPercent();
        // Whole pixels, rounded down: 25 percent of a 42-pixel bar fills 10, and the other 32 take
        // the background.
        const int filled = percent * m_barRect.width() / 100;
        painter.fillRect(
            QRect(m_barRect.x() + filled, m_barRect.y(), m_barRect.width() - filled, m_barRect.height()),
            background);
        if (percent > 0) {
            const TColor color = isEnabled() ? BlendColors(m_sbColorMin, m_sbColorMax, percent) : clGrayText;
            painter.fillRect(
                QRect(m_barRect.x(), m_barRect.y(), filled, m_barRect.height()), ColorToQColor(color));
        }
    });
}

void TCustomInput::mouseEvent(QEvent::Type type, QMouseEvent *event, QPoint pos)
{
    switch (type) {
    case QEvent::MouseButtonPress:
        if (OnMouseDown)
            OnMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
        break;
    case QEvent::MouseMove:
        if (OnMouseMove)
            OnMouseMove(this, event->modifiers(), pos.x(), pos.y());
        break;
    case QEvent::MouseButtonRelease:
        if (OnMouseUp)
            OnMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
        // A click counts on release, and only with the pointer still inside the control. A double
        // click ends with a release of its own, so OnClick runs after OnDblClick as well.
        if (event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
            OnClick(this);
        break;
    case QEvent::MouseButtonDblClick:
        if (OnDblClick)
            OnDblClick(this);
        break;
    default:
        break;
    }
}

// Positions are mapped from the edit to the control, so handlers get one coordinate system. The
// event is only observed: the edit still handles it afterwards.
bool TCustomInput::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == m_edit) {
            const QEvent::Type type = event->type();
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove
                || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                mouseEvent(type, mouse, m_edit->mapTo(this, mouse->position().toPoint()));
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TCustomInput::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        TEditUpDownField::changeEvent(event);
        if (event->type() == QEvent::EnabledChange)
            update();
    });
}

void TCustomInput::mouseDoubleClickEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QWidget::mouseDoubleClickEvent(event);
        mouseEvent(QEvent::MouseButtonDblClick, event, event->position().toPoint());
    });
}

void TCustomInput::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        const QPoint pos = event->position().toPoint();
        if (event->button() == Qt::LeftButton && m_showScrollbar && m_barRect.contains(pos)) {
            // The value has to be remembered before the bar changes it, or the release could not
            // tell whether the drag changed anything.
            RememberEntryValue();
            SetFromBar(pos.x());
            m_dragging = true;
        }
        QWidget::mousePressEvent(event);
        mouseEvent(QEvent::MouseButtonPress, event, pos);
    });
}

void TCustomInput::mouseMoveEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (m_dragging && (event->buttons() & Qt::LeftButton))
            SetFromBar(event->position().toPoint().x());
        QWidget::mouseMoveEvent(event);
        mouseEvent(QEvent::MouseMove, event, event->position().toPoint());
    });
}

void TCustomInput::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        if (event->button() == Qt::LeftButton && m_dragging) {
            // The focus moves while m_dragging is still set, so EditEnter and the overrides it
            // calls can see through Dragging() that a drag is ending.
            m_edit->setFocus(Qt::MouseFocusReason);
            m_dragging = false;
            // OnAfterChanging comes once at the end of the drag, not with each move.
            if (ChangedSinceEntry())
                DoAfterChanging();
        }
        QWidget::mouseReleaseEvent(event);
        mouseEvent(QEvent::MouseButtonRelease, event, event->position().toPoint());
    });
}
