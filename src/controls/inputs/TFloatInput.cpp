/*
 * Fills in the number field for doubles: reading text, percentages and what happens on entry or a
 * button click. Text and values go to the up-down or the edit, and SetValue also records the
 * number as CommittedValue. The precision is kept in both parts, so it has to be set on both
 * together.
 */
#include "TFloatInput.h"

#include "FloatPattern.h"

#include <algorithm>
#include <cmath>

TFloatInput::TFloatInput(QWidget *parent)
    : TFloatInputBase(parent)
{
    m_valueEdit->SetPrecision(2);
    m_valueUpDown->SetPrecision(2);
    m_valueEdit->SetMaxValue(m_valueUpDown->Max());
    m_valueUpDown->UpdateAssociate();
    LayoutParts();
}

void TFloatInput::SetValue(double value)
{
    SetValueInternal(value);
    CommittedValue = value;
}

void TFloatInput::SetPrecision(int value)
{
    m_valueUpDown->SetPrecision(value);
    m_valueEdit->SetPrecision(value);
}

void TFloatInput::SetText(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(InputThousandSeparator());
    double value = 0.0;
    if (plain.isEmpty() || !TryParseInputFloat(plain, value))
        m_valueEdit->setText(QString());
    else
        m_valueUpDown->SetPosition(value);
    TFloatInputBase::SetText(text);
}

int TFloatInput::GetPercent() const
{
    const double range = Max() - Min();
    // A range too wide for a double becomes infinite and counts as 0 percent, as an empty range
    // does.
    if (range == 0.0 || !std::isfinite(range))
        return 0;
    // Halves to even, as the runtime's Round does.
    const double percent = std::nearbyint((Value() - Min()) * 100.0 / range);
    if (!std::isfinite(percent))
        return 0;
    return int(std::clamp(percent, 0.0, 100.0));
}

void TFloatInput::BtnClick(TUDBtnType button)
{
    // Set before the focus moves, so that code run by the focus change already finds it.
    m_btnClickPending = true;
    if (!m_valueEdit->hasFocus())
        m_valueEdit->setFocus(Qt::OtherFocusReason);
    TFloatInputBase::BtnClick(button);
}

void TFloatInput::EditEnter()
{
    TFloatInputBase::EditEnter();
    // A blank field takes the minimum on entry, and SetValue commits it as well.
    if (m_valueEdit->text().trimmed().isEmpty())
        SetValue(Min());
}
