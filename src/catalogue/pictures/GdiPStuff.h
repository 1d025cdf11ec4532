#pragma once

#include <QBrush>
#include <QByteArray>
#include <QImage>

#include <memory>

class QIODevice;

// The program's picture layer: decoding and encoding pictures in streams,
// the picture entries of stored image lists, the choice of an encoder by
// MIME type, and the shared drawing objects. It sits on QImage and
// QImageReader/QImageWriter, which read from any device directly, so no
// stream adapter is needed and a decoded picture never depends on its
// stream staying alive.

// A decoded picture with the format it was read from (Qt's format name:
// "png", "jpeg", "bmp", "gif", "tiff" ...; empty for a picture made in
// memory). Saving a picture in its own format needs both.
struct GdiImage
{
    QImage image;
    QByteArray rawFormat;

    int width() const { return image.width(); }
    int height() const { return image.height(); }
};

// Pictures read from outside never decode to more pixels than this: a
// forged header cannot make the reader allocate gigabytes.
inline constexpr qint64 MaxImagePixels = 8192LL * 8192LL;

// The picture in the rest of the stream, from its current position;
// nullptr when the data is no picture Qt can read or too large.
std::unique_ptr<GdiImage> BitmapFromStream(QIODevice &stream);
std::unique_ptr<GdiImage> BitmapFromBytes(const QByteArray &data);

// Saves the picture in its own format: PNG with the PNG encoder, JPEG with
// the JPEG encoder at quality 100, TIFF and GIF with theirs, any other
// format with the BMP encoder. Qt has no writer for some formats (GIF, and
// TIFF without its plugin); such a picture is written as PNG, which loses
// nothing and reads back the same. False when nothing could be written.
bool SaveImageToStream(const GdiImage &image, QIODevice &stream);
// Always PNG.
bool SaveImageAsPNG(const GdiImage &image, QIODevice &stream);

// A picture inside a stored image list: the byte 0x0A (the tag of binary
// data), its length as a 32-bit little-endian integer, then that many bytes
// of PNG. Reading anything else, a length the stream does not hold, or
// bytes that are no picture gives nullptr; the tag byte is consumed.
std::unique_ptr<GdiImage> ReadStreamedImage(QIODevice &reader);
// Without a picture the entry is written with no bytes, and reads back as
// no picture.
void WriteStreamedImage(QIODevice &writer, const GdiImage *image);

// The encoders for "image/bmp", "image/jpeg", "image/gif", "image/tiff" and
// "image/png", each the Qt writer format whose MIME type matches (case
// ignored); empty when Qt offers no writer for it. Found on first use.
struct ImageEncoders
{
    QByteArray bmp;
    QByteArray jpeg;
    QByteArray gif;
    QByteArray tiff;
    QByteArray png;
};
const ImageEncoders &Encoders();
inline constexpr int JpegSaveQuality = 100;

// The large checkerboard behind previews of colours with alpha: squares of
// 4 pixels in opaque silver ($C0C0C0) and dark grey ($A9A9A9).
const QBrush &CheckerboardBrush();

// A colour matrix as GDI+ applies it: the non-premultiplied colour
// (r, g, b, a, 1), each part 0..1, times the 5 x 5 matrix, clamped to 0..1.
struct ColorMatrix
{
    float m[5][5];
};
QImage ApplyColorMatrix(const QImage &image, const ColorMatrix &matrix);

// The look of disabled pictures: red, green and blue each become
// 0.3 red + 0.59 green + 0.11 blue; alpha stays as it was.
const ColorMatrix &GrayImageAttributes();
QImage GrayedImage(const QImage &image);
