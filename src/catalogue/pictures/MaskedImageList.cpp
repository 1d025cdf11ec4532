/*
 * Holds each picture twice: an opaque bitmap for handing back, and a copy with alpha for drawing.
 * Both are made together in makeEntry, which adding and replacing share, so they cannot drift
 * apart. Image and Draw use the masked copy, Bitmap recolours the opaque one.
 */
#include "MaskedImageList.h"

#include <QPainter>

namespace {

constexpr TColor NoColor = 0x1FFFFFFF;

} // namespace

QRgb ColorToRgb(TColor color)
{
    // The lowest byte is red: 0x00FFFF gives red 255, green 255, blue 0, which is yellow.
    const auto value = quint32(color);
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

MaskedImageList::MaskedImageList(int width, int height)
    : m_width(width)
    , m_height(height)
{ }

MaskedImageList::Entry MaskedImageList::makeEntry(const QImage &bitmap, TColor transparentColor) const
{
    Entry entry;
    entry.transparentColor = transparentColor;
    // A null bitmap becomes a plain area of the transparent colour, so the entry is wholly
    // see-through but still takes an index.
    QImage opaque = bitmap.isNull() ? QImage(m_width, m_height, QImage::Format_RGB32) : bitmap;
    if (bitmap.isNull())
        opaque.fill(ColorToRgb(transparentColor));
    // Fast scaling only repeats or drops pixels. Smooth scaling would blend the transparent colour
    // into its neighbours, and the exact comparison below would miss those pixels.
    if (opaque.size() != QSize(m_width, m_height))
        opaque = opaque.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    entry.bitmap = opaque.convertToFormat(QImage::Format_RGB32);

    QImage masked = entry.bitmap.convertToFormat(QImage::Format_ARGB32);
    // The mask removes the alpha byte, so only red, green and blue are compared.
    const QRgb key = ColorToRgb(transparentColor) & RGB_MASK;
    for (int y = 0; y < masked.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = 0;
        }
    }
    entry.masked = masked.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return entry;
}

int MaskedImageList::AddMasked(const QImage &bitmap, TColor transparentColor)
{
    m_entries.append(makeEntry(bitmap, transparentColor));
    return Count() - 1;
}

void MaskedImageList::ReplaceMasked(int index, const QImage &bitmap, TColor transparentColor)
{
    if (valid(index))
        m_entries[index] = makeEntry(bitmap, transparentColor);
}

QImage MaskedImageList::Image(int index) const
{
    return valid(index) ? m_entries.at(index).masked : QImage();
}

QImage MaskedImageList::Bitmap(int index, TColor background) const
{
    if (!valid(index))
        return {};
    const Entry &entry = m_entries.at(index);
    // The first scanLine() call detaches this copy, so the stored bitmap keeps its transparent
    // colour.
    QImage result = entry.bitmap;
    const QRgb key = ColorToRgb(entry.transparentColor) & RGB_MASK;
    const QRgb fill = ColorToRgb(background);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] & RGB_MASK) == key)
                line[x] = fill;
        }
    }
    return result;
}

TColor MaskedImageList::TransparentColor(int index) const
{
    return valid(index) ? m_entries.at(index).transparentColor : NoColor;
}

void MaskedImageList::Draw(QPainter &painter, int x, int y, int index) const
{
    if (valid(index))
        painter.drawImage(x, y, m_entries.at(index).masked);
}
