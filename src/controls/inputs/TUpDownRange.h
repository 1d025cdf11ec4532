#pragma once

#include "EventGuard.h"
#include "TUpDownBase.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

// What the integer and the float up-down share beyond the buttons: range,
// step and position of one number type, the question before every change
// and taking over a typed number. The number type decides how the associate
// is read and written and how a press steps.
template<typename T> class TUpDownRange : public TUpDownBase
{
public:
    using TBeforeChanging = std::function<void(QObject *sender, bool &allowChange, T newValue)>;

    T Min() const { return m_min; }
    // A minimum above the maximum lands one below it, so the range never empties.
    void SetMin(T value) { m_min = value > m_max ? m_max - T(1) : value; }
    T Max() const { return m_max; }
    void SetMax(T value) { m_max = value < m_min ? m_min + T(1) : value; }
    T Increment() const { return m_increment; }
    void SetIncrement(T value) { m_increment = value; }
    T Position() const { return ReadAssociate(); }
    void SetPosition(T value)
    {
        if (value != m_position)
            m_position = std::clamp(value, m_min, m_max);
        updateAssociate();
    }

    virtual T ReadAssociate() const = 0;
    void UpdateAssociate() { updateAssociate(); }

    bool CanChange(T newValue)
    {
        bool allow = true;
        if (OnChanging)
            OnChanging(this, allow);
        if (allow && OnBeforeChanging)
            OnBeforeChanging(this, allow, newValue);
        return allow;
    }

    void Commit(T value)
    {
        bool changed = false;
        if (CanChange(value)) {
            changed = value != m_position && value >= m_min && value <= m_max;
            m_position = value;
            updateAssociate();
        } else if (Associate()) {
            Associate()->setFocus(Qt::OtherFocusReason);
        }
        afterCommit(changed);
    }

    bool IsTextValid()
    {
        const T value = ReadAssociate();
        return value >= m_min && value <= m_max && CanChange(value);
    }

    TBeforeChanging OnBeforeChanging;

protected:
    explicit TUpDownRange(QWidget *parent)
        : TUpDownBase(parent)
    { }

    double positionValue() const override { return double(Position()); }

    // Leaving the associate: an edit that checks its own range does so first
    // and its value stands; otherwise the typed number is pulled into range.
    void commitOnFocusLost(bool editChecksRange, const std::function<void()> &passOn)
    {
        if (editChecksRange) {
            passOn();
            Commit(ReadAssociate());
            return;
        }
        Commit(std::clamp(ReadAssociate(), m_min, m_max));
    }

    T m_min = T(0);
    T m_max = T(100);
    T m_increment = T(1);
    T m_position = T(0);
};
