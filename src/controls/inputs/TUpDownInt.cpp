#include "TUpDownInt.h"

#include "FloatPattern.h"
#include "NumEdit.h"

#include <QLineEdit>

#include <algorithm>

TUpDownInt::TUpDownInt(QWidget *parent)
    : TUpDownBase(parent)
{ }

void TUpDownInt::SetMin(int value)
{
    m_min = value > m_max ? m_max - 1 : value;
}

void TUpDownInt::SetMax(int value)
{
    m_max = value < m_min ? m_min + 1 : value;
}

int TUpDownInt::ReadAssociate() const
{
    const QLineEdit *edit = associateEdit();
    if (!edit)
        return m_position;
    QString text = edit->text().trimmed();
    text.remove(InputThousandSeparator());
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : m_position;
}

void TUpDownInt::SetPosition(int value)
{
    if (value != m_position)
        m_position = std::clamp(value, m_min, m_max);
    updateAssociate();
}

void TUpDownInt::updateAssociate()
{
    QLineEdit *edit = associateEdit();
    if (!edit)
        return;
    m_updatingAssociate = true;
    if (auto *numEdit = qobject_cast<TNumEdit *>(edit))
        numEdit->SetValue(m_position);
    else
        edit->setText(QString::number(m_position));
    m_updatingAssociate = false;
}

bool TUpDownInt::CanChange(int newValue)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (allow && OnBeforeChanging)
        OnBeforeChanging(this, allow, newValue);
    return allow;
}

void TUpDownInt::StepBy(int delta)
{
    qint64 next = qint64(Position()) + delta;
    if (next < m_min) {
        if (Wrap())
            DoWrap();
        next = Wrap() ? m_max : m_min;
    } else if (next > m_max) {
        if (Wrap())
            DoWrap();
        next = Wrap() ? m_min : m_max;
    }
    if (CanChange(int(next))) {
        m_position = int(next);
        updateAssociate();
    }
}

void TUpDownInt::stepBy(bool up, Qt::KeyboardModifiers modifiers)
{
    int step = m_increment;
    if (modifiers & Qt::ShiftModifier)
        step = 10 * m_increment;
    else if ((modifiers & Qt::ControlModifier) && m_increment >= 10)
        step = m_increment / 10;
    StepBy(up ? step : -step);
}

void TUpDownInt::Commit(int value)
{
    bool changed = false;
    if (CanChange(value)) {
        changed = value != m_position && value >= m_min && value <= m_max;
        m_position = value;
        updateAssociate();
    } else if (Associate()) {
        Associate()->setFocus(Qt::OtherFocusReason);
    }
    afterCommit(changed);
}

bool TUpDownInt::IsTextValid()
{
    const int value = ReadAssociate();
    return value >= m_min && value <= m_max && CanChange(value);
}

void TUpDownInt::associateFocusLost(const std::function<void()> &passOn)
{
    if (auto *numEdit = qobject_cast<TNumEdit *>(associateEdit())) {
        // A blank that is allowed stays blank.
        if (numEdit->BlankAllowed() && numEdit->text().isEmpty())
            return;
        if (numEdit->CheckRange()) {
            // The edit's own range check first.
            passOn();
            Commit(ReadAssociate());
            return;
        }
    }
    Commit(std::clamp(ReadAssociate(), m_min, m_max));
}
