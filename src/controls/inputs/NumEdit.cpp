/*
 * Number fields on top of QLineEdit. TNumberEdit filters keys, routes every paste through
 * pasteText() and handles entering and leaving, while TNumEdit and TFloatEdit supply the
 * conversion between text and number. The number has no store of its own: Value() parses the text
 * on each call, and setters write the text anew. While the user types, the text may therefore be
 * incomplete or out of range; leaving the field only normalises its form, and the range is checked
 * separately.
 */
#include "NumEdit.h"

#include "EventGuard.h"
#include "FloatPattern.h"
#include "StringHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>
#include <climits>

TNumberEdit::TNumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // textChanged also fires for setText(), so OnChange runs for changes made by the program as
    // well.
    Connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TNumberEdit::SetAlignment(TLeftRight value)
{
    m_alignment = value;
    setAlignment((value == TLeftRight::taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TNumberEdit::SetCheckRange(bool value)
{
    m_checkRange = value;
    if (value)
        rangeChanged();
}

bool TNumberEdit::isAcceptedChar(QChar c) const
{
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('\b') || c == QLatin1Char('\r');
}

void TNumberEdit::insertLimited(const QString &clip, int limit)
{
    QString piece = clip;
    if (limit > 0) {
        // Selected text is about to be replaced and counts as free room: with limit 5 and "1234"
        // of which "34" is selected, 5 - (4 - 2) = 3 characters fit. A limit of 0 means none.
        const qsizetype room = limit - (text().size() - selectedText().size());
        piece = piece.left(std::max<qsizetype>(room, 0));
    }
    insert(piece);
}

void TNumberEdit::PasteFromClipboard()
{
    if (isReadOnly())
        return;
    pasteText(QApplication::clipboard()->text());
}

void TNumberEdit::keyPressEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        int key = event->key();
        if (OnKeyDown) {
            OnKeyDown(this, key, event->modifiers());
            // A handler swallows the key by setting it to 0.
            if (key == 0)
                return;
        }
        // Must come before the character filter: the shortcut yields no character and would
        // otherwise reach QLineEdit's own paste.
        if (event->matches(QKeySequence::Paste)) {
            PasteFromClipboard();
            return;
        }
        QChar c;
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            c = QLatin1Char('\r');
        else if (key == Qt::Key_Backspace)
            c = QLatin1Char('\b');
        else if (event->text().size() == 1 && event->text()[0].isPrint()
            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            c = event->text()[0];
        if (c.isNull()) {
            // Navigation, Delete and shortcuts are no characters: the edit handles them.
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (!isAcceptedChar(c))
            return;
        // Typing replaces the selection, so its start is where the character will land. With "123"
        // fully selected a "-" is allowed, although the cursor may stand at 3.
        const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
        if (c == QLatin1Char('-') && selStart != 0)
            return;
        if (OnKeyPress) {
            OnKeyPress(this, c);
            // A handler rejects the character by clearing it. Putting in another one does not
            // change what is inserted, since QLineEdit receives the original event.
            if (c.isNull())
                return;
        }
        if (c == QLatin1Char('\r')) {
            // Enter is not passed on to QLineEdit, so its returnPressed signal is not emitted from
            // here.
            enterPressed();
            selectAll();
        } else if (c != QLatin1Char('\b') && m_maxLength > 0
            && text().size() - selectedText().size() >= m_maxLength) {
            return;
        } else {
            QLineEdit::keyPressEvent(event);
        }
        // Comes on top of the call through textChanged and also follows Enter, so a handler can
        // run more than once for one key.
        if (OnChange)
            OnChange(this);
    });
}

void TNumberEdit::keyReleaseEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        int key = event->key();
        if (OnKeyUp)
            OnKeyUp(this, key, event->modifiers());
        if (key != 0)
            QLineEdit::keyReleaseEvent(event);
    });
}

void TNumberEdit::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QLineEdit::focusInEvent(event);
        // The end of a popup or the return of the window is no new entry, so the selection stays
        // and OnEnter is not called.
        if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
            return;
        // With the mouse, the click itself places the cursor.
        if (m_autoSelect && event->reason() != Qt::MouseFocusReason)
            selectAll();
        if (OnEnter)
            OnEnter(this);
    });
}

void TNumberEdit::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QLineEdit::focusOutEvent(event);
        // A context menu or another window taking over is no leaving of the field.
        if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
            return;
        // The rewrite comes first, so that the range check sees the normalised text. OnExit runs
        // even when the check has taken the focus back.
        rewriteOnExit();
        if (m_rangeCheckOnExit && !checkRangeOnExit())
            setFocus(Qt::OtherFocusReason);
        if (OnExit)
            OnExit(this);
    });
}

