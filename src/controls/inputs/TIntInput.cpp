/*
 * Fills in the number field for integers, including a field that may stay blank. When blanks are
 * allowed and BlankIsMaxInt is on, INT_MAX stands for blank: the number held becomes 0, while
 * CommittedValue keeps INT_MAX and the edit is emptied. Entry and validation respect the same
 * blank setting.
 */
#include "TIntInput.h"

#include <algorithm>
#include <climits>
#include <cmath>

TIntInput::TIntInput(QWidget *parent)
    : TIntInputBase(parent)
{
    m_valueEdit->SetThousands(false);
    m_valueEdit->SetMaxValue(m_valueUpDown->Max());
    LayoutParts();
}

void TIntInput::SetValueInternal(int value)
{
    if (BlankAllowed() && BlankIsMaxInt() && value == INT_MAX)
        value = 0;
    TIntInputBase::SetValueInternal(value);
}

void TIntInput::SetValue(int value)
{
    SetValueInternal(value);
    CommittedValue = value;
    // Emptied last, after SetValueInternal has put 0 in place of INT_MAX.
    if (BlankAllowed() && BlankIsMaxInt() && value == INT_MAX)
        m_valueEdit->setText(QString());
}

void TIntInput::SetText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_valueEdit->setText(QString());
    } else {
        // The number read up to the first character that cannot belong to it.
        qsizetype end = 0;
        if (end < trimmed.size() && (trimmed[0] == QLatin1Char('-') || trimmed[0] == QLatin1Char('+')))
            ++end;
        const qsizetype digitsStart = end;
        while (end < trimmed.size() && trimmed[end].isDigit())
            ++end;
        bool ok = false;
        const int number = trimmed.left(end).toInt(&ok);
        // "12abc" gives 12; a lone sign, a leading letter or a number too large for an int empties
        // the edit.
        if (end == digitsStart || !ok)
            m_valueEdit->setText(QString());
        else
            m_valueUpDown->SetPosition(number);
    }
    TIntInputBase::SetText(text);
}

int TIntInput::GetPercent() const
{
    // Widened first, since Max minus Min may not fit an int.
    const qint64 range = qint64(Max()) - Min();
    if (range == 0)
        return 0;
    // The division drops the remainder: 2 in a range of 0 to 3 gives 200 / 3 = 66.
    const qint64 percent = (qint64(Value()) - Min()) * 100 / range;
    return int(std::clamp<qint64>(percent, 0, 100));
}

int TIntInput::ValueAt(double fraction) const
{
    // Rounds to the nearest integer, halves away from zero: 0.5 of the range 0 to 5 gives 3.
    return Min() + int(std::lround(double(qint64(Max()) - Min()) * fraction));
}

void TIntInput::BtnClick(TUDBtnType button)
{
    m_btnClickPending = true;
    if (!m_valueEdit->hasFocus()) {
        m_valueEdit->setFocus(Qt::OtherFocusReason);
        m_valueEdit->FormatValue(Value(), false);
    }
    TIntInputBase::BtnClick(button);
}

void TIntInput::EditEnter()
{
    TIntInputBase::EditEnter();
    if (m_valueEdit->text().trimmed().isEmpty() && !BlankAllowed())
        SetValue(0);
    // Taken last, so that it includes a 0 just put into a blank field.
    EntryValue = Value();
}

bool TIntInput::ValidateValue()
{
    if (BlankAllowed() && m_valueEdit->text().isEmpty())
        return true;
    return TIntInputBase::ValidateValue();
}
