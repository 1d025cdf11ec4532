/*
 * Asks the user for one line of text. ExtInputQueryEx builds the TDlgForm, describes it in an
 * AskedDialog and offers that to the dialog seam; the window is executed for real when the seam
 * returns no answer. Both ways end in one result number, and the caller's text is overwritten when
 * that number is 1. The form keeps its first button disabled while the edit is blank, and a queued
 * answer is held to the same rule.
 */
#include "ExtInputQuery.h"

#include "DialogSeam.h"
#include "EventGuard.h"
#include "TExtDialog.h"
#include "TFont.h"
#include "TImgButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>

// The layout runs from top to bottom: the width fixes how the prompt wraps, the prompt's height
// places the edit, and the edit places the buttons and the lower edge. A change to one step moves
// those after it.
TDlgForm::TDlgForm(const QString &caption, const QString &prompt, const QString &text, bool yesNo,
    int minWidth, int maxLength, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgForm"));
    setWindowTitle(caption);
    // The font has to be set before the metrics below are taken, or the prompt would be measured
    // in another font than it is shown in.
    if (QWidget *active = QApplication::activeWindow())
        setFont(active->font());
    const QFontMetrics metrics(font());
    // Without a word wrap flag the prompt is measured with its own line breaks only; wrapping
    // comes later, from the label's fixed width.
    const int promptWidth = metrics.boundingRect(QRect(0, 0, 100000, 0), Qt::AlignLeft, prompt).width();
    // Wide enough for the whole title beside the window manager's buttons
    // (titles are set in a bold face) and for the whole given text, as far
    // as the screen allows.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(caption) + 140;
    const TFont editFont { QStringLiteral("Arial"), 10, 0, 0 };
    // Measured in the edit's font, which is not the dialog's.
    const int textWidth = QFontMetrics(editFont.ToQFont()).horizontalAdvance(text) + 16 + 16;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : 100000;
    // The screen limits what the texts ask for, but not minWidth. With minWidth 0, a title needing
    // 340, a text needing 132 and a prompt of 300 + 20, the width is 340; on a screen 1920 wide
    // the texts could get at most 1728.
    const int clientWidth
        = qMax(qMax(minWidth, 232), qMin(widest, qMax(qMax(titleWidth, textWidth), promptWidth + 20)));

    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName(QStringLiteral("Prompt"));
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    m_prompt->move(8, 8);
    m_prompt->setFixedWidth(clientWidth - 16);
    // Takes the height the wrapped prompt needs at the fixed width, so it must follow
    // setFixedWidth.
    m_prompt->adjustSize();

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setFont(editFont.ToQFont());
    // Set before the text, so that a start text that is too long is cut to the limit as well.
    if (maxLength > 0)
        m_edit->setMaxLength(maxLength);
    m_edit->setText(text);
    m_edit->selectAll();
    // QRect's bottom is the last row inside, so + 1 gives the first free row and 8 the gap: a
    // prompt at 8 with height 16 ends at 23, and the edit starts at 32.
    m_edit->setGeometry(
        8, m_prompt->geometry().bottom() + 1 + 8, clientWidth - 16, m_edit->sizeHint().height());

    const int top = m_edit->geometry().bottom() + 1 + 8;
    // 228 is two buttons of 110 and the gap of 8; the least width of 232 keeps this from going
    // negative.
    const int left = (clientWidth - 228) / 2;
    m_ok = new TImgButton(yesNo ? bkYes : bkOK, this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->SetCaption(QuestionButtonCaption(yesNo ? bkYes : bkOK));
    // "Ja" must return 1 like OK, because ExtInputQueryEx takes 1 alone as consent.
    m_ok->SetModalResult(1);
    m_ok->setGeometry(left, top, 110, 30);
    m_cancel = new TImgButton(yesNo ? bkNo : bkCancel, this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->SetCaption(QuestionButtonCaption(yesNo ? bkNo : bkCancel));
    m_cancel->setGeometry(left + 118, top, 110, 30);
    setFixedSize(clientWidth, top + 30 + 8);

    auto check = [this] { m_ok->setEnabled(!m_edit->text().trimmed().isEmpty()); };
    Connect(m_edit, &QLineEdit::textChanged, this, check);
    // The start text was set before the connection existed, so the first button's state has to be
    // worked out once by hand.
    check();
    m_edit->setFocus();

    // Centred on the main window (its owner is no form).
    const QRect reference = MainFormWidget() ? MainFormWidget()->frameGeometry()
        : QGuiApplication::primaryScreen()   ? QGuiApplication::primaryScreen()->geometry()
                                             : QRect();
    move(reference.center() - QPoint(width() / 2, height() / 2));
}

bool ExtInputQuery(const QString &caption, const QString &prompt, QString &text, int minWidth, int maxLength)
{
    return ExtInputQueryEx(caption, prompt, text, false, minWidth, maxLength);
}

bool ExtInputQueryEx(
    const QString &caption, const QString &prompt, QString &text, bool yesNo, int minWidth, int maxLength)
{
    // Built even when a queued answer follows: the captions, the results and the enabled state
    // checked below come from the real buttons.
    TDlgForm form(caption, prompt, text, yesNo, minWidth, maxLength);

    AskedDialog asked;
    asked.kind = AskedDialog::InputBox;
    asked.name = QStringLiteral("ExtInputQuery");
    asked.title = caption;
    asked.text = prompt;
    asked.buttons = { form.OkButton()->Caption(), form.CancelButton()->Caption() };
    asked.results = { form.OkButton()->ModalResult(), form.CancelButton()->ModalResult() };
    // The cancel button is the second in the two lists above, counted from 1.
    asked.cancelButton = 2;
    asked.inputText = text;
    asked.maxLength = maxLength;

    int result = 0;
    if (const std::optional<DialogAnswer> answer = DialogSeamAccess::Ask(asked)) {
        // The text goes in before the check of the first button, since textChanged is what enables
        // or disables it.
        if (answer->text)
            form.Edit()->setText(*answer->text);
        result = answer->escape ? form.CancelButton()->ModalResult() : answer->modalResult;
        if (!asked.results.contains(result))
            throw EDialogSeamError(
                QStringLiteral("Antwort %1 für \"%2\": keine Schaltfläche gibt dieses Ergebnis")
                    .arg(result)
                    .arg(caption));
        if (result == 1 && !form.OkButton()->isEnabled())
            throw EDialogSeamError(
                QStringLiteral("\"%1\": OK ist gesperrt, solange der Text leer ist (\"%2\")")
                    .arg(caption, form.Edit()->text()));
    } else {
        result = form.exec();
    }
    // Any result but 1 leaves the caller's text as it was.
    if (result != 1)
        return false;
    // Blanks around the text are kept; trimming serves only the check for an empty text.
    text = form.Edit()->text();
    return true;
}
