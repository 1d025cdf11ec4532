#pragma once

#include "EventGuard.h"
#include "TCustomInput.h"
#include "TSoundType.h"

#include <algorithm>
#include <functional>

// What TIntInput and TFloatInput share over their number type: the typed
// edit and up-down, range, the values remembered on entry and commit, the
// question before a change, the page keys and the range check. The number
// type decides how a number is shown, where the bar points and how a blank
// is read.
template<typename T, typename TEdit, typename TUpDown> class TNumberInput : public TCustomInput
{
public:
    using TBeforeChanging = std::function<void(QObject *sender, bool &allowChange, T newValue)>;

    ~TNumberInput() override { m_valueUpDown->OnBeforeChanging = nullptr; }

    T Value() const { return m_valueEdit->Value(); }
    T Min() const { return m_valueUpDown->Min(); }
    void SetMin(T value)
    {
        m_valueUpDown->SetMin(value);
        if (AutoRange && m_valueUpDown->Position() < m_valueUpDown->Min()) {
            m_valueUpDown->SetPosition(m_valueUpDown->Min());
            ValueChanged();
        }
        m_valueEdit->SetMinValue(m_valueUpDown->Min());
        update();
    }
    T Max() const { return m_valueUpDown->Max(); }
    void SetMax(T value)
    {
        m_valueUpDown->SetMax(value);
        if (AutoRange && m_valueUpDown->Position() > m_valueUpDown->Max()) {
            m_valueUpDown->SetPosition(m_valueUpDown->Max());
            ValueChanged();
        }
        m_valueEdit->SetMaxValue(m_valueUpDown->Max());
        update();
    }
    T Increment() const { return m_valueUpDown->Increment(); }
    void SetIncrement(T value) { m_valueUpDown->SetIncrement(value); }
    bool Thousands() const { return m_valueEdit->Thousands(); }
    void SetThousands(bool value) { m_valueEdit->SetThousands(value); }

    T CommittedValue = T(0);
    T EntryValue = T(0);
    TBeforeChanging OnBeforeChanging;

    bool IsValueValid() override { return m_valueUpDown->IsTextValid(); }
    bool ChangedSinceCommit() const override { return Value() != CommittedValue; }
    void RestoreCommittedValue() override { m_valueUpDown->SetPosition(CommittedValue); }
    void CheckRange(bool onlyMax) override
    {
        if (Value() > Max() || (!onlyMax && Value() < Min()))
            ReportRangeError();
    }

protected:
    explicit TNumberInput(QWidget *parent)
        : TCustomInput(parent, new TEdit, new TUpDown)
        , m_valueEdit(static_cast<TEdit *>(Edit()))
        , m_valueUpDown(static_cast<TUpDown *>(UpDown()))
    {
        m_valueEdit->setParent(this);
        m_valueUpDown->setParent(this);
        m_valueUpDown->SetAssociate(m_valueEdit);
        // The up-down's question reaches the form, but not while the form
        // is being cancelled.
        m_valueUpDown->OnBeforeChanging = [this](QObject *, bool &allow, T value) {
            if (!IsCancelling() && OnBeforeChanging)
                OnBeforeChanging(this, allow, value);
        };
    }

    // How a range error shows a number.
    virtual QString FormatNumber(T value) const = 0;
    // The number at this fraction of the range.
    virtual T ValueAt(double fraction) const = 0;
    // Writes a number into the edit without clamping it.
    virtual void ShowNumber(T value) = 0;

    virtual void SetValueInternal(T value)
    {
        if (AutoRange)
            value = std::clamp(value, Min(), Max());
        m_valueUpDown->SetPosition(value);
        update();
    }

    bool AllowChange(T value)
    {
        bool allow = true;
        if (OnBeforeChanging)
            OnBeforeChanging(this, allow, value);
        return allow;
    }

    void ReportRangeError()
    {
        if (OnRangeError)
            OnRangeError(this, FormatNumber(Min()), FormatNumber(Max()), FormatNumber(Value()));
    }

    void SetFromBar(int x) override
    {
        const T before = Value();
        const T value = ValueAt(double(BarFraction(x)));
        if (AllowChange(value))
            SetValueInternal(value);
        if (Value() != before)
            ValueChanged();
    }

    void EditKeyDown(int &key, Qt::KeyboardModifiers shift) override
    {
        if (key == Qt::Key_Escape) {
            RestoreCommittedValue();
            key = 0;
            return;
        }
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            const T proposal = key == Qt::Key_PageUp ? Max() : Min();
            const T before = Value();
            if (AllowChange(proposal)) {
                m_valueUpDown->SetPosition(proposal);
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

    // An empty edit counts as the minimum; out of range the form is told,
    // or else the field beeps and, with AutoRange, takes the nearer limit.
    bool ValidateValue() override
    {
        if (m_valueEdit->text().isEmpty())
            ShowNumber(Min());
        const T value = Value();
        if (value >= Min() && value <= Max())
            return true;
        if (OnRangeError) {
            ReportRangeError();
            return false;
        }
        BeepFor(SoundOnError);
        if (!AutoRange)
            return false;
        m_valueUpDown->SetPosition(value < Min() ? Min() : Max());
        ShowNumber(value < Min() ? Min() : Max());
        return true;
    }

    void RememberEntryValue() override { EntryValue = Value(); }
    void RememberCommittedValue() override { CommittedValue = Value(); }
    bool ChangedSinceEntry() const override { return Value() != EntryValue; }

    TEdit *m_valueEdit;
    TUpDown *m_valueUpDown;
};
