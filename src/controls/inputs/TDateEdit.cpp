/*
 * Lets a date be typed into a masked line edit and turns the text into a full date or a partial
 * one, whose day or month may be 0. A sample date, analysed once, fixes the field order, lengths
 * and separator that parsing and formatting share. Gaining the focus puts on the mask and the
 * editable text, and key presses also feed a run that recognises a date typed in one go. On
 * leaving, ValidateEdit completes a two-digit year, then stores the value and drops the mask, or
 * takes the focus back. A set input mask thus marks the field as being edited.
 */
#include "TDateEdit.h"
#include "EventGuard.h"

#include "EditMask.h"
#include "InputMessage.h"
#include "StringHelpers.h"
#include "TSoundType.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Such keys type nothing themselves, so TWholeDateRun::Take must not end its run on them.
bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

// Puts a year below 100 into the hundred years that start at the pivot; other years pass
// unchanged. With a pivot of 1975, 80 becomes 1980, while 30 first gives 1930, lies before the
// pivot and becomes 2030.
int completeYear(int year)
{
    if (year >= 100)
        return year;
    const int pivot = CurrentYear() - TwoDigitYearCenturyWindow;
    int full = (pivot / 100) * 100 + year;
    if (full < pivot)
        full += 100;
    return full;
}

// The three parts of a run typed in one go, split at the separators or,
// without any, by the parts' lengths; a two-digit year stands for the
// locale's four-digit year field when twoDigitYear is set.
bool ReadRun(const QString &run, bool twoDigitYear, int &day, int &month, int &year)
{
    const TDateEditMasks &masks = DateEditMasks();
    // A copy, because the year length may be shortened below and the masks are shared.
    std::array<int, 3> lengths = masks.FieldLength;
    if (twoDigitYear) {
        bool fourDigitYear = false;
        for (int i = 0; i < 3; ++i) {
            if (masks.Order[size_t(i)] == 3) {
                lengths[size_t(i)] = 2;
                fourDigitYear = true;
            }
        }
        // Without a four-digit year field there is nothing that a two-digit year could stand for.
        if (!fourDigitYear)
            return false;
    }
    std::array<QString, 3> parts;
    if (run.contains(masks.Separator)) {
        const QStringList split = run.split(masks.Separator);
        // Day and month may be shorter than their fields here: "1.2.2024" is accepted. "1.2.20" is
        // not while four digits are expected, so a year still being typed is not taken too early.
        if (split.size() != 3)
            return false;
        for (int i = 0; i < 3; ++i) {
            parts[size_t(i)] = split.at(i);
            if (parts[size_t(i)].isEmpty() || parts[size_t(i)].size() > lengths[size_t(i)])
                return false;
        }
        // The last part is typed whole only with all its digits.
        if (parts[2].size() != lengths[2])
            return false;
    } else {
        int position = 0;
        for (int i = 0; i < 3; ++i) {
            parts[size_t(i)] = run.mid(position, lengths[size_t(i)]);
            position += lengths[size_t(i)];
        }
        // mid() returns short or empty parts when the run ends early, so the total length decides:
        // eight digits for "15032024", or six for "150324" with a two-digit year.
        if (run.size() != position)
            return false;
    }
    // -1 marks a part not found. 0 is a valid reading, because partial dates use it for an unknown
    // day or month.
    day = month = year = -1;
    for (int i = 0; i < 3; ++i) {
        for (const QChar c : parts[size_t(i)])
            if (!c.isDigit())
                return false;
        const int value = parts[size_t(i)].toInt();
        switch (masks.Order[size_t(i)]) {
        case 0:
            day = value;
            break;
        case 1:
            month = value;
            break;
        case 3:
            year = twoDigitYear ? completeYear(value) : value;
            break;
        default:
            // A two-digit year field names no whole date.
            return false;
        }
    }
    return day >= 0 && month >= 0 && year >= 0;
}

} // namespace

