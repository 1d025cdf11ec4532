#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "TSoundType.h"

#include <QLineEdit>

#include <algorithm>
#include <functional>

enum class TLeftRight { taLeftJustify, taRightJustify };

using TIntRangeError = std::function<void(QObject *sender, int &newValue, bool &accept)>;
using TFloatRangeError = std::function<void(QObject *sender, double &newValue, bool &accept)>;

// What the integer and the float edit share: a key filter that lets only
// number characters through, our own length limit (Qt's maxLength would cut
// texts that code sets, such as grouped numbers), the range check when the
// focus leaves and the paste that reformats what came in.
class TNumberEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TNumberEdit(QWidget *parent = nullptr);

    bool AutoSelect() const { return m_autoSelect; }
    void SetAutoSelect(bool value) { m_autoSelect = value; }
    TLeftRight Alignment() const { return m_alignment; }
    void SetAlignment(TLeftRight value);
    bool BlankAllowed() const { return m_blankAllowed; }
    void SetBlankAllowed(bool value) { m_blankAllowed = value; }
    bool CheckRange() const { return m_checkRange; }
    void SetCheckRange(bool value);
    // Off in the number inputs, which check the range on leaving themselves
    // and must see the value as typed.
    bool RangeCheckOnExit() const { return m_rangeCheckOnExit; }
    void SetRangeCheckOnExit(bool value) { m_rangeCheckOnExit = value; }
    TSoundType SoundOnError() const { return m_soundOnError; }
    void SetSoundOnError(TSoundType value) { m_soundOnError = value; }
    bool Thousands() const { return m_thousands; }
    // 0 for no limit. Only typing and pasting keep to it.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int value) { m_maxLength = value < 0 ? 0 : value; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool value) { setReadOnly(value); }
    QString Text() const { return text(); }
    void SetText(const QString &value) { setText(value); }
    // Pastes the clipboard as the paste key does.
    void PasteFromClipboard();

    TNotifyEvent OnChange;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    bool isBlankText() const { return m_blankAllowed && text().isEmpty(); }
    virtual bool isAcceptedChar(QChar c) const;
    virtual void enterPressed() { }
    // The text in display form when the focus leaves.
    virtual void rewriteOnExit() = 0;
    // The value outside the range: handler or beep and clamp; false keeps the focus.
    virtual bool checkRangeOnExit() = 0;
    virtual void pasteText(const QString &clip) = 0;
    virtual void rangeChanged() = 0;
    // Inserts text at the caret within a length limit (0 = none).
    void insertLimited(const QString &clip, int limit);

    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    bool m_thousands = false;

private:
    bool m_autoSelect = true;
    TLeftRight m_alignment = TLeftRight::taLeftJustify;
    bool m_blankAllowed = false;
    bool m_checkRange = false;
    bool m_rangeCheckOnExit = true;
    TSoundType m_soundOnError = TSoundType::sndNone;
    int m_maxLength = 0;
};

// What the integer and the float edit share over their number type: the
// range, what an allowed blank reads as, and the check when the focus leaves.
template<typename T> class TRangedEdit : public TNumberEdit
{
public:
    using TRangeError = std::function<void(QObject *sender, T &newValue, bool &accept)>;

    T MaxValue() const { return m_maxValue; }
    void SetMaxValue(T value)
    {
        m_maxValue = value;
        if (CheckRange())
            rangeChanged();
    }
    T MinValue() const { return m_minValue; }
    void SetMinValue(T value)
    {
        m_minValue = value;
        if (CheckRange())
            rangeChanged();
    }
    virtual T Value() const = 0;

    TRangeError OnRangeError;

protected:
    explicit TRangedEdit(QWidget *parent)
        : TNumberEdit(parent)
    { }

    // Writes the value in display form, clamped when the range is checked.
    virtual void writeClamped(T value) = 0;

    // An allowed blank reads as 0 where the range holds it, else as the minimum.
    T blankValue() const { return m_minValue <= 0 && m_maxValue >= 0 ? T(0) : m_minValue; }
    T clampedToRange(T value) const
    {
        return std::clamp(value, std::min(m_minValue, m_maxValue), m_maxValue);
    }

    void rangeChanged() override
    {
        if (!isBlankText())
            writeClamped(Value());
    }

    bool checkRangeOnExit() override
    {
        if (isBlankText() || !CheckRange())
            return true;
        T value = Value();
        if (value >= m_minValue && value <= m_maxValue)
            return true;
        bool accept = false;
        if (OnRangeError) {
            OnRangeError(this, value, accept);
        } else {
            BeepFor(SoundOnError());
            accept = true;
        }
        // Always written, clamped: the value read back may equal the refused one.
        writeClamped(value);
        return accept;
    }

    T m_maxValue = T(100);
    T m_minValue = T(0);
};

// A single-line edit for an integer: thousands separators or leading zeros,
// a range checked when the focus leaves.
class TNumEdit : public TRangedEdit<int>
{
    Q_OBJECT

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    bool AcceptReturn() const { return m_acceptReturn; }
    void SetAcceptReturn(bool value) { m_acceptReturn = value; }
    bool BlankIsMaxInt() const { return m_blankIsMaxInt; }
    void SetBlankIsMaxInt(bool value) { m_blankIsMaxInt = value; }
    bool LeadingZeros() const { return m_leadingZeros; }
    void SetLeadingZeros(bool value);
    void SetThousands(bool value);
    // The limit of typed digits follows the maximum.
    void SetMaxValue(int value);
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value) { m_wantTabs = value; }
    int Value() const override;
    void SetValue(int value);
    // The text for the number: empty for the blank max-int, clamped when asked
    // and the range is checked, grouped, zero-padded or plain.
    void FormatValue(int value, bool clamp);

protected:
    void enterPressed() override;
    void rewriteOnExit() override;
    void writeClamped(int value) override { FormatValue(value, true); }
    void pasteText(const QString &clip) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_acceptReturn = false;
    bool m_blankIsMaxInt = false;
    bool m_leadingZeros = false;
    bool m_wantTabs = false;
};

// A single-line edit for a floating-point number shown with a fixed number
// of decimals.
class TFloatEdit : public TRangedEdit<double>
{
    Q_OBJECT

public:
    explicit TFloatEdit(QWidget *parent = nullptr);

    int Precision() const { return m_precision; }
    void SetPrecision(int value);
    void SetThousands(bool value);
    double Value() const override;
    void SetValue(double value);
    QString FormatText(double value) const;

    // The FormatFloat pattern of the shown text.
    QString DisplayPattern = QStringLiteral("#0.00");

protected:
    bool isAcceptedChar(QChar c) const override;
    void rewriteOnExit() override;
    void writeClamped(double value) override { writeValue(value); }
    void pasteText(const QString &clip) override;

private:
    void BuildFormat();
    // Writes the value (clamped when the range is checked), even when the
    // text already reads as it.
    void writeValue(double value);

    int m_precision = 2;
};
