#include "Collation.h"

#include <QString>

#include <cstring>

#include <gtest/gtest.h>

namespace {

int sign(int v);

// A beginning both texts share never changes their order, also where it
// ends inside a character of one of them.
TEST(GermanCollationPrefix, ASharedBeginningLeavesTheOrderAsItIs)
{
    const char *texts[] = { "", "a", "A", "ä", "ã", "b", "ß", "ss", "~", "\U0001F600", "\U0001F601", "Zoë",
        "zoe", "\xC3", "\xC3\xA4x", "\xA4" };
    const char *prefixes[] = { "Tatort: ", "ä", "\xC3", "\U0001F600", "A~" };
    for (const char *a : texts) {
        for (const char *b : texts) {
            const int plain = sign(engine::compareGerman(std::string_view(a), std::string_view(b)));
            const QString qa = QString::fromUtf8(a), qb = QString::fromUtf8(b);
            const int plainUtf16 = sign(engine::compareGerman(QStringView(qa), QStringView(qb)));
            for (const char *p : prefixes) {
                // A lone lead byte and a stray continuation byte join into a new
                // character: then the beginning is not shared as a character.
                const auto joins
                    = [&](const char *t) { return p[std::strlen(p) - 1] == '\xC3' && (t[0] & 0xC0) == 0x80; };
                if (joins(a) || joins(b))
                    continue;
                const std::string pa = std::string(p) + a, pb = std::string(p) + b;
                EXPECT_EQ(sign(engine::compareGerman(std::string_view(pa), std::string_view(pb))), plain)
                    << p << "|" << a << " vs " << p << "|" << b;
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
    EXPECT_EQ(sign(engine::compareGerman(std::string_view(c.b), std::string_view(c.a))), -c.expected);
}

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
