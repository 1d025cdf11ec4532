#pragma once

#include "TCustomInput.h"
#include "TUpDownFloat.h"

// The number field for a floating-point number.
class TFloatInput : public TCustomInput
{
    Q_OBJECT

public:
    explicit TFloatInput(QWidget *parent = nullptr);
    ~TFloatInput() override;

    TFloatEdit *FloatEdit() const { return m_floatEdit; }
    TUpDownFloat *UpDownFloat() const { return m_upDownFloat; }

    double Value() const { return m_floatEdit->Value(); }
    void SetValue(double value);
    double Min() const { return m_upDownFloat->Min(); }
    void SetMin(double value);
    double Max() const { return m_upDownFloat->Max(); }
    void SetMax(double value);
    double Increment() const { return m_upDownFloat->Increment(); }
    void SetIncrement(double value) { m_upDownFloat->SetIncrement(value); }
    int Precision() const { return m_upDownFloat->Precision(); }
    void SetPrecision(int value);
    bool Thousands() const { return m_floatEdit->Thousands(); }
    void SetThousands(bool value) { m_floatEdit->SetThousands(value); }
    void SetText(const QString &text) override;

    double CommittedValue = 0.0;
    double EntryValue = 0.0;
    TUDFBeforeChanging OnBeforeChanging;

    int GetPercent() const override;
    bool IsValueValid() override { return m_upDownFloat->IsTextValid(); }
    bool ChangedSinceCommit() const override { return Value() != CommittedValue; }
    void RestoreCommittedValue() override { m_upDownFloat->SetPosition(CommittedValue); }
    void CheckRange(bool onlyMax) override;

protected:
    void BtnClick(TUDBtnType button) override;
    void EditEnter() override;
    void EditKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool ValidateValue() override;
    void RememberEntryValue() override { EntryValue = Value(); }
    void RememberCommittedValue() override { CommittedValue = Value(); }
    void SetFromBar(int x) override;
    bool ChangedSinceEntry() const override { return Value() != EntryValue; }

private:
    void SetValueInternal(double value);
    bool AllowChange(double value);
    void ReportRangeError();

    TFloatEdit *m_floatEdit;
    TUpDownFloat *m_upDownFloat;
};
