/*
 * Sets up a smoothing painter, on a white canvas if wanted, whose units are device pixels or,
 * scaled, screen pixels of the same physical size on any device.
 */
#include "TMyGraphics.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

int ScreenPixelsPerInch()
{
    // Without a GUI application there is no screen to ask, so the result falls back to 96 and is
    // never zero for the divisions below.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    const int ppi = screen ? qRound(screen->logicalDotsPerInchY()) : 0;
    return ppi > 0 ? ppi : 96;
}

TMyGraphics::TMyGraphics(QPaintDevice *canvas, bool pixelUnits, bool clearFirst)
    : TMyGraphics(canvas, pixelUnits, clearFirst, ScreenPixelsPerInch())
{ }

TMyGraphics::TMyGraphics(QPaintDevice *canvas, bool pixelUnits, bool clearFirst, int screenPixelsPerInch)
    : QPainter(canvas)
    , m_pixelUnits(pixelUnits)
    , m_mmPerPixel(25.4 / (screenPixelsPerInch > 0 ? screenPixelsPerInch : 96))
{
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (clearFirst && canvas) {
        setCompositionMode(QPainter::CompositionMode_Source);
        fillRect(QRect(0, 0, canvas->width(), canvas->height()), Qt::white);
        setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!pixelUnits && canvas) {
        m_pageScale = m_mmPerPixel;
        // A millimetre unit at that scale is 1/ppi of an inch: as many device
        // pixels as the device has per inch, divided by the screen's.
        const double ppi = 25.4 / m_mmPerPixel;
        // With a 96 ppi screen and a 600 dpi canvas the factor is 6.25, so 96 units span one inch.
        scale(canvas->logicalDpiX() / ppi, canvas->logicalDpiY() / ppi);
    }
}
