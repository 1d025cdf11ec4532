/*
 * Checks the byte and text forms of TColorBlendInfo by writing records into memory buffers and
 * reading them back. The values are stored in the order BlendFill, Color1, Color2, Alpha1, Alpha2,
 * Enabled, each led by a byte that tells its form. The text form is the same bytes as hex digits.
 * Bad input must leave the target record as it was, with an EReadError from the stream reader and
 * false from the text reader.
 */
#include "ColorBlendInfo.h"
#include "Colors.h"
#include "EReadError.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

QByteArray Written(const TColorBlendInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteColorBlendInfo(buffer, info);
    return buffer.data();
}

// Takes a copy because QBuffer needs an array it may modify. The check for the end catches a
// reader that leaves bytes behind.
TColorBlendInfo Read(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TColorBlendInfo info;
    ReadColorBlendInfo(buffer, info);
    EXPECT_TRUE(buffer.atEnd());
    return info;
}

TEST(ColorBlendInfo, DefaultsAsStored)
{
    const TColorBlendInfo defaults;
    // The integers take the shortest signed form: 02 leads one byte, 03 two and 04 four, low byte
    // first. Alpha 255 does not fit a signed byte and becomes 03 FF 00.
    EXPECT_EQ(
        Written(defaults).toHex(' ').toUpper(), "02 00 04 00 FF FF 00 04 00 00 FF 00 03 FF 00 03 FF 00 09");
    EXPECT_EQ(ColorBlendInfoToText(defaults),
        QStringLiteral("02000400FFFF000400 00FF0003FF0003FF0009").remove(' '));
}

TEST(ColorBlendInfo, RecordsReadBack)
{
    struct Case
    {
        TColorBlendInfo info;
        const char *alphaBytes; // Alpha1 and Alpha2 as written
    };
    // 127 and 128 stand on both sides of the one-byte limit: 02 7F against 03 80 00.
    const Case cases[] = {
        { { clRed, 128, clBlack, 0, bfConic, true }, "03 80 00 02 00" },
        { { MakeSystemColor(15), 255, clTransparent, 1, bfDiagBackw, false }, "03 FF 00 02 01" },
        { { clNone, 127, clDefault, 200, bfVertR, true }, "02 7F 03 C8 00" },
        { { RGBToColor(1, 2, 3), 0, 0, 0, bfColor1, false }, "02 00 02 00" },
    };
    for (const Case &c : cases) {
        const QByteArray bytes = Written(c.info);
        EXPECT_TRUE(bytes.toHex(' ').toUpper().contains(c.alphaBytes)) << bytes.toHex(' ').toStdString();
        EXPECT_EQ(Read(bytes), c.info) << bytes.toHex(' ').toStdString();
        TColorBlendInfo fromText;
        // Asserted, since comparing fromText makes no sense if parsing failed.
        ASSERT_TRUE(ColorBlendInfoFromText(ColorBlendInfoToText(c.info), fromText));
        EXPECT_EQ(fromText, c.info);
    }
}

TEST(ColorBlendInfo, ReadingAcceptsEveryIntegerForm)
{
    // BlendFill as four bytes, Color1 as one (-1 sign-extends), Color2 as two,
    // alphas 300 and -1 keep their low bytes; any byte but 9 is false.
    const QByteArray bytes = QByteArray::fromHex("04 14 00 00 00 02 FF 03 34 12 03 2C 01 02 FF 08");
    const TColorBlendInfo info = Read(bytes);
    EXPECT_EQ(info.BlendFill, bfConic);
    EXPECT_EQ(info.Color1, -1);
    EXPECT_EQ(info.Color2, 0x1234);
    EXPECT_EQ(info.Alpha1, 44);
    EXPECT_EQ(info.Alpha2, 255);
    EXPECT_FALSE(info.Enabled);
    EXPECT_FALSE(Read(QByteArray::fromHex("02 00 02 00 02 00 02 00 02 00 01")).Enabled);
}

TEST(ColorBlendInfo, BadStreamsRaiseAndChangeNothing)
{
    struct Case
    {
        const char *hex;
        const char *message;
    };
    // In turn: an unknown lead byte, a boolean where Color2 is due, a four-byte integer cut short,
    // a missing Enabled, and no data.
    const Case cases[] = {
        { "06 00 02 00 02 00 02 00 02 00 09", "Ungültiger Eigenschaftswert" },
        { "02 00 02 00 09 02 00 02 00 09", "Ungültiger Eigenschaftswert" },
        { "02 00 04 00 FF", "Stream-Lesefehler" },
        { "02 00 02 00 02 00 02 00 02 00", "Stream-Lesefehler" },
        { "", "Stream-Lesefehler" },
    };
    for (const Case &c : cases) {
        QByteArray bytes = QByteArray::fromHex(c.hex);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // Filled with values unlike those in the streams, so a partial write would show. The
        // fourth case reads five good values before it fails, so nothing may be stored until all
        // six are in.
        TColorBlendInfo info { clRed, 1, clLime, 2, bfOval, false };
        const TColorBlendInfo before = info;
        try {
            ReadColorBlendInfo(buffer, info);
            // Reached only when no exception came.
            ADD_FAILURE() << c.hex;
        } catch (const EReadError &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message)) << c.hex;
        }
        EXPECT_EQ(info, before) << c.hex;
    }
    TColorBlendInfo info;
    EXPECT_FALSE(ColorBlendInfoFromText(QStringLiteral("0200ZZ"), info));
    EXPECT_FALSE(ColorBlendInfoFromText(QStringLiteral("020"), info));
    EXPECT_FALSE(ColorBlendInfoFromText(QStringLiteral("0600"), info));
    EXPECT_EQ(info, TColorBlendInfo());
}

} // namespace
