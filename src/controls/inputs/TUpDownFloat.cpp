#include "TUpDownFloat.h"

#include "FloatPattern.h"
#include "NumEdit.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {
// Sums of decimal steps pick up binary noise (0.025 three times is
// 0.07500000000000001); rounding to nine decimals keeps every step on an
// exact multiple of a decimal increment.
double snapped(double value)
{
    if (std::fabs(value) >= 1e9)
        return value;
    return std::round(value * 1e9) / 1e9;
}
} // namespace

TUpDownFloat::TUpDownFloat(QWidget *parent)
    : TUpDownRange(parent)
{ }

void TUpDownFloat::SetPrecision(int value)
{
    m_precision = std::clamp(value, 0, 7);
    DisplayPattern = BuildFloatPattern(m_precision, false);
    updateAssociate();
}

double TUpDownFloat::ReadAssociate() const
{
    const QLineEdit *edit = associateEdit();
    if (!edit)
        return m_position;
    if (auto *floatEdit = qobject_cast<const TFloatEdit *>(edit)) {
        // The edit shows fewer decimals than a step may have: while it still
        // shows the stored position, that position is the exact value, so
        // small steps do not drift by the rounding of every shown value.
        if (floatEdit->text() == floatEdit->FormatText(m_position))
            return m_position;
        return floatEdit->Value();
    }
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
        return 0.0;
    double value = 0.0;
    return TryParseInputFloat(text, value) ? value : m_position;
}

void TUpDownFloat::updateAssociate()
{
    QLineEdit *edit = associateEdit();
    if (!edit)
        return;
    m_updatingAssociate = true;
    if (auto *floatEdit = qobject_cast<TFloatEdit *>(edit))
        floatEdit->SetValue(m_position);
    else if (auto *numEdit = qobject_cast<TNumEdit *>(edit))
        numEdit->SetValue(int(std::lround(m_position)));
    else
        edit->setText(FormatFloatPattern(DisplayPattern, m_position));
    m_updatingAssociate = false;
}

void TUpDownFloat::StepBy(double delta)
{
    double next = snapped(Position() + delta);
    if (next < m_min)
        next = Wrap() ? m_max : m_min;
    else if (next > m_max)
        next = Wrap() ? m_min : m_max;
    if (CanChange(next)) {
        m_position = next;
        updateAssociate();
    }
}

double TUpDownFloat::StepSize(Qt::KeyboardModifiers modifiers) const
{
    if (modifiers & Qt::ShiftModifier)
        return 10.0 * m_increment;
    if (modifiers & Qt::ControlModifier) {
        static const double tenthFrom[] = { 10.0, 1.0, 0.1, 0.01 };
        if (m_precision <= 3 && m_increment >= tenthFrom[m_precision])
            return m_increment / 10.0;
    }
    return m_increment;
}

void TUpDownFloat::stepBy(bool up, Qt::KeyboardModifiers modifiers)
{
    const double step = StepSize(modifiers);
    StepBy(up ? step : -step);
}

void TUpDownFloat::associateFocusLost(const std::function<void()> &passOn)
{
    auto *floatEdit = qobject_cast<TFloatEdit *>(associateEdit());
    commitOnFocusLost(floatEdit && floatEdit->CheckRange(), passOn);
}
