/*
 * Turns TColor values into Qt colours against a palette and draws with them. DrawEmbossedText gets
 * both its pens through ToQColor, so a disabled caption follows the palette it is given.
 */
#include "DrawColors.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

QColor ToQColor(TColor color, const QPalette &palette)
{
    const auto value = quint32(color);
    // A top byte of FF marks a system colour, and the low byte then picks the palette role:
    // 0xFF00000F has index 15 and gives Button. An index without a case falls back to Window.
    if ((value & 0xFF000000u) == 0xFF000000u) {
        switch (value & 0xFFu) {
        case 5:
            return palette.color(QPalette::Base);
        case 6:
            return palette.color(QPalette::Shadow);
        case 8:
            return palette.color(QPalette::Text);
        case 15:
            return palette.color(QPalette::Button);
        case 16:
            return palette.color(QPalette::Dark);
        case 18:
            return palette.color(QPalette::ButtonText);
        case 13:
            return palette.color(QPalette::Highlight);
        case 14:
            return palette.color(QPalette::HighlightedText);
        case 17:
            return palette.color(QPalette::Disabled, QPalette::Text);
        case 20:
            return palette.color(QPalette::Light);
        case 21:
            return palette.color(QPalette::Shadow);
        case 22:
            return palette.color(QPalette::Midlight);
        case 23:
            return palette.color(QPalette::ToolTipText);
        case 24:
            return palette.color(QPalette::ToolTipBase);
        default:
            return palette.color(QPalette::Window);
        }
    }
    if ((value & 0xFF000000u) != 0)
        return {};
    // Red sits in the lowest byte, so 0x000000FF is pure red and not blue.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

void DrawEmbossedText(
    QPainter &painter, const QRect &rect, int flags, const QString &text, const QPalette &palette)
{
    painter.save();
    painter.setPen(ToQColor(clBtnHighlight, palette));
    painter.drawText(rect.translated(1, 1), flags, text);
    // The shadow pass comes second so that it covers the highlight where the two overlap.
    painter.setPen(ToQColor(clBtnShadow, palette));
    painter.drawText(rect, flags, text);
    painter.restore();
}

bool ThemesActive(const QWidget *widget)
{
    const QStyle *style = widget ? widget->style() : nullptr;
    // Without a widget there is no style to ask, and the answer is false.
    return style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}
