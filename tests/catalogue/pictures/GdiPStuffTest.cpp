/*
 * Encodes one small sample image in memory and reads the bytes back to check the picture helpers.
 * A GdiImage pairs a QImage with the name of its format, and that name decides how it is saved.
 * encodeWithQt produces bytes with Qt alone, so saving and reading are each compared with
 * something other than their own counterpart. The later tests cover tagged stream entries, drawing
 * helpers, TMyPicture as the owner of a GdiImage, and the page scales of TMyGraphics.
 */
#include "GdiPStuff.h"
#include "TMyGraphics.h"
#include "TMyPicture.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A small picture with colour and alpha, so that every encoder has
// something to keep or lose.
QImage samplePicture()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(qRgba(200, 40, 10, 255));
    // Blue under zero alpha: the unpremultiplied ARGB32 format keeps it, and the exact comparisons
    // below demand that it survives saving and reading.
    image.setPixel(0, 0, qRgba(0, 0, 255, 0));
    image.setPixel(5, 3, qRgba(10, 250, 10, 255));
    return image;
}

QByteArray encode(const GdiImage &image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(SaveImageToStream(image, buffer));
    return buffer.data();
}

// A quality of -1 leaves the choice to Qt's encoder. The result of write is not checked, so a
// format Qt cannot write gives an empty array.
QByteArray encodeWithQt(const QImage &image, const char *format, int quality = -1)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return buffer.data();
}

TEST(GdiPStuffTest, PicturesAreSavedInTheirOwnFormat)
{
    const QByteArray png("\x89PNG", 4);
    const QByteArray jpeg("\xFF\xD8", 2);
    const QByteArray bmp("BM");
    struct Case
    {
        const char *rawFormat;
        QByteArray signature;
    };
    // Qt has no GIF writer: such a picture is kept as PNG instead of being
    // lost.
    const Case cases[] = {
        { "png", png },
        { "jpeg", jpeg },
        { "bmp", bmp },
        { "", bmp },
        { "xpm", bmp },
        { "ico", bmp },
        { "gif", png },
    };
    for (const Case &c : cases) {
        const GdiImage image { samplePicture(), c.rawFormat };
        // Only the first bytes are compared, enough to tell which encoder ran. Names without a
        // matching encoder end up as BMP, apart from "gif".
        EXPECT_TRUE(encode(image).startsWith(c.signature)) << c.rawFormat;
    }

    // JPEG at quality 100.
    const GdiImage photo { samplePicture(), "jpeg" };
    EXPECT_EQ(encode(photo), encodeWithQt(photo.image, "jpeg", 100));
    // The bytes for 75 must differ, or the equality above would hold at whatever quality the
    // helper used.
    EXPECT_NE(encode(photo), encodeWithQt(photo.image, "jpeg", 75));

    QBuffer alwaysPng;
    alwaysPng.open(QIODevice::WriteOnly);
    // The picture says "jpeg", yet this function has to ignore that name.
    EXPECT_TRUE(SaveImageAsPNG(photo, alwaysPng));
    EXPECT_TRUE(alwaysPng.data().startsWith(png));
}

TEST(GdiPStuffTest, EncodersAreFoundByMimeType)
{
    EXPECT_EQ(Encoders().png, "png");
    // Qt knows this format as both "jpg" and "jpeg", so the test asks only that a name was found.
    EXPECT_FALSE(Encoders().jpeg.isEmpty());
    EXPECT_EQ(Encoders().bmp, "bmp");
    EXPECT_TRUE(Encoders().gif.isEmpty());
}

