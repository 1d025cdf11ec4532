/*
 * Paints an etched horizontal line, one shadow row above one highlight row, broken by a gap that
 * holds the caption. The setters store their value and ask for a repaint; the geometry is worked
 * out afresh each time from the widget's size, font and indent. TextRect gives both the gap and
 * the place of the text, so line and caption cannot drift apart.
 */
#include "TSeparator.h"
#include "EventGuard.h"

#include "DrawColors.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

TSeparator::TSeparator(QWidget *parent)
    : QWidget(parent)
{
    resize(120, 20);
}

void TSeparator::SetCaption(const QString &value)
{
    if (value == FCaption)
        return;
    FCaption = value;
    update();
}

void TSeparator::SetAlignment(TAlignment value)
{
    FAlignment = value;
    update();
}

void TSeparator::SetIndent(int value)
{
    FIndent = value;
    update();
}

QString TSeparator::ShownCaption() const
{
    QRect area = rect();
    // Leaves the indent free on both sides plus the 4 pixels that TextRect adds as padding: a
    // width of 120 and an indent of 10 leave 96 for the text.
    if (FIndent > 0)
        area.setRight(rect().right() - 2 * FIndent - 4);
    return QFontMetrics(font()).elidedText(FCaption, Qt::ElideRight, qMax(0, area.width()));
}

QRect TSeparator::TextRect() const
{
    const QRect client = rect();
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(ShownCaption());
    const int textHeight = metrics.height();
    int left = 0;
    switch (FAlignment) {
    case TAlignment::taLeftJustify:
        left = client.left() + FIndent;
        break;
    case TAlignment::taRightJustify:
        // QRect::right() is the last pixel inside, hence the + 1.
        left = client.right() + 1 - FIndent - textWidth;
        break;
    case TAlignment::taCenter:
        left = client.left() + (client.width() - textWidth) / 2;
        break;
    }
    const int top = (client.top() + client.bottom() + 1 - textHeight) / 2 + 1;
    return QRect(left, top, textWidth, textHeight).adjusted(-2, -2, 2, 2);
}

int TSeparator::LineY() const
{
    const int textHeight = QFontMetrics(font()).height();
    // Sits a tenth of the font height below the centre: with a widget height of 20 and a font
    // height of 16, 9 + 2 = 11.
    return rect().center().y() + int(std::lround(textHeight * 0.1));
}

void TSeparator::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        const QRect text = TextRect();
        const int y = LineY();
        const QColor shadow = ToQColor(clBtnShadow, palette());
        const QColor highlight = ToQColor(clBtnHighlight, palette());
        const int leftEnd = text.left();
        const int rightStart = text.right() + 1;
        painter.fillRect(0, y, leftEnd, 1, shadow);
        painter.fillRect(0, y + 1, leftEnd, 1, highlight);
        painter.fillRect(rightStart, y, width() - rightStart, 1, shadow);
        painter.fillRect(rightStart, y + 1, width() - rightStart, 1, highlight);
        painter.setFont(font());
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ShownCaption());
    });
}
