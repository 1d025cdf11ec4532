/*
 * Draws a prompt over an empty line edit and reports text and selection events to the form.
 * Whether the prompt shows is worked out from the text, the focus and m_promptFocused at each
 * paint, so whatever changes one of these has to call update().
 */
#include "TPromptEdit.h"

#include "EventGuard.h"
#include "FontSubstitution.h"

#include <QPainter>
#include <QStyleOptionFrame>

TPromptEdit::TPromptEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // The prompt repaints before the form hears of the change.
    Connect(this, &QLineEdit::textChanged, this, [this] {
        update();
        if (OnChange)
            OnChange(this);
    });
}

void TPromptEdit::SetPrompt(const QString &value)
{
    m_prompt = value;
    update();
}

void TPromptEdit::SetPromptFocused(bool value)
{
    m_promptFocused = value;
    update();
}

bool TPromptEdit::ShowsPrompt() const
{
    return text().isEmpty() && (!hasFocus() || m_promptFocused);
}

QFont TPromptEdit::promptFont() const
{
    QFont font(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSize(9);
    font.setItalic(true);
    return font;
}

// The area follows the style's own contents rectangle less the text margins, so the prompt starts
// where typed text would.
QRect TPromptEdit::promptRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // Qt's own text starts two pixels into the contents.
    return contents.marginsRemoved(margins).adjusted(2, 0, -2, 0);
}

QString TPromptEdit::ShownPrompt() const
{
    // The width is measured with the font that paintEvent draws with. Measuring with the edit's
    // own font would cut the prompt at the wrong place.
    return QFontMetrics(promptFont()).elidedText(m_prompt, Qt::ElideRight, promptRect().width());
}

void TPromptEdit::paintEvent(QPaintEvent *event)
{
    RunGuardedDeferred([&] {
        // The base class paints first, since its background would otherwise cover the prompt.
        QLineEdit::paintEvent(event);
        if (!ShowsPrompt() || m_prompt.isEmpty())
            return;
        QPainter painter(this);
        painter.setFont(promptFont());
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(promptRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownPrompt());
    });
}

void TPromptEdit::focusInEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QLineEdit::focusInEvent(event);
        // ShowsPrompt depends on the focus, so gaining or losing it needs a repaint.
        update();
    });
}

void TPromptEdit::focusOutEvent(QFocusEvent *event)
{
    RunGuarded([&] {
        QLineEdit::focusOutEvent(event);
        update();
    });
}

void TPromptEdit::keyReleaseEvent(QKeyEvent *event)
{
    RunGuarded([&] {
        QLineEdit::keyReleaseEvent(event);
        // Raised after every key release, as after every mouse release, without checking that the
        // selection really changed. A handler has to compare for itself if that matters.
        if (OnSelChanged)
            OnSelChanged(this);
    });
}

void TPromptEdit::mouseReleaseEvent(QMouseEvent *event)
{
    RunGuarded([&] {
        QLineEdit::mouseReleaseEvent(event);
        if (OnSelChanged)
            OnSelChanged(this);
    });
}