TEST(GdiPStuffTest, ReadingKeepsTheFormatAndRefusesWhatIsNoPicture)
{
    const QImage picture = samplePicture();
    const std::unique_ptr<GdiImage> png = BitmapFromBytes(encodeWithQt(picture, "png"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->rawFormat, "png");
    // QImage compares unequal when the formats differ, so the decoded image is first brought to
    // the sample's format.
    EXPECT_EQ(png->image.convertToFormat(QImage::Format_ARGB32), picture);
    EXPECT_EQ(BitmapFromBytes(encodeWithQt(picture, "jpeg"))->rawFormat, "jpeg");

    EXPECT_FALSE(BitmapFromBytes(QByteArray()));
    EXPECT_FALSE(BitmapFromBytes("kein Bild"));

    // A bitmap header that claims 100000 x 100000 pixels is refused before
    // anything is allocated for it.
    QByteArray huge = encodeWithQt(picture, "bmp");
    // The BMP file header takes 14 bytes, and width and height follow 4 and 8 bytes into the next
    // header, hence offsets 18 and 22. Together they now claim 10,000,000,000 pixels over the data
    // of a 6 x 4 picture.
    qToLittleEndian<qint32>(100000, huge.data() + 18);
    qToLittleEndian<qint32>(100000, huge.data() + 22);
    EXPECT_FALSE(BitmapFromBytes(huge));

    // Reading starts at the stream's position.
    QBuffer stream;
    stream.setData(QByteArray("xyz") + encodeWithQt(picture, "png"));
    stream.open(QIODevice::ReadOnly);
    // Skips "xyz"; a reader that went back to position 0 would meet those bytes instead of the PNG
    // signature.
    stream.seek(3);
    EXPECT_TRUE(BitmapFromStream(stream));
}

TEST(GdiPStuffTest, StreamedImagesRoundTrip)
{
    const GdiImage picture { samplePicture(), "bmp" };
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    WriteStreamedImage(stream, &picture);
    // A null picture still writes an entry, so that a reader finds as many entries as were
    // written.
    WriteStreamedImage(stream, nullptr);

    const QByteArray bytes = stream.data();
    // Stops the test here if the entry is too short, because the next lines read the tag, the four
    // length bytes and the data without further checks.
    ASSERT_GT(bytes.size(), 5);
    EXPECT_EQ(bytes.at(0), '\x0A');
    const qint32 length = qFromLittleEndian<qint32>(bytes.constData() + 1);
    EXPECT_TRUE(bytes.mid(5, 4) == QByteArray("\x89PNG", 4)) << "always PNG in the stream";
    // An entry is one tag byte, a 32-bit little-endian length and the data. With a picture of 100
    // bytes the stream holds 5 + 100 bytes, then 5 more for the empty entry: 110.
    EXPECT_EQ(bytes.size(), 5 + length + 5) << "an entry without a picture has no bytes";

    stream.seek(0);
    const std::unique_ptr<GdiImage> back = ReadStreamedImage(stream);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->image.convertToFormat(QImage::Format_ARGB32), picture.image);
    // The second read starts where the first one stopped, so it finds the empty entry only if
    // exactly the picture's bytes were consumed.
    EXPECT_FALSE(ReadStreamedImage(stream)) << "the empty entry";
    EXPECT_TRUE(stream.atEnd());
}

TEST(GdiPStuffTest, DamagedStreamedImagesGiveNoPicture)
{
    // Takes the length apart from the data, so that the two can contradict each other.
    auto entry = [](char tag, qint32 length, const QByteArray &data) {
        QByteArray bytes(1, tag);
        char lengthBytes[4];
        qToLittleEndian<qint32>(length, lengthBytes);
        return bytes + QByteArray(lengthBytes, 4) + data;
    };
    struct Case
    {
        const char *what;
        QByteArray bytes;
        // The stream position after the failed read: 1 after a wrong tag, 5 once the length has
        // been read and refused, and 9 when the four data bytes were read too but hold no picture.
        qint64 consumed;
    };
    const Case cases[] = {
        { "another tag", entry('\x0B', 3, "abc"), 1 },
        { "nothing at all", QByteArray(), 0 },
        { "length beyond the end", entry('\x0A', 1000000, "abc"), 5 },
        { "negative length", entry('\x0A', -4, "abcd"), 5 },
        { "bytes that are no picture", entry('\x0A', 4, "abcd"), 9 },
    };
    for (const Case &c : cases) {
        QBuffer stream;
        stream.setData(c.bytes);
        stream.open(QIODevice::ReadOnly);
        EXPECT_FALSE(ReadStreamedImage(stream)) << c.what;
        EXPECT_EQ(stream.pos(), c.consumed) << c.what;
    }
}

TEST(GdiPStuffTest, SharedDrawingObjects)
{
    // The probes fit squares of 4 x 4 pixels: (3, 3) is still in the first square, (4, 0) and (0,
    // 4) lie in its darker neighbours, and (4, 4) has the first colour again.
    const QImage pattern = CheckerboardBrush().textureImage();
    ASSERT_EQ(pattern.size(), QSize(8, 8));
    EXPECT_EQ(pattern.pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pattern.pixel(3, 3), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pattern.pixel(4, 0), qRgb(0xA9, 0xA9, 0xA9));
    EXPECT_EQ(pattern.pixel(0, 4), qRgb(0xA9, 0xA9, 0xA9));
    EXPECT_EQ(pattern.pixel(4, 4), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(GdiPStuffTest, DisabledPicturesAreGreyAndKeepTheirTransparency)
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(100, 200, 50, 255));
    image.setPixel(1, 0, qRgba(255, 255, 255, 0)); // transparent white
    image.setPixel(2, 0, qRgba(0, 0, 200, 128));
    const QImage grey = GrayedImage(image);

    // 30 + 118 + 5.5 = 153.5, which rounds to 154.
    const int g0 = qRound(0.3 * 100 + 0.59 * 200 + 0.11 * 50);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(g0, g0, g0, 255));
    EXPECT_EQ(qAlpha(grey.pixel(1, 0)), 0) << "transparent stays transparent";
    EXPECT_EQ(qAlpha(grey.pixel(2, 0)), 128);
    // The weights apply to the full blue value: 0.11 * 200 = 22, not halved by the alpha of 128.
    EXPECT_EQ(qRed(grey.pixel(2, 0)), qRound(0.11 * 200));
}

