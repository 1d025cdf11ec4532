/*
 * Decodes and encodes pictures through Qt's image reader and writer, and frames PNG data as
 * length-prefixed entries for stored image lists. Reading ends in BitmapFromStream, which enforces
 * the pixel limit: ReadStreamedImage hands its bytes to BitmapFromBytes, which wraps them in a
 * buffer for it. Saving goes through writeWith with a format name from Encoders(), a table filled
 * on its first call. Apart from that, a colour matrix is applied pixel by pixel, and the brush and
 * the grey matrix are built once and shared.
 */
#include "GdiPStuff.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageReader>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr char StreamedImageTag = 0x0A;

// The empty result for a missing writer matters to the callers: writeWith refuses it, and
// SaveImageToStream takes it as the cue to use PNG.
QByteArray writerFormat(const char *mimeType)
{
    const QByteArray wanted(mimeType);
    for (const QByteArray &offered : QImageWriter::supportedMimeTypes()) {
        if (offered.compare(wanted, Qt::CaseInsensitive) == 0) {
            const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(offered);
            if (!formats.isEmpty())
                return formats.first();
        }
    }
    return {};
}

bool writeWith(const QImage &image, const QByteArray &format, int quality, QIODevice &stream)
{
    if (format.isEmpty() || image.isNull())
        return false;
    QImageWriter writer(&stream, format);
    // -1 leaves the writer at its default quality; only JPEG passes a value of its own.
    if (quality >= 0)
        writer.setQuality(quality);
    return writer.write(image);
}

// The encoder of the picture's own format: empty for "any other format",
// which goes to BMP.
QByteArray ownEncoder(const QByteArray &rawFormat, int &quality)
{
    const ImageEncoders &encoders = Encoders();
    const QByteArray format = rawFormat.toLower();
    quality = -1;
    if (format == "png")
        return encoders.png;
    if (format == "jpeg" || format == "jpg") {
        quality = JpegSaveQuality;
        return encoders.jpeg;
    }
    if (format == "tiff" || format == "tif")
        return encoders.tiff;
    if (format == "gif")
        return encoders.gif;
    return encoders.bmp;
}

} // namespace

std::unique_ptr<GdiImage> BitmapFromStream(QIODevice &stream)
{
    QImageReader reader(&stream);
    const QSize size = reader.size();
    // The header's size is tested before any pixel is decoded. The 64-bit product cannot overflow
    // as an int product could: 8192 x 8192 just passes, 8193 x 8192 is refused.
    if (size.isValid() && qint64(size.width()) * size.height() > MaxImagePixels)
        return nullptr;
    auto picture = std::make_unique<GdiImage>();
    // The format must be asked for before read(), because afterwards the reader may no longer be
    // able to tell it.
    picture->rawFormat = reader.format();
    if (!reader.read(&picture->image) || picture->image.isNull())
        return nullptr;
    // Some formats cannot report their size in advance, so the decoded picture is measured again.
    if (qint64(picture->image.width()) * picture->image.height() > MaxImagePixels)
        return nullptr;
    return picture;
}

std::unique_ptr<GdiImage> BitmapFromBytes(const QByteArray &data)
{
    QBuffer buffer;
    // The data has to be set before open(), as QBuffer ignores setData() while it is open.
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    return BitmapFromStream(buffer);
}

bool SaveImageToStream(const GdiImage &image, QIODevice &stream)
{
    int quality = -1;
    const QByteArray encoder = ownEncoder(image.rawFormat, quality);
    // A "webp" picture gets the BMP encoder from ownEncoder, while a "gif" without a writer comes
    // back empty and falls through to PNG.
    if (!encoder.isEmpty())
        return writeWith(image.image, encoder, quality, stream);
    return SaveImageAsPNG(image, stream);
}

bool SaveImageAsPNG(const GdiImage &image, QIODevice &stream)
{
    return writeWith(image.image, Encoders().png, -1, stream);
}

