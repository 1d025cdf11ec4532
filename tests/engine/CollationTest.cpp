/*
 * Checks that German text order is the same however it is computed: by compareGerman on UTF-8, by
 * compareGerman on UTF-16, and by comparing the bytes of keys from appendGermanSortKey. Most
 * checks hold one of these against another, with sign, sortKey and compareKeys reducing the
 * results to -1, 0 or 1. The parameterized cases at the end pin the order itself, so an error
 * common to all ways still shows. Keys for numbers are held against plain integer comparison.
 */
#include "Collation.h"

#include <QString>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

int sign(int v);

// A beginning both texts share never changes their order, also where it
// ends inside a character of one of them.
TEST(GermanCollationPrefix, ASharedBeginningLeavesTheOrderAsItIs)
{
    // ä and ã share their first UTF-8 byte, and the two emoji their first three bytes and their
    // high surrogate, so the common beginning ends inside a character. The last three hold a lone
    // lead byte, a whole ä before x, and a stray continuation byte.
    const char *texts[] = { "", "a", "A", "ä", "ã", "b", "ß", "ss", "~", "\U0001F600", "\U0001F601", "Zoë",
        "zoe", "\xC3", "\xC3\xA4x", "\xA4" };
    const char *prefixes[] = { "Tatort: ", "ä", "\xC3", "\U0001F600", "A~" };
    for (const char *a : texts) {
        for (const char *b : texts) {
            const int plain = sign(engine::compareGerman(std::string_view(a), std::string_view(b)));
            const QString qa = QString::fromUtf8(a), qb = QString::fromUtf8(b);
            // Kept apart from the UTF-8 result: fromUtf8 turns malformed bytes into replacement
            // characters, so texts that differ as bytes can be equal here.
            const int plainUtf16 = sign(engine::compareGerman(QStringView(qa), QStringView(qb)));
            for (const char *p : prefixes) {
                // A lone lead byte and a stray continuation byte join into a new
                // character: then the beginning is not shared as a character.
                const auto joins
                    = [&](const char *t) { return p[std::strlen(p) - 1] == '\xC3' && (t[0] & 0xC0) == 0x80; };
                // Met by the prefix "\xC3" before the text "\xA4", which together would read as ä.
                if (joins(a) || joins(b))
                    continue;
                const std::string pa = std::string(p) + a, pb = std::string(p) + b;
                EXPECT_EQ(sign(engine::compareGerman(std::string_view(pa), std::string_view(pb))), plain)
                    << p << "|" << a << " vs " << p << "|" << b;
                // The prefix is decoded by itself, so a broken byte at its end cannot merge with
                // the text after it.
                const QString qpa = QString::fromUtf8(p) + qa, qpb = QString::fromUtf8(p) + qb;
                EXPECT_EQ(sign(engine::compareGerman(QStringView(qpa), QStringView(qpb))), plainUtf16)
                    << p << "|" << a << " vs " << p << "|" << b;
            }
        }
    }
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The bytes in after stand for the key of a following sort field and are added unchanged.
std::string sortKey(QStringView text, std::string_view after = {})
{
    std::string key;
    engine::appendGermanSortKey(text, key);
    key.append(after);
    return key;
}

// std::string compares its chars as unsigned bytes, so 0xFF sorts above 0x01, and a key that is
// the beginning of another sorts first.
int compareKeys(const std::string &a, const std::string &b)
{
    return sign(a.compare(b));
}

// Every pair of characters of the weight table and a few beyond it: the
// keys order as the comparison, one character and two.
TEST(GermanSortKey, OrdersEveryCharacterAsTheComparison)
{
    std::vector<char32_t> characters;
    for (char32_t cp = 0; cp < 0x250; ++cp)
        characters.push_back(cp);
    // Beyond the table, an unpaired surrogate among them.
    for (const char32_t cp : { 0x2C65u, 0x3042u, 0xD800u, 0xDFFFu, 0xE000u, 0xFFFDu, 0x1F600u, 0x10FFFDu })
        characters.push_back(cp);
    std::vector<QString> texts;
    std::vector<std::string> keys;
    for (const char32_t cp : characters) {
        // A code point below 0x10000 goes in as one unit, which keeps 0xD800 an unpaired
        // surrogate; larger ones become a surrogate pair.
        texts.push_back(cp < 0x10000 ? QString(QChar(char16_t(cp))) : QString::fromUcs4(&cp, 1));
        keys.push_back(sortKey(texts.back()));
    }
    int wrong = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (size_t j = 0; j < texts.size(); ++j) {
            const int expected = sign(engine::compareGerman(texts[i], texts[j]));
            // wrong counts each mismatch, but the first nine alone are printed, as some 360,000
            // pairs are compared.
            if (compareKeys(keys[i], keys[j]) != expected && ++wrong < 10)
                ADD_FAILURE() << "U+" << std::hex << unsigned(characters[i]) << " vs U+"
                              << unsigned(characters[j]);
        }
    }
    EXPECT_EQ(wrong, 0);
    // Two characters: accents decide only after the letters.
    const QString pairs[] = { QStringLiteral("ab"), QStringLiteral("äb"), QStringLiteral("aB"),
        QStringLiteral("äc"), QStringLiteral("aä"), QStringLiteral("áa"), QStringLiteral("a"),
        QStringLiteral("ä"), QStringLiteral("ss"), QStringLiteral("ß"), QStringLiteral("sß"),
        QStringLiteral("ßs"), QStringLiteral("s~") };
    for (const QString &a : pairs)
        for (const QString &b : pairs)
            EXPECT_EQ(compareKeys(sortKey(a), sortKey(b)), sign(engine::compareGerman(a, b)))
                << a.toStdString() << " vs " << b.toStdString();
}

