/*
 * Measures and draws a button's indicator together with a caption that wraps beside it.
 * HeightForWidth and Paint take the same width off for the indicator and its gap and use the same
 * text flags, so the lines drawn break where they were measured. Nothing is kept between calls:
 * the style, the font and the option passed in decide each result.
 */
#include "MultilineCaption.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace MultilineCaption {

namespace {

constexpr int textFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

int indicatorWidth(const QAbstractButton *button, const QStyleOptionButton &option, bool radio)
{
    QStyle *style = button->style();
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, &option, button);
    const int spacing = style->pixelMetric(
        radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, &option, button);
    return indicator + spacing;
}

int indicatorHeight(const QAbstractButton *button, const QStyleOptionButton &option, bool radio)
{
    return button->style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, &option, button);
}

} // namespace

int HeightForWidth(const QAbstractButton *button, const QStyleOptionButton &option, bool radio, int width)
{
    // At least one pixel stays for the text: at width 10 with an indicator and gap of 20, the
    // caption is measured at 1, not at -10.
    const int textWidth = qMax(1, width - indicatorWidth(button, option, radio));
    // The rectangle of height 0 does not limit the result: only its width makes the text wrap, and
    // the height returned covers all the lines.
    const QRect text
        = button->fontMetrics().boundingRect(QRect(0, 0, textWidth, 0), textFlags, button->text());
    // The taller part decides: an indicator of 13 beside text of 32 gives 34.
    return qMax(indicatorHeight(button, option, radio), text.height()) + 2;
}

QSize SizeHint(const QAbstractButton *button, const QStyleOptionButton &option, bool radio)
{
    // One line as wide as the caption wants, like a plain button; the
    // layout narrows it through heightForWidth.
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    return QSize(indicatorWidth(button, option, radio) + text.width() + 2,
        qMax(indicatorHeight(button, option, radio), text.height()) + 2);
}

void Paint(QAbstractButton *button, QStyleOptionButton option, bool radio)
{
    QStylePainter painter(button);
    // The caption is kept aside and cleared in the option, so that the style draws the indicator
    // alone and the text is not drawn twice.
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(radio ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, option);
    QRect textRect = option.rect;
    textRect.setLeft(textRect.left() + indicatorWidth(button, option, radio));
    painter.drawItemText(
        textRect, textFlags, option.palette, button->isEnabled(), caption, QPalette::WindowText);
}

} // namespace MultilineCaption
