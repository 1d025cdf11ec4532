#pragma once

#include <QPainter>

class QPaintDevice;

// The screen's pixels per inch (the primary screen's logical resolution;
// 96 when there is no screen).
int ScreenPixelsPerInch();

// A drawing surface with anti-aliased text and shapes, bound to a device
// (a widget, an image, a printer). In pixel units one drawing unit is one
// device pixel; otherwise the page unit is the millimetre at a page scale of
// 25.4 / the screen's pixels per inch, so that one unit is as large as one
// screen pixel on every device, printers included.
class TMyGraphics : public QPainter
{
public:
    TMyGraphics(QPaintDevice *canvas, bool pixelUnits, bool clearFirst);
    // The same with a given screen resolution.
    TMyGraphics(QPaintDevice *canvas, bool pixelUnits, bool clearFirst, int screenPixelsPerInch);

    bool PixelUnits() const { return m_pixelUnits; }
    // 1 in pixel units; else millimetres per drawing unit.
    double PageScale() const { return m_pageScale; }
    // 25.4 / the screen's pixels per inch.
    double MillimetersPerPixel() const { return m_mmPerPixel; }

private:
    bool m_pixelUnits;
    double m_pageScale = 1.0;
    double m_mmPerPixel;
};
