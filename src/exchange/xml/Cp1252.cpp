/*
 * Converts between windows-1252 bytes and UTF-16 through two arrays filled on first use, one
 * indexed by byte and one by UTF-16 unit. TheTables hands out the one shared instance; ByteOf and
 * CharOf read a single entry of it, while Decode and Encode walk whole strings. In the second
 * array 0 means "no byte", so a caller has to tell it apart from the real NUL character.
 */
#include "Cp1252.h"

#include <array>
#include <cerrno>
#include <iconv.h>

namespace cp1252 {

namespace {

struct Tables
{
    std::array<char16_t, 256> chars {};
    std::array<unsigned char, 65536> bytes {};
};

const Tables &TheTables()
{
    static const Tables tables = [] {
        Tables t;
        for (int b = 0; b < 128; ++b) {
            t.chars[std::size_t(b)] = char16_t(b);
            t.bytes[std::size_t(b)] = static_cast<unsigned char>(b);
        }
        iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
        for (int b = 128; b < 256; ++b) {
            char16_t character = char16_t(b);
            if (cd != iconv_t(-1)) {
                char in = static_cast<char>(b);
                char out[4] = {};
                char *inPtr = &in;
                char *outPtr = out;
                size_t inLeft = 1;
                size_t outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // Exactly one UTF-16 unit must have come out, low byte first: 0x80 gives 0xAC
                // 0x20, joined to 0x20AC, the euro sign. Otherwise the preset value, the byte's
                // own number, stays.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 2)
                    character = char16_t(
                        static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
            }
            t.chars[std::size_t(b)] = character;
        }
        if (cd != iconv_t(-1))
            iconv_close(cd);
        // Filled by reversing the finished first array, so a byte encodes back from the very
        // character it decodes to.
        for (int b = 128; b < 256; ++b)
            t.bytes[t.chars[std::size_t(b)]] = static_cast<unsigned char>(b);
        return t;
    }();
    return tables;
}

} // namespace

unsigned char ByteOf(char16_t character)
{
    return TheTables().bytes[character];
}

char16_t CharOf(unsigned char byte)
{
    return TheTables().chars[byte];
}

QString Decode(const char *bytes, qsizetype size)
{
    const Tables &t = TheTables();
    QString text(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < size; ++i)
        out[i] = t.chars[static_cast<unsigned char>(bytes[i])];
    return text;
}

QByteArray Encode(const QString &text)
{
    const Tables &t = TheTables();
    QByteArray bytes;
    bytes.reserve(text.size());
    const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i];
        // A pair of surrogates is one character outside the code page.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && chars[i + 1] >= 0xDC00
            && chars[i + 1] < 0xE000)
            ++i;
        // After a skipped pair c is still the high surrogate, which has no byte, so the pair gives
        // one "?" and not two.
        const unsigned char b = t.bytes[c];
        bytes.append(b != 0 || c == 0 ? char(b) : '?');
    }
    return bytes;
}

} // namespace cp1252
