#include "TFloatInput.h"

#include "FloatPattern.h"

#include <algorithm>
#include <cmath>

TFloatInput::TFloatInput(QWidget *parent)
    : TCustomInput(parent, new TFloatEdit, new TUpDownFloat)
    , m_floatEdit(static_cast<TFloatEdit *>(Edit()))
    , m_upDownFloat(static_cast<TUpDownFloat *>(UpDown()))
{
    m_floatEdit->setParent(this);
    m_upDownFloat->setParent(this);
    m_upDownFloat->SetAssociate(m_floatEdit);
    m_floatEdit->SetPrecision(2);
    m_upDownFloat->SetPrecision(2);
    m_floatEdit->SetMaxValue(m_upDownFloat->Max());
    m_upDownFloat->OnBeforeChanging = [this](QObject *, bool &allow, double value) {
        if (!IsCancelling() && OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
    };
    m_upDownFloat->UpdateAssociate();
    LayoutParts();
}

TFloatInput::~TFloatInput()
{
    m_upDownFloat->OnBeforeChanging = nullptr;
}

bool TFloatInput::AllowChange(double value)
{
    bool allow = true;
    if (OnBeforeChanging)
        OnBeforeChanging(this, allow, value);
    return allow;
}

void TFloatInput::SetValueInternal(double value)
{
    if (AutoRange)
        value = std::clamp(value, Min(), Max());
    m_upDownFloat->SetPosition(value);
    update();
}

void TFloatInput::SetValue(double value)
{
    SetValueInternal(value);
    CommittedValue = value;
}

void TFloatInput::SetMin(double value)
{
    m_upDownFloat->SetMin(value);
    if (AutoRange && m_upDownFloat->Position() < m_upDownFloat->Min()) {
        m_upDownFloat->SetPosition(m_upDownFloat->Min());
        ValueChanged();
    }
    m_floatEdit->SetMinValue(m_upDownFloat->Min());
}

void TFloatInput::SetMax(double value)
{
    m_upDownFloat->SetMax(value);
    if (AutoRange && m_upDownFloat->Position() > m_upDownFloat->Max()) {
        m_upDownFloat->SetPosition(m_upDownFloat->Max());
        ValueChanged();
    }
    m_floatEdit->SetMaxValue(m_upDownFloat->Max());
}

void TFloatInput::SetPrecision(int value)
{
    m_upDownFloat->SetPrecision(value);
    m_floatEdit->SetPrecision(value);
}

void TFloatInput::SetText(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(InputThousandSeparator());
    double value = 0.0;
    if (plain.isEmpty() || !TryParseInputFloat(plain, value))
        m_floatEdit->setText(QString());
    else
        m_upDownFloat->SetPosition(value);
    TCustomInput::SetText(text);
}

int TFloatInput::GetPercent() const
{
    const double range = Max() - Min();
    if (range == 0.0 || !std::isfinite(range))
        return 0;
    // Halves to even, as the runtime's Round does.
    const double percent = std::nearbyint((Value() - Min()) * 100.0 / range);
    if (!std::isfinite(percent))
        return 0;
    return int(std::clamp(percent, 0.0, 100.0));
}

void TFloatInput::SetFromBar(int x)
{
    const double before = Value();
    const double value = Min() + (Max() - Min()) * double(BarFraction(x));
    if (AllowChange(value))
        SetValueInternal(value);
    if (Value() != before)
        ValueChanged();
}

void TFloatInput::BtnClick(TUDBtnType button)
{
    m_btnClickPending = true;
    if (!m_floatEdit->hasFocus())
        m_floatEdit->setFocus(Qt::OtherFocusReason);
    TCustomInput::BtnClick(button);
}

void TFloatInput::EditEnter()
{
    TCustomInput::EditEnter();
    if (m_floatEdit->text().trimmed().isEmpty())
        SetValue(Min());
}

void TFloatInput::EditKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        RestoreCommittedValue();
        key = 0;
        return;
    }
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const double proposal = key == Qt::Key_PageUp ? Max() : Min();
        const double before = Value();
        if (AllowChange(proposal)) {
            m_upDownFloat->SetPosition(proposal);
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

void TFloatInput::ReportRangeError()
{
    if (OnRangeError)
        OnRangeError(this, m_floatEdit->FormatText(Min()), m_floatEdit->FormatText(Max()),
            m_floatEdit->FormatText(Value()));
}

bool TFloatInput::ValidateValue()
{
    if (m_floatEdit->text().isEmpty())
        m_floatEdit->SetValue(Min());
    const double value = Value();
    if (value >= Min() && value <= Max())
        return true;
    if (OnRangeError) {
        ReportRangeError();
        return false;
    }
    BeepFor(SoundOnError);
    if (!AutoRange)
        return false;
    m_upDownFloat->SetPosition(value < Min() ? Min() : Max());
    m_floatEdit->SetValue(value < Min() ? Min() : Max());
    return true;
}

void TFloatInput::CheckRange(bool onlyMax)
{
    if (Value() > Max() || (!onlyMax && Value() < Min()))
        ReportRangeError();
}
