#pragma once

#include "TColor.h"

#include <QImage>
#include <QList>

class QPainter;

// QRgb of a stored colour $00BBGGRR (the high byte is ignored).
QRgb ColorToRgb(TColor color);

// A list of pictures of one size, each kept as an opaque bitmap together
// with the colour that stands for "transparent" in it, as classic image
// lists keep bitmaps with a mask colour. The bitmap comes back unchanged,
// and drawing shows the transparent colour's pixels as see-through.
class MaskedImageList
{
public:
    MaskedImageList(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_entries.size()); }
    void Clear() { m_entries.clear(); }
    // Keeps the first count images.
    void Truncate(int count)
    {
        if (count >= 0 && count < Count())
            m_entries.resize(count);
    }

    // A bitmap of another size is stretched to the list's size. Returns the
    // new index.
    int AddMasked(const QImage &bitmap, TColor transparentColor);
    // Does nothing for an index outside the list.
    void ReplaceMasked(int index, const QImage &bitmap, TColor transparentColor);

    // Null images and $1FFFFFFF ("none") for an index outside the list.
    // The picture with alpha: transparent where the bitmap had its colour.
    QImage Image(int index) const;
    // The opaque bitmap with its transparent parts in the given colour.
    QImage Bitmap(int index, TColor background) const;
    TColor TransparentColor(int index) const;

    void Draw(QPainter &painter, int x, int y, int index) const;

private:
    struct Entry
    {
        QImage bitmap; // RGB32
        QImage masked; // ARGB32_Premultiplied
        TColor transparentColor = 0;
    };
    Entry makeEntry(const QImage &bitmap, TColor transparentColor) const;
    bool valid(int index) const { return index >= 0 && index < Count(); }

    int m_width;
    int m_height;
    QList<Entry> m_entries;
};