// Works out the layout from a sample that must show 20 October 2005, since the fields are told
// apart by their numbers alone. "20.10.2005" gives the order 0, 1, 3: 0 is the day, 1 the month, 2
// a two-digit year and 3 a four-digit one.
TDateEditMasks BuildDateEditMasks(const QString &formattedSample)
{
    TDateEditMasks masks;
    std::array<QString, 3> fields;
    int field = 0;
    for (const QChar c : formattedSample) {
        if (c.isDigit()) {
            fields[field] += c;
            continue;
        }
        if (field == 0)
            masks.Separator = c;
        // Stops after the third field, so characters that follow it cannot push the index past the
        // array.
        if (++field == 3)
            break;
    }
    const QString separator = masks.Separator;
    for (int i = 0; i < 3; ++i) {
        const int number = fields[i].toInt();
        // A year written as "05" reads as 5 and falls under the 2000 limit, which makes it a
        // two-digit field; 2005 lies above it.
        masks.Order[i] = number == 10 ? 1 : number == 20 ? 0 : number <= 2000 ? 2 : 3;
        if (i > 0) {
            masks.DisplayFormat += separator;
            masks.BlankText += separator;
            masks.ZeroText += separator;
        }
        // Starts count from 1 and are taken before the field is appended: 1, 4 and 7 for
        // "00.00.0000". Readers that use mid() have to subtract 1.
        masks.FieldStart[i] = int(masks.ZeroText.size()) + 1;
        static const char *const formats[] = { "dd", "mm", "yy", "yyyy" };
        const QString format = QString::fromLatin1(formats[masks.Order[i]]);
        masks.FieldLength[i] = int(format.size());
        masks.DisplayFormat += format;
        masks.BlankText += QString(format.size(), QLatin1Char(' '));
        masks.ZeroText += QString(format.size(), QLatin1Char('0'));
    }
    QString zeros = masks.ZeroText;
    zeros.replace(masks.Separator, QLatin1Char('/'));
    // For the German layout this gives "!00/00/0000;0;_".
    masks.Mask = QLatin1Char('!') + zeros + QStringLiteral(";0;_");
    return masks;
}

const TDateEditMasks &DateEditMasks()
{
    // The locale is pinned German: its short date format is "dd.MM.yyyy".
    static const TDateEditMasks masks
        = BuildDateEditMasks(QDate(2005, 10, 20).toString(QStringLiteral("dd.MM.yyyy")));
    return masks;
}

// Checks the form only: "15032024" and "15.3.2024" count, "150324" does not. Whether the day
// exists is found out when the field is validated.
bool WholeDateTyped(const QString &run, int &day, int &month, int &year)
{
    return ReadRun(run, false, day, month, year);
}

// Reads a year of which only two places were filled: "15.03.24__" passes, with 24 completed by
// completeYear. A text with all four year digits returns false, even if it is a good date, because
// nothing needs completing.
bool TwoDigitYearShown(const QString &text, int &day, int &month, int &year)
{
    const TDateEditMasks &masks = DateEditMasks();
    // The mask's blanks (shown as "_") only hold places not typed.
    QString shown = text;
    shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QStringList parts = shown.split(masks.Separator);
    if (parts.size() != 3)
        return false;
    day = month = year = 0;
    bool twoDigitYear = false;
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        if (part.isEmpty() || part.size() > masks.FieldLength[size_t(i)])
            return false;
        for (const QChar c : part)
            if (!c.isDigit())
                return false;
        const int value = part.toInt();
        switch (masks.Order[size_t(i)]) {
        case 0:
            day = value;
            break;
        case 1:
            month = value;
            break;
        case 3:
            // Blanks may only follow the digits typed.
            if (part.size() != 2 || !parts.at(i).startsWith(part))
                return false;
            twoDigitYear = true;
            year = completeYear(value);
            break;
        default:
            return false;
        }
    }
    return twoDigitYear;
}

// Collects single digits and separators until they name a whole date, then returns true once and
// starts over. Any other key except a modifier clears the run, because after a caret move or a
// deletion the characters no longer follow one another in the field.
bool TWholeDateRun::Take(const QKeyEvent *event, int &day, int &month, int &year)
{
    const QString typed = event->text();
    if (typed.size() == 1 && (typed.at(0).isDigit() || typed.at(0) == DateEditMasks().Separator)) {
        m_run += typed;
        if (WholeDateTyped(m_run, day, month, year)) {
            m_run.clear();
            return true;
        }
    } else if (!IsModifierKey(event->key())) {
        m_run.clear();
    }
    return false;
}

bool TWholeDateRun::Leaving(int &day, int &month, int &year) const
{
    // A run that names no date leaves the field to its text.
    if (!ReadRun(m_run, true, day, month, year) || month > 12 || day > 31)
        return false;
    // Month 0 has to be sorted out first: QDate knows no such month, and its length would come
    // back as 0.
    return month == 0 || day <= QDate(year, month, 1).daysInMonth();
}

// Tries the short year first, then the full one; the lengths differ, so a run without separators
// fits only one of them.
bool TWholeDateRun::Named(int &day, int &month, int &year) const
{
    return ReadRun(m_run, true, day, month, year) || ReadRun(m_run, false, day, month, year);
}

