/*
 * Draws a label's text itself in place of QLabel's painting, either as columns at tab stops or as
 * one aligned block. SetTabStops parses the stops that DrawText later uses, and as long as there
 * are some, alignment, word wrap and ellipsis have no effect. Tab stops and auto size exclude each
 * other: keeping a stop turns FAutoSize off, and SetAutoSize(true) clears the stops.
 */
#include "TTabbedLabel.h"
#include "EventGuard.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <cstdlib>

TTabbedLabel::TTabbedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void TTabbedLabel::SetTabStops(const QString &value)
{
    if (value == FTabStopsText)
        return;
    QList<int> kept;
    QString text;
    for (const QString &field : value.split(QLatin1Char(';'))) {
        bool ok = false;
        const int number = field.trimmed().toInt(&ok);
        if (!ok || number == 0)
            continue;
        // Magnitudes must rise strictly, whatever the sign: "40;-80;60;x;100" keeps 40, -80 and
        // 100 and is stored as "40;-80;100;".
        if (!kept.isEmpty() && std::abs(number) <= std::abs(kept.last()))
            continue;
        kept.append(number);
        text += QString::number(number) + QLatin1Char(';');
    }
    FTabStopsText = text;
    FTabPositions = kept;
    if (!kept.isEmpty())
        FAutoSize = false;
    update();
}

void TTabbedLabel::SetAutoSize(bool value)
{
    FAutoSize = value;
    if (value) {
        FTabStopsText.clear();
        FTabPositions.clear();
        adjustSize();
    }
    update();
}

void TTabbedLabel::SetLayout(TTextLayout value)
{
    FLayout = value;
    update();
}

// DrawText reads FAlignment, so QLabel's own setAlignment does not change what is painted.
void TTabbedLabel::SetAlignment(TAlignment value)
{
    FAlignment = value;
    update();
}

void TTabbedLabel::SetTransparent(bool value)
{
    FTransparent = value;
    update();
}

void TTabbedLabel::SetWordWrap(bool value)
{
    FWordWrap = value;
    update();
}

// Measures with the painter's font, so the caller must set that font first.
void TTabbedLabel::DrawText(QPainter &painter, const QRect &rect, const QString &caption, bool ellipsis) const
{
    const QFontMetrics metrics(painter.font());
    QRect r = rect;
    if (!FTabPositions.isEmpty()) {
        // Columns at the tab positions; a negative stop right-aligns its
        // column at its magnitude.
        const int textHeight = metrics.height();
        if (FLayout == TTextLayout::tlCenter)
            r.translate(0, (r.height() - textHeight) / 2);
        else if (FLayout == TTextLayout::tlBottom)
            r.translate(0, r.height() - textHeight);
        const QStringList columns = caption.split(QLatin1Char('\t'));
        int x = r.left();
        for (int i = 0; i < columns.size(); ++i) {
            const QString &column = columns.at(i);
            if (i > 0) {
                // Column i starts at stop i - 1. Columns beyond the last stop follow 8 pixels
                // apart: with "40;100;" the fourth column goes to 108.
                const int stop = i - 1 < FTabPositions.size()
                    ? FTabPositions.at(i - 1)
                    : FTabPositions.last() + 8 * (i - FTabPositions.size());
                if (stop < 0) {
                    const int right = r.left() - stop;
                    painter.drawText(QRect(r.left(), r.top(), right - r.left(), textHeight),
                        Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, column);
                    x = right;
                    continue;
                }
                // Text that ran past the stop pushes the next column along instead of being
                // overdrawn: after a first column 55 wide, a stop at 40 gives 55.
                x = qMax(x, r.left() + stop);
            }
            painter.drawText(QRect(x, r.top(), qMax(0, r.right() + 1 - x), textHeight),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, column);
            x += metrics.horizontalAdvance(column);
        }
        return;
    }
    int flags = Qt::TextExpandTabs;
    flags |= FAlignment == TAlignment::taCenter    ? Qt::AlignHCenter
        : FAlignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    flags |= FLayout == TTextLayout::tlCenter ? Qt::AlignVCenter
        : FLayout == TTextLayout::tlBottom    ? Qt::AlignBottom
                                              : Qt::AlignTop;
    // Eliding applies only to unwrapped text. paintEvent passes false, so the label's own caption
    // is cut at the edge instead.
    QString shown = caption;
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    else if (ellipsis)
        shown = metrics.elidedText(caption, Qt::ElideRight, r.width());
    painter.drawText(r, flags, shown);
}

void TTabbedLabel::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        if (!FTransparent)
            painter.fillRect(rect(), palette().color(backgroundRole()));
        painter.setFont(font());
        painter.setPen(
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        DrawText(painter, rect(), text(), false);
    });
}
