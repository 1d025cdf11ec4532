#include "Collation.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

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
    ::testing::Values(CollationCase { "abc", "ABC", 0 }, CollationCase { "Äpfel", "äPFEL", 0 },
        CollationCase { "Müller", "MÜLLER", 0 }, CollationCase { "a", "ä", -1 },
        CollationCase { "ä", "b", -1 }, CollationCase { "Ärger", "Arzt", -1 },
        CollationCase { "Zebra", "öl", 1 }, CollationCase { "Straße", "Strasse", -1 },
        CollationCase { "Straße", "Strase", 1 }, CollationCase { "Straße", "STRASSE", -1 },
        CollationCase { "text", "text~", -1 }, CollationCase { "textzzz", "text~", -1 },
        CollationCase { "Textübung", "text~", -1 }, CollationCase { "text€", "text~", -1 },
        CollationCase { "texu", "text~", 1 }, CollationCase { "", "a", -1 }, CollationCase { "a", "ab", -1 },
        CollationCase { "1", "a", -1 }, CollationCase { "é", "e", 1 }, CollationCase { "é", "f", -1 }));

} // namespace