QString DateZeroText(TDateZero zero)
{
    switch (zero) {
    case TDateZero::dzClear:
        return QString();
    case TDateZero::dzBlanks:
        return DateEditMasks().BlankText;
    case TDateZero::dzZeros:
        return DateEditMasks().ZeroText;
    }
    return QString();
}

// An invalid date stands for no date and takes the form chosen by zero; a valid one gives a text
// such as "15.03.2024".
QString DateToText(TDateZero zero, const QDate &date)
{
    if (!date.isValid())
        return DateZeroText(zero);
    return FormatDateWith(DateEditMasks().DisplayFormat, date.year(), date.month(), date.day());
}

// The edit form keeps fixed positions by padding with zeros, as ParseEditPartialDate expects:
// March 2024 without a day becomes "00.03.2024". The display form is left to FormatPartialDate.
// Without a date both give the text chosen by zero.
QString PartialDateToEditText(TPartialDate date, TDateZero zero, bool editForm)
{
    if (date == 0)
        return DateZeroText(zero);
    if (!editForm) {
        QString text;
        FormatPartialDate(date, true, text);
        return text;
    }
    const TDateEditMasks &masks = DateEditMasks();
    QString text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            text += masks.Separator;
        switch (masks.Order[i]) {
        case 0:
            text += ZeroPad(PartialDateDay(date), 2);
            break;
        case 1:
            text += ZeroPad(PartialDateMonth(date), 2);
            break;
        case 2:
            // A two-digit field takes a year of 100 or more with all its digits.
            text += ZeroPad(PartialDateYear(date), 2);
            break;
        default:
            text += ZeroPad(PartialDateYear(date), 4);
        }
    }
    return text;
}

namespace {
int daysInMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

} // namespace

// Cuts the fields at their fixed positions, so the text must still have its blanks in place. A
// blank or unreadable field counts as 0. date is written on success only.
bool ParseEditPartialDate(const QString &editText, TPartialDate &date)
{
    const TDateEditMasks &masks = DateEditMasks();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        int number = editText.mid(masks.FieldStart[i] - 1, masks.FieldLength[i]).trimmed().toInt(&ok);
        if (!ok)
            number = 0;
        switch (masks.Order[i]) {
        case 0:
            day = number;
            break;
        case 1:
            month = number;
            break;
        default:
            year = number;
        }
    }
    // Must come before the month length is asked for, which needs a month from 1 to 12.
    if (month > 12)
        return false;
    year = completeYear(year);
    // The length of the month in the completed year, so that leap years count.
    if (month >= 1 && day > daysInMonth(year, month))
        return false;
    // Still needed for month 0, where the check above is skipped.
    if (day > 31)
        return false;
    date = MakePartialDate(year, month, day);
    return true;
}

// --- TDateEdit ---

TDateEdit::TDateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    resize(65, 21);
    setText(DateEditMasks().ZeroText);
}

QString TDateEdit::ValidationErrorText()
{
    return QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig.");
}

