/*
 * Keeps one colour in three forms: the TColor, its bytes, and hue, saturation and value. Byte
 * setters go through fromBytes and the others through fromHSV, so each edit recalculates the
 * remaining forms. Picking moves along two edges of the colour space: saturation varies at value
 * 255, or value varies at saturation 255. The grid selection is separate and changes through
 * FindCell and SelectCell alone, so editing a colour leaves the selected cell as it was.
 */
#include "ColorDlgModel.h"

namespace {

int Clamp(int value)
{
    return qBound(0, value, 255);
}

} // namespace

const QImage &ColorDlgModel::ColorSpace()
{
    static const QImage space = [] {
        QImage image(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y) {
            // Row 64 gives saturation 128 at value 255; row 200 gives saturation 255 at value 255
            // - 144 = 111.
            const qint16 s = qint16(y < 128 ? 2 * y : 255);
            const qint16 v = qint16(y < 128 ? 255 : 255 - 2 * (y - 128));
            QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < 256; ++x) {
                quint8 r, g, b;
                HSVToRGB(qint16(x), s, v, r, g, b);
                line[x] = qRgb(r, g, b);
            }
        }
        return image;
    }();
    return space;
}

bool ColorDlgModel::Show(TColor color)
{
    // The two special constants are replaced first; other colours are resolved by ColorToRGB.
    if (color == clTransparent)
        color = clWhite;
    else if (color == clNone)
        color = clBlack;
    else
        color = ColorToRGB(color);
    MakeCurrent(color);
    return FindCell(color);
}

void ColorDlgModel::MakeCurrent(TColor color)
{
    ColorToRGBBytes(color, m_r, m_g, m_b);
    fromBytes();
}

void ColorDlgModel::fromBytes()
{
    m_color = RGBToColor(m_r, m_g, m_b);
    RGBToHSV(m_r, m_g, m_b, m_h, m_s, m_v);
}

void ColorDlgModel::fromHSV()
{
    // Hue, saturation and value stay as set and are not derived again from the rounded bytes, so
    // the hue is kept even when the colour turns white or black.
    HSVToRGB(m_h, m_s, m_v, m_r, m_g, m_b);
    m_color = RGBToColor(m_r, m_g, m_b);
}

bool ColorDlgModel::FindCell(TColor color)
{
    const TColor plain = ColorToRGB(color);
    for (int column = 0; column < NamedColorGridColumns; ++column) {
        for (int row = 0; row < NamedColorGridRows; ++row) {
            if (NamedGridColor(column, row) == plain) {
                m_column = column;
                m_row = row;
                return true;
            }
        }
    }
    m_column = m_row = -1;
    return false;
}

void ColorDlgModel::SelectCell(int column, int row)
{
    m_column = qBound(0, column, NamedColorGridColumns - 1);
    m_row = qBound(0, row, NamedColorGridRows - 1);
    MakeCurrent(NamedGridColor(m_column, m_row));
}

bool ColorDlgModel::GridKey(int key, const QString &text)
{
    // Without a selection, letters and digits start from column 0 and row 0.
    const int column = m_column < 0 ? 0 : m_column;
    const int row = m_row < 0 ? 0 : m_row;
    const QChar c = text.size() == 1 ? text.at(0).toUpper() : QChar();
    // Letters pick the column and keep the row: "c" goes to column 2. The text is tested before
    // the key code.
    if (c >= QLatin1Char('A') && c <= QLatin1Char('M')) {
        SelectCell(c.unicode() - 'A', row);
    } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
        SelectCell(column, c.unicode() - '0');
    } else if (c == QLatin1Char('-')) {
        SelectCell(column, NamedColorGridRows - 1);
    } else if (key == Qt::Key_Left) {
        SelectCell(std::max(0, m_column - 1), row);
    } else if (key == Qt::Key_Up) {
        SelectCell(column, std::max(0, m_row - 1));
    } else if (key == Qt::Key_Right) {
        // Uses the raw field: from no selection (-1) the first Right lands on column 0, not 1.
        SelectCell(std::min(NamedColorGridColumns - 1, m_column + 1), row);
    } else if (key == Qt::Key_Down) {
        SelectCell(column, std::min(NamedColorGridRows - 1, m_row + 1));
    } else {
        return false;
    }
    return true;
}

void ColorDlgModel::PickSpace(int x, int y)
{
    m_h = qint16(Clamp(x));
    if (y < 128) {
        m_s = qint16(Clamp(2 * y));
        m_v = 255;
    } else {
        m_s = 255;
        // Row 128 gives 255 and row 255 gives 1, so picking inside the space does not reach pure
        // black.
        m_v = qint16(Clamp(255 - (2 * y - 256)));
    }
    fromHSV();
}

void ColorDlgModel::PickSlider(int y)
{
    const qint16 hue = m_h;
    // Takes off the slider's 2 pixel offset and passes the current hue as x, so only saturation
    // and value move.
    PickSpace(hue, y - 2);
}

void ColorDlgModel::SetHue(int h)
{
    m_h = qint16(Clamp(h));
    fromHSV();
}

void ColorDlgModel::SetSaturation(int s)
{
    m_s = qint16(Clamp(s));
    // Below full saturation the value must be 255, or the colour would leave the space that the
    // cross hair can show. SetValue does the reverse.
    if (m_s < 255)
        m_v = 255;
    fromHSV();
}

void ColorDlgModel::SetValue(int v)
{
    m_v = qint16(Clamp(v));
    if (m_v < 255)
        m_s = 255;
    fromHSV();
}

void ColorDlgModel::SetRed(int r)
{
    m_r = quint8(Clamp(r));
    fromBytes();
}

void ColorDlgModel::SetGreen(int g)
{
    m_g = quint8(Clamp(g));
    fromBytes();
}

void ColorDlgModel::SetBlue(int b)
{
    m_b = quint8(Clamp(b));
    fromBytes();
}

QPoint ColorDlgModel::CrossHair() const
{
    // Reverses PickSpace: saturation 128 at value 255 gives row 64, and value 111 gives 128 + 72 =
    // 200. For a colour with both below 255 the value alone decides the row.
    return QPoint(m_h, m_v == 255 ? m_s / 2 : 128 + (255 - m_v) / 2);
}

int ColorDlgModel::SliderIndicatorY() const
{
    return m_v == 255 ? m_s / 2 + 2 : 130 + (255 - m_v) / 2;
}

// Uses the row formulas of the colour space, so line i matches what PickSlider(i + 2) would
// choose.
TColor ColorDlgModel::SliderColor(int i) const
{
    const int s = i < 128 ? 2 * i : 255;
    const int v = i < 128 ? 255 : 255 - (2 * i - 256);
    return HSVToColor(m_h, qint16(Clamp(s)), qint16(Clamp(v)));
}
