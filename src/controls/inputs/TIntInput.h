/*
 * Declares the integer version of the number field, built from the shared template with TNumEdit
 * and TUpDownInt as its parts. The overrides supply what depends on the number type and add the
 * handling of blank input.
 */
#pragma once

#include "TNumberInput.h"
#include "TUpDownInt.h"

using TIntInputBase = TNumberInput<int, TNumEdit, TUpDownInt>;

// The number field for an integer.
class TIntInput : public TIntInputBase
{
    Q_OBJECT

public:
    explicit TIntInput(QWidget *parent = nullptr);

    TNumEdit *NumEdit() const { return m_valueEdit; }
    TUpDownInt *UpDownInt() const { return m_valueUpDown; }

    void SetValue(int value);
    bool BlankIsMaxInt() const { return m_valueEdit->BlankIsMaxInt(); }
    // The edit holds this setting and the field keeps no copy, so both always agree.
    void SetBlankIsMaxInt(bool value) { m_valueEdit->SetBlankIsMaxInt(value); }
    bool LeadingZeros() const { return m_valueEdit->LeadingZeros(); }
    void SetLeadingZeros(bool value) { m_valueEdit->SetLeadingZeros(value); }
    void SetText(const QString &text) override;

    TUDIWrapEvent OnWrap; // published for forms; nothing reports a wrap

    int GetPercent() const override;

protected:
    void BtnClick(TUDBtnType button) override;
    void EditEnter() override;
    bool ValidateValue() override;
    QString FormatNumber(int value) const override { return QString::number(value); }
    int ValueAt(double fraction) const override;
    void ShowNumber(int value) override { m_valueEdit->FormatValue(value, false); }
    // Virtual, so a call made through the base also has the INT_MAX that stands for blank
    // replaced.
    void SetValueInternal(int value) override;
};