std::unique_ptr<GdiImage> ReadStreamedImage(QIODevice &reader)
{
    char tag = 0;
    if (!reader.getChar(&tag) || tag != StreamedImageTag)
        return nullptr;
    uchar lengthBytes[4];
    if (reader.read(reinterpret_cast<char *>(lengthBytes), 4) != 4)
        return nullptr;
    // The bytes 10 01 00 00 give 272. A set top bit makes the length negative, which is refused
    // below.
    const qint32 length = qFromLittleEndian<qint32>(lengthBytes);
    if (length < 0)
        return nullptr;
    // A length beyond the stream's end is a damaged entry; refuse it before
    // allocating anything for it.
    if (!reader.isSequential() && length > reader.bytesAvailable())
        return nullptr;
    QByteArray data;
    // Reading at most 65536 bytes at a time lets memory grow only with data that really arrives,
    // which matters for sequential devices, whose length could not be checked above. 100000 bytes
    // come as 65536 and then 34464. A length of 0 skips the loop, and the empty data decodes to
    // nullptr.
    while (data.size() < length) {
        const QByteArray chunk = reader.read(std::min<qint64>(length - data.size(), 1 << 16));
        if (chunk.isEmpty())
            return nullptr;
        data.append(chunk);
    }
    return BitmapFromBytes(data);
}

void WriteStreamedImage(QIODevice &writer, const GdiImage *image)
{
    // The PNG is built in memory first because its length must precede it in the stream. Without a
    // picture the buffer stays empty and the length is 0.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (image)
        SaveImageAsPNG(*image, png);
    uchar lengthBytes[4];
    qToLittleEndian<qint32>(qint32(png.data().size()), lengthBytes);
    writer.putChar(StreamedImageTag);
    writer.write(reinterpret_cast<const char *>(lengthBytes), 4);
    writer.write(png.data());
}

const ImageEncoders &Encoders()
{
    // The values are assigned by position, so their order must match the members of ImageEncoders.
    static const ImageEncoders encoders {
        writerFormat("image/bmp"),
        writerFormat("image/jpeg"),
        writerFormat("image/gif"),
        writerFormat("image/tiff"),
        writerFormat("image/png"),
    };
    return encoders;
}

const QBrush &CheckerboardBrush()
{
    static const QBrush brush = [] {
        QImage pattern(8, 8, QImage::Format_RGB32);
        const QRgb silver = qRgb(0xC0, 0xC0, 0xC0);
        const QRgb darkGray = qRgb(0xA9, 0xA9, 0xA9);
        for (int y = 0; y < 8; ++y) {
            // x / 4 and y / 4 number the squares: pixel (5, 1) gives 1 + 0, odd, dark grey; pixel
            // (5, 6) gives 1 + 1, even, silver.
            for (int x = 0; x < 8; ++x)
                pattern.setPixel(x, y, ((x / 4) + (y / 4)) % 2 == 0 ? silver : darkGray);
        }
        return QBrush(pattern);
    }();
    return brush;
}

QImage ApplyColorMatrix(const QImage &image, const ColorMatrix &matrix)
{
    if (image.isNull())
        return {};
    // ARGB32 keeps the colours non-premultiplied, as the matrix expects. The caller's image stays
    // unchanged, since scanLine() detaches the copy.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const float in[5] = { qRed(pixel) / 255.0f, qGreen(pixel) / 255.0f, qBlue(pixel) / 255.0f,
                qAlpha(pixel) / 255.0f, 1.0f };
            int out[4];
            for (int j = 0; j < 4; ++j) {
                float value = 0;
                // Row i weighs one input, column j collects one output; row 4 meets the constant 1
                // and so acts as an offset. With the grey matrix, pure green gives 0.59 in three
                // columns, stored as 150.
                for (int i = 0; i < 5; ++i)
                    value += in[i] * matrix.m[i][j];
                out[j] = qRound(std::clamp(value, 0.0f, 1.0f) * 255.0f);
            }
            line[x] = qRgba(out[0], out[1], out[2], out[3]);
        }
    }
    return result;
}

const ColorMatrix &GrayImageAttributes()
{
    // Alpha keeps its own value: adding the grey value to it would turn the
    // transparent parts of light colour into opaque boxes around every
    // disabled picture.
    static const ColorMatrix matrix { {
        { 0.3f, 0.3f, 0.3f, 0.0f, 0.0f },
        { 0.59f, 0.59f, 0.59f, 0.0f, 0.0f },
        { 0.11f, 0.11f, 0.11f, 0.0f, 0.0f },
        { 0.0f, 0.0f, 0.0f, 1.0f, 0.0f },
        { 0.0f, 0.0f, 0.0f, 0.0f, 1.0f },
    } };
    return matrix;
}

QImage GrayedImage(const QImage &image)
{
    return ApplyColorMatrix(image, GrayImageAttributes());
}
