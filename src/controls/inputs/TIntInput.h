#pragma once

#include "TCustomInput.h"
#include "TUpDownInt.h"

// The number field for an integer.
class TIntInput : public TCustomInput
{
    Q_OBJECT

public:
    explicit TIntInput(QWidget *parent = nullptr);
    ~TIntInput() override;

    TNumEdit *NumEdit() const { return m_numEdit; }
    TUpDownInt *UpDownInt() const { return m_upDownInt; }

    int Value() const { return m_numEdit->Value(); }
    void SetValue(int value);
    int Min() const { return m_upDownInt->Min(); }
    void SetMin(int value);
    int Max() const { return m_upDownInt->Max(); }
    void SetMax(int value);
    int Increment() const { return m_upDownInt->Increment(); }
    void SetIncrement(int value) { m_upDownInt->SetIncrement(value); }
    bool BlankIsMaxInt() const { return m_numEdit->BlankIsMaxInt(); }
    void SetBlankIsMaxInt(bool value) { m_numEdit->SetBlankIsMaxInt(value); }
    bool LeadingZeros() const { return m_numEdit->LeadingZeros(); }
    void SetLeadingZeros(bool value) { m_numEdit->SetLeadingZeros(value); }
    bool Thousands() const { return m_numEdit->Thousands(); }
    void SetThousands(bool value) { m_numEdit->SetThousands(value); }
    void SetText(const QString &text) override;

    int CommittedValue = 0;
    int EntryValue = 0;
    TUDIBeforeChanging OnBeforeChanging;
    TUDIWrapEvent OnWrap; // published for forms; nothing reports a wrap

    int GetPercent() const override;
    bool IsValueValid() override { return m_upDownInt->IsTextValid(); }
    bool ChangedSinceCommit() const override { return Value() != CommittedValue; }
    void RestoreCommittedValue() override { m_upDownInt->SetPosition(CommittedValue); }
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
    void SetValueInternal(int value);
    bool AllowChange(int value);
    void ReportRangeError();

    TNumEdit *m_numEdit;
    TUpDownInt *m_upDownInt;
};
