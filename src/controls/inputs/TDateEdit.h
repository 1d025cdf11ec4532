#pragma once

#include "ControlEvents.h"
#include "EventGuard.h"
#include "NumEdit.h"
#include "TPartialDate.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>

#include <array>
#include <functional>

// The layout of the date fields, derived once from the locale's short date
// format: the kinds of the three fields (0 day, 1 month, 2 two-digit year,
// 3 four-digit year) in the locale's order, and the texts built from them.
struct TDateEditMasks
{
    std::array<int, 3> Order {};
    QChar Separator;
    QString DisplayFormat; // classic notation: "dd.mm.yyyy"
    QString BlankText; // "  .  .    "
    QString ZeroText; // "00.00.0000"
    std::array<int, 3> FieldStart {}; // 1-based
    std::array<int, 3> FieldLength {};
    QString Mask; // in the forms' mask notation: "!00/00/0000;0;_"
};

// Builds the layout from the locale's short form of 20 October 2005.
TDateEditMasks BuildDateEditMasks(const QString &formattedSample);
// The pinned German layout every date edit uses.
const TDateEditMasks &DateEditMasks();

enum class TDateZero { dzClear, dzBlanks, dzZeros };

QString DateZeroText(TDateZero zero);
QString DateToText(TDateZero zero, const QDate &date);
QString PartialDateToEditText(TPartialDate date, TDateZero zero, bool editForm);
// The three fields of an edit text (blanks for unknown parts) as a partial
// date; false for a month above 12 or a day the month does not have.
bool ParseEditPartialDate(const QString &editText, TPartialDate &date);

// A whole date typed in one run of keys ("30122026" or "30.12.2026", the
// fields in the locale's order): it stands as typed wherever a click had
// put the caret, also in a part that takes fewer digits. False while the
// run is no whole date (yet); the day or month may be 0.
bool WholeDateTyped(const QString &run, int &day, int &month, int &year);

// The date a date field's text shows as the field is left, when its year
// was typed with two digits ("05.01.27", or "05.01.27  " in the mask; the
// parts in the locale's order): the year becomes its year in the
// two-digit-year window, as every date typed does. False for any other
// text, a year of four digits among them. The day or month may be 0.
bool TwoDigitYearShown(const QString &text, int &day, int &month, int &year);

// The digits and separators typed since the last click or other key, so
// that a date field can tell when a whole date has been typed in one run.
class TWholeDateRun
{
public:
    // Takes a key press; true once the run holds a whole date, given in
    // day, month and year (the run then begins again).
    bool Take(const QKeyEvent *event, int &day, int &month, int &year);
    // As the field is left: true when the run holds a day, a month and a
    // two-digit year ("050127", "5.1.27"), the year read in the
    // two-digit-year window. Until then the run may still grow into a
    // four-digit year.
    bool Leaving(int &day, int &month, int &year) const;
    // True when the run holds a day, a month and a year of two or of four
    // digits, whether or not they name a day that can be ("310275").
    bool Named(int &day, int &month, int &year) const;
    void Clear() { m_run.clear(); }
    bool Empty() const { return m_run.isEmpty(); }

private:
    QString m_run;
};

class TDateEdit;
using TDateEditError = std::function<void(TDateEdit *sender, const QString &input, bool &doReset)>;

// A masked edit for one date: while focused it shows fixed-width digit
// fields in the locale's order; without the focus the date in display form
// or the DateZero text. With UseMyDate it holds a partial date whose day or
// month may be unknown. A date that cannot be keeps the focus in the field,
// as typed, and is reported (Esc undoes the typing).
class TDateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TDateEdit(QWidget *parent = nullptr);

    TLeftRight Alignment() const { return m_alignment; }
    void SetAlignment(TLeftRight value);
    TDateZero DateZero() const { return m_dateZero; }
    void SetDateZero(TDateZero value);
    bool UseMyDate() const { return m_useMyDate; }
    void SetUseMyDate(bool value);
    TPartialDate PartialDate() const { return m_partialDate; }
    void SetPartialDate(TPartialDate value);
    QDate DateValue() const { return m_dateValue; }
    void SetDate(const QDate &date);
    QDate GetDate();

    TDateEditError OnError;

    // The field holds a text it refused as it was left: Esc there takes
    // back the field's own typing, as the error message says.
    bool InputRefused() const { return m_refused; }

    static QString ValidationErrorText();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void takeTwoDigitYear();
    void ValidateEdit();
    bool Validate(const QString &text, int &errorPosition);
    void ValidateError();
    void ShowDisplayText();
    QString editText() const;
    void showValue(const QString &displayText);

    TLeftRight m_alignment = TLeftRight::taLeftJustify;
    TDateZero m_dateZero = TDateZero::dzZeros;
    TPartialDate m_partialDate = 0;
    bool m_useMyDate = false;
    QDate m_dateValue;
    bool m_reentering = false;
    bool m_refused = false;
    bool m_caretToStartOnPress = false;
    // Where the first digit not yet typed since entering stands, and
    // whether the digits from there on only hold the place (the zero text)
    // or are a date's own.
    int m_typedEnd = 0;
    bool m_placeholdersAhead = false;
    // The digits and separators typed since the last click or caret move.
    TWholeDateRun m_typedRun;
    QString m_textBeforeEdit;
};