void TDateEdit::SetAlignment(TLeftRight value)
{
    m_alignment = value;
    setAlignment((value == TLeftRight::taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

// The text is rewritten only when there is no date and the field is not being edited; under the
// mask an empty date is shown as zeros whatever the setting.
void TDateEdit::SetDateZero(TDateZero value)
{
    if (value == m_dateZero)
        return;
    m_dateZero = value;
    const bool noDate = m_useMyDate ? m_partialDate == 0 : !m_dateValue.isValid();
    if (noDate && inputMask().isEmpty())
        setText(DateZeroText(value));
}

// Only chooses which of the two stored values counts; the text stays as it is until it is next
// written.
void TDateEdit::SetUseMyDate(bool value)
{
    m_useMyDate = value;
    update();
}

void TDateEdit::showValue(const QString &displayText)
{
    if (!inputMask().isEmpty()) {
        // Focused: the edit form, which the mask can hold.
        setText(m_useMyDate ? PartialDateToEditText(m_partialDate, TDateZero::dzZeros, true)
                            : DateToText(TDateZero::dzZeros, m_dateValue));
        setModified(false);
        // The new value becomes the one Esc returns to; otherwise Esc would bring back the text
        // from before the value was set.
        m_textBeforeEdit = text();
    } else {
        setText(displayText);
    }
}

// m_partialDate keeps its zeros, while m_dateValue needs a real day: March 2024 without a day is
// held there as 1 March 2024.
void TDateEdit::SetPartialDate(TPartialDate value)
{
    m_partialDate = value;
    m_dateValue = value == 0 ? QDate()
                             : QDate(PartialDateYear(value), std::max(PartialDateMonth(value), 1),
                                 std::max(PartialDateDay(value), 1));
    showValue(PartialDateToEditText(value, m_dateZero, false));
}

void TDateEdit::SetDate(const QDate &date)
{
    m_partialDate = DateToPartialDate(date);
    m_dateValue = date.isValid() ? date : QDate();
    showValue(DateToText(m_dateZero, m_dateValue));
}

// Reads the shown text, not the stored value, and stores the result in m_dateValue. A text that is
// no date leaves an invalid date there; m_partialDate is not touched.
QDate TDateEdit::GetDate()
{
    QDate date;
    if (!TryStrToDate(text(), date))
        date = QDate();
    m_dateValue = date;
    return date;
}

// Uses displayText() because text() leaves out the mask's blanks, which would shift the fields
// behind them.
QString TDateEdit::editText() const
{
    // The mask's blanks read as blanks, at their positions.
    QString shown = displayText();
    if (!inputMask().isEmpty())
        shown.replace(QLatin1Char('_'), QLatin1Char(' '));
    return shown;
}

void TDateEdit::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        const Qt::FocusReason reason = event->reason();
        // Closing a popup or returning to the window continues the editing in progress, so mask,
        // text and typed run stay as they are.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            // ValidateEdit is bringing the focus back after a refusal: the refused text must stay
            // for correction and not be replaced by the stored value.
            if (m_reentering) {
                m_reentering = false;
            } else {
                // The mask goes on before the text, so that the text is fitted into it.
                setInputMask(TranslateEditMask(DateEditMasks().Mask).InputMask);
                if (m_useMyDate)
                    setText(m_partialDate == 0
                            ? DateEditMasks().ZeroText
                            : PartialDateToEditText(m_partialDate, TDateZero::dzZeros, true));
                else
                    setText(m_dateValue.isValid() ? DateToText(m_dateZero, m_dateValue)
                                                  : DateEditMasks().ZeroText);
                setModified(false);
                m_refused = false;
                m_textBeforeEdit = text();
                m_typedEnd = 0;
                m_typedRun.Clear();
                // Zeros here are placeholders and not a date's digits; mousePressEvent needs to
                // know the difference.
                m_placeholdersAhead = text() == DateEditMasks().ZeroText;
                // The mask overwrites from the caret on: at the end of the
                // text the first digit typed would be lost. A click puts the
                // caret where it points only after this, so it is moved there
                // once more.
                m_caretToStartOnPress = reason == Qt::MouseFocusReason;
                QLineEdit::focusInEvent(event);
                // Has to follow the base class, which on Tab may select the text or move the caret
                // itself.
                setCursorPosition(0);
                return;
            }
        }
        QLineEdit::focusInEvent(event);
    });
}

void TDateEdit::mousePressEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QLineEdit::mousePressEvent(event);
        // What is typed after a click need not continue what came before it.
        m_typedRun.Clear();
        if (m_caretToStartOnPress) {
            m_caretToStartOnPress = false;
            setCursorPosition(0);
            return;
        }
        // A click into the field it already has: behind all its digits, or
        // among the zeros that only hold the place, the digits typed next
        // would be lost or land in the wrong field. They go on where the
        // typing stopped; a click into digits typed or into a date's own
        // digits stays where it points, to correct them.
        if (inputMask().isEmpty() || event->button() != Qt::LeftButton || hasSelectedText())
            return;
        const int caret = cursorPosition();
        // With m_typedEnd at 3 and placeholders ahead, a click at 8 goes back to 3 and one at 1
        // stays. Over a loaded "15.03.2024" a click at 8 stays too, and only one at the end, 10,
        // is moved.
        if (caret > m_typedEnd && (m_placeholdersAhead || caret >= int(text().size())))
            setCursorPosition(m_typedEnd);
    });
}

void TDateEdit::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        m_caretToStartOnPress = false;
        QLineEdit::focusOutEvent(event);
        const Qt::FocusReason reason = event->reason();
        // A context menu or a switch to another window is no end of editing, so nothing is
        // validated.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return;
        ValidateEdit();
    });
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        // Only a changed text is undone here; otherwise Esc goes on to the base class.
        if (event->key() == Qt::Key_Escape && !inputMask().isEmpty() && isModified()) {
            m_refused = false;
            setText(m_textBeforeEdit);
            setModified(false);
            selectAll();
            m_typedEnd = 0;
            m_typedRun.Clear();
            return;
        }
        QLineEdit::keyPressEvent(event);
        if (inputMask().isEmpty())
            return;
        const QString typed = event->text();
        // Runs after the base class, so the caret already stands behind the digit. m_typedEnd is
        // the furthest point reached by typing, and deleting pulls it back.
        if (typed.size() == 1 && typed.at(0).isDigit())
            m_typedEnd = std::max(m_typedEnd, cursorPosition());
        else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
            m_typedEnd = std::min(m_typedEnd, cursorPosition());
        // The mask types over from the caret on: behind a click into the year a
        // whole date typed lost its month and year to the year's four places.
        int day = 0;
        int month = 0;
        int year = 0;
        if (m_typedRun.Take(event, day, month, year)) {
            setText(FormatDateWith(DateEditMasks().DisplayFormat, year, month, day));
            // setText clears the modified flag, and without it ValidateEdit would drop the typed
            // date and show the old one.
            setModified(true);
            m_typedEnd = int(text().size());
            setCursorPosition(m_typedEnd);
        }
    });
}