TEST(SortNumberKey, OrdersAsTheNumbers)
{
    // Negative numbers must sort below positive ones despite their set top bit, and 255 before 256
    // needs the most significant byte first: with the lowest first, FF 00 would sort after 00 01.
    const qint64 numbers[] = { std::numeric_limits<qint64>::min(), -4294967296, -256, -1, 0, 1, 255, 256,
        65536, 2147483647, std::numeric_limits<qint64>::max() };
    for (const qint64 a : numbers) {
        for (const qint64 b : numbers) {
            std::string ka, kb;
            engine::appendSortNumber(a, ka);
            engine::appendSortNumber(b, kb);
            EXPECT_EQ(compareKeys(ka, kb), a < b ? -1 : (a > b ? 1 : 0)) << a << " vs " << b;
        }
    }
}

// Titles as a catalogue holds them: the keys order as the comparison, and
// what follows a key (a second sort field) counts only between equal texts.
TEST(GermanSortKey, OrdersTitlesAsTheComparisonAndEndsItself)
{
    const char *titles[] = { "", " ", "Der Name der Rose", "der name der rose", "Name der Rose, Der",
        "Die Ärzte live", "Die Arzte live", "Die Aerzte live", "Straße", "Strasse", "STRASSE", "Strase",
        "Tatort: Folge 12", "Tatort: Folge 2", "Tatort: Folge 120", "Tatort: Folge 12a", "Tatort: folge 12",
        "Öl", "Oel", "Zoë", "Zoe", "zoé", "Ça va", "Ca va", "ca", "1984", "2001: Odyssee im Weltraum", "~",
        "a~", "Müller", "Mueller", "Muller", "MÜLLER", "Mädchen", "Mãdchen", "Tatort: Ä", "Tatort: b",
        "Émile", "Emil", "Ende", "\U0001F600 Lachen", "Lachen" };
    for (const char *a : titles) {
        const QString qa = QString::fromUtf8(a);
        for (const char *b : titles) {
            const QString qb = QString::fromUtf8(b);
            const int texts = sign(engine::compareGerman(qa, qb));
            EXPECT_EQ(compareKeys(sortKey(qa), sortKey(qb)), texts) << a << " vs " << b;
            // A second field: the smaller after the larger text's key.
            const int withSecond = compareKeys(sortKey(qa, "\x01"), sortKey(qb, "\x02"));
            // Texts differing only in case have equal keys, so 01 against 02 decides and gives -1;
            // otherwise the texts' own order must stand.
            EXPECT_EQ(withSecond, texts != 0 ? texts : -1) << a << " vs " << b;
            // The harder direction: FF after "Tatort: Folge 12" must not lift it above "Tatort:
            // Folge 120" followed by a zero byte. The length is given because a plain "\0" literal
            // would make an empty view.
            const int withSecondReversed
                = compareKeys(sortKey(qa, "\xFF"), sortKey(qb, std::string_view("\0", 1)));
            EXPECT_EQ(withSecondReversed, texts != 0 ? texts : 1) << a << " vs " << b;
        }
    }
}

// Both texts are UTF-8, and expected is the sign of comparing a with b.
struct CollationCase
{
    const char *a;
    const char *b;
    int expected;
};

class GermanCollation : public ::testing::TestWithParam<CollationCase>
{
};

TEST_P(GermanCollation, ComparesUtf8AndUtf16Alike)
{
    const CollationCase &c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(sign(engine::compareGerman(std::string_view(c.a), std::string_view(c.b))), c.expected)
        << c.a << " vs " << c.b;
    EXPECT_EQ(sign(engine::compareGerman(QStringView(a), QStringView(b))), c.expected)
        << c.a << " vs " << c.b;
    // Swapping the texts must turn the sign around, and 0 stays 0.
    EXPECT_EQ(sign(engine::compareGerman(std::string_view(c.b), std::string_view(c.a))), -c.expected);
}

// Case does not count, and accents decide only between equal letters: "ä" follows "a" but precedes
// "b". "Straße" falls between "Strase" and "Strasse". "~" sorts after letters and even "€", so
// "text~" stands above "textzzz" yet below "texu" and can close a range of texts beginning with
// "text".
INSTANTIATE_TEST_SUITE_P(Cases, GermanCollation,
    ::testing::Values(CollationCase { "ä", "ã", 1 }, CollationCase { "Mädchen", "Mãdchen", 1 },
        CollationCase { "\U0001F600", "\U0001F601", -1 }, CollationCase { "Tatort: Ä", "Tatort: b", -1 },
        CollationCase { "Tatort: ä", "Tatort: A", 1 }, CollationCase { "abc", "ABC", 0 },
        CollationCase { "Äpfel", "äPFEL", 0 }, CollationCase { "Müller", "MÜLLER", 0 },
        CollationCase { "a", "ä", -1 }, CollationCase { "ä", "b", -1 }, CollationCase { "Ärger", "Arzt", -1 },
        CollationCase { "Zebra", "öl", 1 }, CollationCase { "Straße", "Strasse", -1 },
        CollationCase { "Straße", "Strase", 1 }, CollationCase { "Straße", "STRASSE", -1 },
        CollationCase { "text", "text~", -1 }, CollationCase { "textzzz", "text~", -1 },
        CollationCase { "Textübung", "text~", -1 }, CollationCase { "text€", "text~", -1 },
        CollationCase { "texu", "text~", 1 }, CollationCase { "", "a", -1 }, CollationCase { "a", "ab", -1 },
        CollationCase { "1", "a", -1 }, CollationCase { "é", "e", 1 }, CollationCase { "é", "f", -1 }));

} // namespace