TEST(TMyPictureTest, EmptyPicturesStoreNoData)
{
    TMyPicture picture;
    EXPECT_TRUE(picture.Empty());
    EXPECT_FALSE(picture.HasData());
    EXPECT_TRUE(picture.WriteData().isEmpty());

    // Unreadable data is no error: the picture simply stays empty, with a width of 0.
    picture.ReadData("kein Bild");
    EXPECT_TRUE(picture.Empty());
    EXPECT_EQ(picture.Width(), 0);
}

TEST(TMyPictureTest, DataRoundTripsInThePicturesOwnFormat)
{
    TMyPicture picture;
    picture.ReadData(encodeWithQt(samplePicture(), "png"));
    ASSERT_FALSE(picture.Empty());
    EXPECT_EQ(picture.Width(), 6);
    EXPECT_EQ(picture.Height(), 4);
    EXPECT_TRUE(picture.HasData());
    EXPECT_TRUE(picture.WriteData().startsWith("\x89PNG"));

    TMyPicture photo;
    photo.ReadData(encodeWithQt(samplePicture(), "jpeg"));
    EXPECT_TRUE(photo.WriteData().startsWith("\xFF\xD8"));

    TMyPicture restored;
    restored.ReadData(picture.WriteData());
    // Pixel equality can be asked here because PNG is lossless; for the JPEG above only the
    // signature is checked.
    EXPECT_EQ(restored.Image()->image, picture.Image()->image);
}

TEST(TMyPictureTest, AssignMakesAnOwnCopy)
{
    TMyPicture source;
    // SetImage takes over the pointer. The braces build a temporary first, since make_unique
    // cannot be relied on to initialise an aggregate from plain arguments.
    source.SetImage(std::make_unique<GdiImage>(GdiImage { samplePicture(), "png" }));
    TMyPicture copy;
    copy.Assign(&source);
    ASSERT_FALSE(copy.Empty());
    EXPECT_NE(copy.Image(), source.Image());
    EXPECT_EQ(copy.Width(), 6);
    EXPECT_EQ(copy.Image()->rawFormat, "png");

    // Clearing the source must leave the copy's pixels alone, which would fail if both shared one
    // GdiImage.
    source.Clear();
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(source.Height(), 0);
    EXPECT_EQ(copy.Image()->image, samplePicture());

    copy.Assign(&source);
    EXPECT_TRUE(copy.Empty()) << "an empty source clears";
    // Fills the copy again, as otherwise it would already be empty and assigning nullptr would
    // prove nothing.
    source.SetImage(std::make_unique<GdiImage>(GdiImage { samplePicture(), "png" }));
    copy.Assign(&source);
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
}

// The length of the black run on row y of a white image.
int blackRun(const QImage &image, int y)
{
    // Counts the dark pixels of the row, whether or not they touch. Only the red channel is read,
    // so a red background counts as light, just as a white one does.
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += qRed(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

TEST(TMyGraphicsTest, PixelAndMillimetreUnits)
{
    EXPECT_EQ(ScreenPixelsPerInch(), 96) << "the offscreen screen";

    // A device of 300 dots per inch, as a printer.
    QImage page(400, 20, QImage::Format_RGB32);
    // Qt stores the resolution per metre: 300 / 0.0254 is rounded to 11811.
    page.setDotsPerMeterX(qRound(300 / 0.0254));
    page.setDotsPerMeterY(qRound(300 / 0.0254));
    // Red, so that the clearing to white can be seen in the far corner.
    page.fill(Qt::red);

    {
        // The inner block ends the painting before the page's pixels are read.
        TMyGraphics graphics(&page, false, true);
        EXPECT_FALSE(graphics.PixelUnits());
        EXPECT_DOUBLE_EQ(graphics.PageScale(), 25.4 / 96);
        EXPECT_DOUBLE_EQ(graphics.MillimetersPerPixel(), 25.4 / 96);
        EXPECT_TRUE(graphics.testRenderHint(QPainter::Antialiasing));
        EXPECT_TRUE(graphics.testRenderHint(QPainter::TextAntialiasing));
        // 96 units are one inch: 300 pixels here.
        graphics.fillRect(QRectF(0, 0, 96, 2), Qt::black);
    }
    EXPECT_EQ(page.pixel(399, 19), qRgb(255, 255, 255)) << "cleared to white first";
    EXPECT_EQ(blackRun(page, 1), 300);

    page.fill(Qt::white);
    {
        TMyGraphics graphics(&page, true, false);
        EXPECT_DOUBLE_EQ(graphics.PageScale(), 1.0);
        // In pixel units the 300 dots per inch play no part: 96 units cover 96 pixels.
        graphics.fillRect(QRectF(0, 0, 96, 2), Qt::black);
    }
    EXPECT_EQ(blackRun(page, 1), 96);

    page.fill(Qt::white);
    {
        TMyGraphics graphics(&page, false, false, 150);
        EXPECT_DOUBLE_EQ(graphics.PageScale(), 25.4 / 150);
        // With 150 units to the inch, 75 units are half an inch, which is 150 of the page's 300
        // pixels.
        graphics.fillRect(QRectF(0, 0, 75, 2), Qt::black);
    }
    EXPECT_EQ(blackRun(page, 1), 150);
}

} // namespace
