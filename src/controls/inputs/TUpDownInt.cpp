/*
 * Steps an integer held in an associated edit and takes over what was typed there. A step starts
 * from the number the edit shows, is kept in range, put to the change handlers, then stored and
 * written back. Without an edit the stored position serves instead.
 */
#include "TUpDownInt.h"

#include "FloatPattern.h"
#include "NumEdit.h"

#include <QLineEdit>

#include <algorithm>

TUpDownInt::TUpDownInt(QWidget *parent)
    : TUpDownRange(parent)
{ }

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
    // Text that is no int, such as a lone minus sign, falls back to the stored position.
    return ok ? value : m_position;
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

void TUpDownInt::StepBy(int delta)
{
    // Adding in 64 bits keeps the sum from overflowing near the int limits. With a range of 0 to
    // 100, 95 plus 10 gives 105, which becomes 100, or 0 when wrapping.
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

void TUpDownInt::associateFocusLost(const std::function<void()> &passOn)
{
    auto *numEdit = qobject_cast<TNumEdit *>(associateEdit());
    // A blank that is allowed stays blank.
    if (numEdit && numEdit->BlankAllowed() && numEdit->text().isEmpty())
        return;
    commitOnFocusLost(numEdit && numEdit->CheckRange(), passOn);
}
