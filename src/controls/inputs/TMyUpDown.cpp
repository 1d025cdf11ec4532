/*
 * A pair of arrow buttons that steps a whole number shown in an associated line edit. A button
 * click, or the Up or Down key pressed in the associate, ends in Step, which reads the current
 * number, asks the change handlers, applies the limits, writes the text back and then reports. The
 * edit's text counts as the current number where it can be read, with m_controlPosition as the
 * fallback. m_storedPosition remembers the last number set by SetPosition or Step, and Step
 * compares against it to choose the click it reports.
 */
#include "TMyUpDown.h"
#include "EventGuard.h"

#include "StringHelpers.h"
#include "TSpinBtn.h"
#include "UpDownAssociate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>
#include <climits>

TMyUpDown::TMyUpDown(QWidget *parent)
    : QWidget(parent)
{
    m_first = new TSpinBtn(this, TSpinBtn::KindUp);
    m_second = new TSpinBtn(this, TSpinBtn::KindDown);
    m_first->OnClick = [this](QObject *) { Step(+1); };
    m_second->OnClick = [this](QObject *) { Step(-1); };
    setFocusPolicy(Qt::NoFocus);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    resize(extent, extent * 3 / 2);
}

int TMyUpDown::Position() const
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_associate.data())) {
        if (m_thousands)
            return LeadingInt(edit->text(), m_controlPosition);
        bool ok = false;
        const int value = edit->text().trimmed().toInt(&ok);
        // Blank text or text such as "12x" is no number, so the last position held stands in.
        return ok ? value : m_controlPosition;
    }
    return m_controlPosition;
}

void TMyUpDown::writeBuddy(int value, bool thousands)
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_associate.data()))
        edit->setText(thousands ? FormatThousands(value) : QString::number(value));
}

void TMyUpDown::SetPosition(int value)
{
    // Compared with the position the buddy shows, which typing may have changed.
    const int current = Position();
    if (value == current || !CanChange(value, int(qint64(value) - current)))
        return;
    // The stored position and the edit take the value as given, and only m_controlPosition is held
    // to the limits: with 0 to 100, setting 150 shows "150" and keeps 100.
    m_storedPosition = value;
    writeBuddy(value, m_thousands);
    m_controlPosition = std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

bool TMyUpDown::CanChange(int value, int delta)
{
    m_pendingValue = value;
    m_pendingDelta = delta;
    bool allow = true;
    TUpDownDirection direction = TUpDownDirection::updNone;
    // A value beyond a limit has no direction unless it moves back towards the range. With 0 to
    // 100, going from 100 to 101 is updNone, but from 150 to 120 is updDown.
    if ((value >= m_min || delta >= 0) && (value <= m_max || delta <= 0)) {
        if (delta > 0)
            direction = TUpDownDirection::updUp;
        else if (delta < 0)
            direction = TUpDownDirection::updDown;
    }
    if (OnChanging)
        OnChanging(this, allow);
    // Asked also when the first handler refused.
    if (OnChangingEx)
        OnChangingEx(this, allow, value, direction);
    return allow;
}

void TMyUpDown::Step(int direction)
{
    // The limits are sorted because std::clamp needs the lower one first. A typed 500 in a range
    // of 0 to 100 counts as 100, so one step down by 1 gives 99.
    const int current = std::clamp(Position(), std::min(m_min, m_max), std::max(m_min, m_max));
    const int delta = direction * m_increment;
    // The handlers are asked about the plain sum, before wrapping or stopping at a limit, so they
    // can see a value outside the range.
    if (!CanChange(int(std::clamp<qint64>(qint64(current) + delta, INT_MIN, INT_MAX)), delta))
        return;
    qint64 next = qint64(current) + delta;
    // Wrapping lands on the opposite limit and carries nothing over: with 0 to 10 and an increment
    // of 3, going up from 9 gives 0, or 10 without wrapping.
    if (next > m_max)
        next = m_wrap ? m_min : m_max;
    else if (next < m_min)
        next = m_wrap ? m_max : m_min;
    // Position and text are updated before the handlers below run, so they read the new number.
    m_controlPosition = int(next);
    writeBuddy(m_controlPosition, m_thousands);
    // The button reported follows the change in value, not the arrow used: wrapping up from a
    // stored 10 to 0 reports btPrev. If the number equals the stored one there is no click, but
    // OnChange still runs.
    if (m_controlPosition > m_storedPosition)
        Click(TUDBtnType::btNext);
    else if (m_controlPosition < m_storedPosition)
        Click(TUDBtnType::btPrev);
    m_storedPosition = m_controlPosition;
    if (OnChange)
        OnChange(this);
}

void TMyUpDown::Click(TUDBtnType button)
{
    if (OnClick)
        OnClick(this, button);
}

void TMyUpDown::SetAssociate(QWidget *control)
{
    CheckNotServedYet(this, control, [](const TMyUpDown *) { return true; });
    if (m_associate)
        m_associate->removeEventFilter(this);
    // Cleared before the new control is examined, so one that is turned down leaves the arrows
    // with no associate.
    m_associate = nullptr;
    if (!CanBeServed<TMyUpDown>(this, control))
        return;
    m_associate = control;
    control->installEventFilter(this);
    // Replaces whatever text the edit had with the position held here, without thousands
    // separators.
    writeBuddy(m_controlPosition, false);
    placeNextToAssociate();
}

void TMyUpDown::placeNextToAssociate()
{
    if (!m_associate)
        return;
    // The buddy keeps its bounds; the arrows sit beside it.
    move(PlaceBeside(m_associate->geometry(), m_alignButton, width()));
}

void TMyUpDown::SetAlignButton(TUDAlignButton value)
{
    m_alignButton = value;
    placeNextToAssociate();
}

void TMyUpDown::SetOrientation(TUDOrientation value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    const bool vertical = value == TUDOrientation::udVertical;
    // The first button steps up in both orientations, so only its arrow changes, not its handler.
    m_first->SetKind(vertical ? TSpinBtn::KindUp : TSpinBtn::KindRight);
    m_second->SetKind(vertical ? TSpinBtn::KindDown : TSpinBtn::KindLeft);
    resize(height(), width());
    // Needed besides the resize, since swapping the sides of a square control changes no size and
    // brings no resize event.
    layoutButtons();
}

bool TMyUpDown::eventFilter(QObject *watched, QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (watched == m_associate && event->type() == QEvent::KeyPress && m_arrowKeys && isEnabled()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                Step(key == Qt::Key_Up ? +1 : -1);
                // Consumes the key, so the edit does not act on it too.
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    });
}

void TMyUpDown::layoutButtons()
{
    // Vertical: up above down; horizontal: left (down) beside right (up).
    if (m_orientation == TUDOrientation::udVertical) {
        // The second button takes the odd pixel: a height of 25 splits into 12 and 13.
        const int half = height() / 2;
        m_first->setGeometry(0, 0, width(), half);
        m_second->setGeometry(0, half, width(), height() - half);
    } else {
        const int half = width() / 2;
        m_second->setGeometry(0, 0, half, height());
        m_first->setGeometry(half, 0, width() - half, height());
    }
}

void TMyUpDown::resizeEvent(QResizeEvent *event)
{
    RunGuarded([&] {
        QWidget::resizeEvent(event);
        layoutButtons();
        update();
    });
}

void TMyUpDown::changeEvent(QEvent *event)
{
    RunGuarded([&] {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LayoutDirectionChange)
            m_alignButton = Mirrored(m_alignButton);
        if (event->type() == QEvent::EnabledChange) {
            m_first->setEnabled(isEnabled());
            m_second->setEnabled(isEnabled());
        }
    });
}