// Ends the editing. The mask has to go first, as the display text may be empty or have another
// form than the mask allows.
void TDateEdit::ShowDisplayText()
{
    m_refused = false;
    setInputMask(QString());
    setText(m_useMyDate ? PartialDateToEditText(m_partialDate, m_dateZero, false)
                        : DateToText(m_dateZero, m_dateValue));
}

void TDateEdit::takeTwoDigitYear()
{
    int day = 0;
    int month = 0;
    int year = 0;
    // The run is asked first. Typing 150324 over the zeros leaves "15.03.2400" in the field, which
    // looks like a full year; only the run still knows that two digits were typed.
    if (m_typedRun.Leaving(day, month, year) || TwoDigitYearShown(editText(), day, month, year)) {
        setText(PartialDateToEditText(MakePartialDate(year, month, day), TDateZero::dzZeros, true));
        setModified(true);
    }
    m_typedRun.Clear();
}

// An unchanged field just returns to the display form of its stored value. A changed one is
// emptied, stored or refused; after a refusal the mask stays on and the focus comes back.
void TDateEdit::ValidateEdit()
{
    // What the field shows once left is what it holds: a year typed with
    // two digits was refused by the mask, or lost to the date before.
    if (!inputMask().isEmpty() && isModified())
        takeTwoDigitYear();
    if (inputMask().isEmpty() || !isModified()) {
        ShowDisplayText();
        return;
    }
    const QString typed = editText();
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit())
            digits += c;
    bool allZeros = true;
    for (const QChar c : digits)
        if (c != QLatin1Char('0'))
            allZeros = false;
    // Zeros alone mean that the date was deleted. A text without any digit lands here too, since
    // the loop then finds nothing to object to.
    if (allZeros) {
        m_partialDate = 0;
        m_dateValue = QDate();
        ShowDisplayText();
        return;
    }
    int errorPosition = 0;
    if (Validate(typed, errorPosition)) {
        ShowDisplayText();
        return;
    }
    m_refused = true;
    m_reentering = true;
    setFocus(Qt::OtherFocusReason);
    // focusInEvent clears the flag only if the focus really moved. Left set, it would make the
    // next normal entry skip loading the value.
    m_reentering = false;
    setCursorPosition(errorPosition);
    ValidateError();
}

// Expects the text from editText(), where an unfilled place is a blank; the caret is sent to the
// first one. Other errors put it at the start. Both stored values change together, and only on
// success.
bool TDateEdit::Validate(const QString &text, int &errorPosition)
{
    // Every digit of the mask is required.
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        errorPosition = int(blank);
        return false;
    }
    // A refused text leaves the value as it was: Esc shows it again, and
    // whoever reads the field then reads what it shows.
    errorPosition = 0;
    if (m_useMyDate) {
        TPartialDate date = 0;
        // Partial dates accept a zero day or month, so they need their own parser in place of
        // TryStrToDate.
        if (!ParseEditPartialDate(text, date))
            return false;
        m_partialDate = date;
        m_dateValue = QDate(
            PartialDateYear(date), std::max(PartialDateMonth(date), 1), std::max(PartialDateDay(date), 1));
        return true;
    }
    QDate date;
    if (!TryStrToDate(text, date))
        return false;
    m_dateValue = date;
    m_partialDate = DateToPartialDate(date);
    return true;
}

// Without a handler the field beeps and shows the message itself. A handler replaces both and may
// set doReset to bring back the text from before the edit, which then counts as unmodified and
// passes the next exit unchecked.
void TDateEdit::ValidateError()
{
    if (!OnError) {
        BeepFor(TSoundType::sndError);
        ShowInputError(this, ValidationErrorText());
        return;
    }
    bool doReset = false;
    OnError(this, text(), doReset);
    if (doReset) {
        m_refused = false;
        setText(m_textBeforeEdit);
        setModified(false);
    }
}