void TNumberEdit::contextMenuEvent(QContextMenuEvent *event)
{
    RunGuarded([&] {
        // The menu's paste goes through our own paste, so that it is checked and
        // reformatted like the paste key.
        QMenu *menu = createStandardContextMenu();
        for (QAction *action : menu->actions()) {
            if (action->objectName() == QLatin1String("edit-paste")) {
                // Without this QLineEdit's own paste would run as well.
                action->disconnect();
                Connect(action, &QAction::triggered, this, &TNumberEdit::PasteFromClipboard);
            }
        }
        // popup() returns at once, so the menu has to outlive this method and delete itself when
        // it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    });
}

// --- TNumEdit ---

TNumEdit::TNumEdit(QWidget *parent)
    : TRangedEdit(parent)
{
    SetMaxLength(int(QString::number(m_maxValue).size()));
    setText(QStringLiteral("0"));
}

void TNumEdit::SetLeadingZeros(bool value)
{
    // Leading zeros and grouping exclude each other; each setter switches the other off. The text
    // is rewritten without clamping, so a change of display never moves the number into the range,
    // and a blank field stays blank.
    m_leadingZeros = value;
    if (value)
        m_thousands = false;
    if (!isBlankText())
        FormatValue(Value(), false);
}

void TNumEdit::SetThousands(bool value)
{
    m_thousands = value;
    if (value)
        m_leadingZeros = false;
    if (!isBlankText())
        FormatValue(Value(), false);
}

void TNumEdit::SetMaxValue(int value)
{
    // The longest allowed text follows from the maximum: 9999 gives four characters.
    SetMaxLength(int(QString::number(value).size()));
    TRangedEdit::SetMaxValue(value);
}

int TNumEdit::Value() const
{
    // With m_blankIsMaxInt an empty field reads as INT_MAX, and FormatValue() turns INT_MAX back
    // into an empty text.
    if (BlankAllowed() && text().isEmpty()) {
        if (m_blankIsMaxInt)
            return INT_MAX;
        return blankValue();
    }
    return LeadingInt(text(), m_minValue);
}

void TNumEdit::SetValue(int value)
{
    if (value == Value()) {
        // An empty field can already report the wanted value while showing nothing, so it is still
        // written. Otherwise an equal value leaves the text as the user typed it.
        if (text().isEmpty())
            FormatValue(value, true);
        return;
    }
    FormatValue(value, true);
}

void TNumEdit::FormatValue(int value, bool clamp)
{
    // Must come before the clamping, which could cut INT_MAX down to the maximum and so lose the
    // blank.
    if (BlankAllowed() && m_blankIsMaxInt && value == INT_MAX) {
        setText(QString());
        return;
    }
    if (clamp && CheckRange())
        value = clampedToRange(value);
    if (m_thousands)
        setText(FormatThousands(value));
    else if (m_leadingZeros)
        setText(ZeroPad(value, MaxLength()));
    else
        setText(QString::number(value));
}

void TNumEdit::enterPressed()
{
    if (m_leadingZeros)
        setText(ZeroPad(Value(), MaxLength()));
}

void TNumEdit::rewriteOnExit()
{
    if (!isBlankText())
        FormatValue(Value(), false);
}

void TNumEdit::pasteText(const QString &clip)
{
    int limit = MaxLength();
    // Room for the separators of a grouped number.
    if (m_thousands && limit > 0)
        limit += (limit - 1) / 3;
    insertLimited(clip, limit);
    if (!isReadOnly()) {
        // Reduces the pasted text to the bare number; grouping comes back when the field is left.
        setText(QString::number(Value()));
        if (AutoSelect())
            selectAll();
    }
}

bool TNumEdit::focusNextPrevChild(bool next)
{
    // When this returns false, Qt moves no focus and delivers Tab to keyPressEvent() instead.
    if (m_wantTabs)
        return false;
    return TNumberEdit::focusNextPrevChild(next);
}

// --- TFloatEdit ---

TFloatEdit::TFloatEdit(QWidget *parent)
    : TRangedEdit(parent)
{
    setText(FormatText(0.0));
}

bool TFloatEdit::isAcceptedChar(QChar c) const
{
    return TNumberEdit::isAcceptedChar(c) || c == InputDecimalSeparator() || c == InputThousandSeparator();
}

void TFloatEdit::BuildFormat()
{
    DisplayPattern = BuildFloatPattern(m_precision, m_thousands);
}

void TFloatEdit::SetPrecision(int value)
{
    // The current number is taken from the text, so digits already rounded away do not return:
    // 1.236 shown as "1,24" becomes "1,2400" when the precision goes from 2 to 4.
    const double current = Value();
    m_precision = std::clamp(value, 0, 7);
    BuildFormat();
    if (!isBlankText())
        setText(FormatText(current));
}

void TFloatEdit::SetThousands(bool value)
{
    const double current = Value();
    m_thousands = value;
    BuildFormat();
    if (!isBlankText())
        setText(FormatText(current));
}

double TFloatEdit::Value() const
{
    if (BlankAllowed() && text().isEmpty())
        return blankValue();
    QString plain = text().trimmed();
    // "1.234,5" becomes "1234,5" and is read as 1234.5. An unfinished entry such as a lone "-", or
    // text that is no number, counts as 0.
    plain.remove(InputThousandSeparator());
    if (plain.isEmpty() || plain == QLatin1String("-"))
        return 0.0;
    double value = 0.0;
    return TryParseInputFloat(plain, value) ? value : 0.0;
}

void TFloatEdit::SetValue(double value)
{
    // Compares with the number as shown, after rounding. An empty field is always written, even if
    // blankValue() equals the new value.
    if (!text().isEmpty() && Value() == value)
        return;
    writeValue(value);
}

void TFloatEdit::writeValue(double value)
{
    if (CheckRange())
        value = clampedToRange(value);
    setText(FormatText(value));
}

QString TFloatEdit::FormatText(double value) const
{
    return FormatFloatPattern(DisplayPattern, value);
}

void TFloatEdit::rewriteOnExit()
{
    // Brings the typed text into the display pattern without clamping: "5" becomes "5,00" at two
    // decimals.
    if (!isBlankText())
        setText(FormatText(Value()));
}

void TFloatEdit::pasteText(const QString &clip)
{
    // A limit of 0 lets the whole clip in, whatever its length.
    insertLimited(clip, 0);
    if (!isReadOnly()) {
        // Unlike typed text, a pasted number is clamped at once when range checking is on; a clip
        // that leaves no readable number ends as 0 before that.
        writeValue(Value());
        if (AutoSelect())
            selectAll();
    }
}
