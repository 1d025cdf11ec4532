#include "TColorButton.h"
#include "EventGuard.h"

#include "CheckerPattern.h"
#include "Colors.h"
#include "DrawColors.h"
#include "TCustomZorPanel.h"

#include <QPainter>
#include <QPen>

TColorButton::TColorButton(QWidget *parent)
    : QToolButton(parent)
{
    resize(23, 22);
}

void TColorButton::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TColorButton::SetTransparent(bool value)
{
    if (value == m_transparent)
        return;
    m_transparent = value;
    update();
}

bool TColorButton::DrawnDown() const
{
    return isEnabled() && (isDown() || isChecked());
}

const QPixmap &TColorButton::TransparentPattern()
{
    // Our own pattern: a small white and light-grey checkerboard.
    static const QPixmap pattern = CheckerPattern(4, QColor(0xC0, 0xC0, 0xC0));
    return pattern;
}

void TColorButton::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QPainter painter(this);
        const QPalette &pal = palette();
        QRect r = rect();
        if (m_transparent)
            painter.fillRect(r, QBrush(TransparentPattern()));
        else
            painter.fillRect(r, ToQColor(ColorToRGB(m_color), pal));
        Frame3D(painter, r, ToQColor(clBtnFace, pal), ToQColor(clBtnFace, pal), 1);
        Frame3D(painter, r, ToQColor(clBtnShadow, pal), ToQColor(clBtnHighlight, pal), 2);
        if (DrawnDown()) {
            for (const QColor &outline : { QColor(Qt::black), QColor(Qt::white), QColor(Qt::black) })
                Frame3D(painter, r, outline, outline, 1);
        }
        // A focused button is framed inside by a dotted line, black on white so
        // that it shows on every face: Tab into the palette changes the screen.
        if (hasFocus()) {
            const QRect focus = rect().adjusted(5, 5, -6, -6);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(focus);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.drawRect(focus);
        }
    });
}
