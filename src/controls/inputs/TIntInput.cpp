#include "TIntInput.h"

#include <algorithm>
#include <climits>

TIntInput::TIntInput(QWidget *parent)
    : TCustomInput(parent, new TNumEdit, new TUpDownInt)
    , m_numEdit(static_cast<TNumEdit *>(Edit()))
    , m_upDownInt(static_cast<TUpDownInt *>(UpDown()))
{
    m_numEdit->setParent(this);
    m_upDownInt->setParent(this);
    m_upDownInt->SetAssociate(m_numEdit);
    m_numEdit->SetThousands(false);
    m_numEdit->SetMaxValue(m_upDownInt->Max());
    m_upDownInt->OnBeforeChanging = [this](QObject *, bool &allow, int value) {
        if (!IsCancelling() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    LayoutParts();
}

TIntInput::~TIntInput()
{
    m_upDownInt->OnBeforeChanging = nullptr;
}

bool TIntInput::AllowChange(int value)
{
    bool allow = true;
    if (OnBeforeChanging)
        OnBeforeChanging(this, allow, value);
    return allow;
}

void TIntInput::SetValueInternal(int value)
{
    if (BlankAllowed() && BlankIsMaxInt() && value == INT_MAX)
        value = 0;
    if (AutoRange)
        value = std::clamp(value, Min(), Max());
    m_upDownInt->SetPosition(value);
    update();
}

void TIntInput::SetValue(int value)
{
    SetValueInternal(value);
    CommittedValue = value;
    if (BlankAllowed() && BlankIsMaxInt() && value == INT_MAX)
        m_numEdit->setText(QString());
}

void TIntInput::SetMin(int value)
{
    m_upDownInt->SetMin(value);
    if (AutoRange && m_upDownInt->Position() < m_upDownInt->Min()) {
        m_upDownInt->SetPosition(m_upDownInt->Min());
        ValueChanged();
    }
    m_numEdit->SetMinValue(m_upDownInt->Min());
    update();
}

void TIntInput::SetMax(int value)
{
    m_upDownInt->SetMax(value);
    if (AutoRange && m_upDownInt->Position() > m_upDownInt->Max()) {
        m_upDownInt->SetPosition(m_upDownInt->Max());
        ValueChanged();
    }
    m_numEdit->SetMaxValue(m_upDownInt->Max());
    update();
}

void TIntInput::SetText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_numEdit->setText(QString());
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
        if (end == digitsStart || !ok)
            m_numEdit->setText(QString());
        else
            m_upDownInt->SetPosition(number);
    }
    TCustomInput::SetText(text);
}

int TIntInput::GetPercent() const
{
    const qint64 range = qint64(Max()) - Min();
    if (range == 0)
        return 0;
    const qint64 percent = (qint64(Value()) - Min()) * 100 / range;
    return int(std::clamp<qint64>(percent, 0, 100));
}

void TIntInput::SetFromBar(int x)
{
    const int before = Value();
    const int value = Min() + int(std::lround(double(qint64(Max()) - Min()) * double(BarFraction(x))));
    if (AllowChange(value))
        SetValueInternal(value);
    if (Value() != before)
        ValueChanged();
}

void TIntInput::BtnClick(TUDBtnType button)
{
    m_btnClickPending = true;
    if (!m_numEdit->hasFocus()) {
        m_numEdit->setFocus(Qt::OtherFocusReason);
        m_numEdit->FormatValue(Value(), false);
    }
    TCustomInput::BtnClick(button);
}

void TIntInput::EditEnter()
{
    TCustomInput::EditEnter();
    if (m_numEdit->text().trimmed().isEmpty() && !BlankAllowed())
        SetValue(0);
    EntryValue = Value();
}

void TIntInput::EditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        RestoreCommittedValue();
        key = 0;
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const int proposal = key == Qt::Key_PageUp ? Max() : Min();
        const int before = Value();
        if (AllowChange(proposal)) {
            m_upDownInt->SetPosition(proposal);
            if (Value() != before) {
                ValueChanged();
                DoAfterChanging();
            }
        }
    } else {
        m_btnClickPending = false;
    }
    TCustomInput::EditKeyDown(key, shift);
}

void TIntInput::ReportRangeError()
{
    if (OnRangeError)
        OnRangeError(this, QString::number(Min()), QString::number(Max()), QString::number(Value()));
}

bool TIntInput::ValidateValue()
{
    if (BlankAllowed() && m_numEdit->text().isEmpty())
        return true;
    if (m_numEdit->text().isEmpty())
        m_numEdit->FormatValue(Min(), false);
    const int value = Value();
    if (value >= Min() && value <= Max())
        return true;
    if (OnRangeError) {
        ReportRangeError();
        return false;
    }
    BeepFor(SoundOnError);
    if (!AutoRange)
        return false;
    m_upDownInt->SetPosition(value < Min() ? Min() : Max());
    m_numEdit->FormatValue(value < Min() ? Min() : Max(), false);
    return true;
}

void TIntInput::CheckRange(bool onlyMax)
{
    if (Value() > Max() || (!onlyMax && Value() < Min()))
        ReportRangeError();
}
