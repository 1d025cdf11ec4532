/*
 * Checks the pool of hint texts: the order of its built-in entries, how ExpandHint replaces a key
 * by its text in place, and which text a repeated key keeps.
 */
#include "TTextPool.h"

#include <gtest/gtest.h>

TEST(TTextPool, HoldsTheProgramsEntriesInTheirOrder)
{
    const TTextPool &pool = TextPool();
    // Stops here on a wrong count, since the fixed positions below rely on it.
    ASSERT_EQ(pool.Count(), 81);
    EXPECT_EQ(pool.Keys().first(), QStringLiteral("#Ende"));
    EXPECT_EQ(pool.Keys().at(15), QStringLiteral("#106"));
    EXPECT_EQ(pool.Keys().last(), QStringLiteral("#NeueDB"));
    for (const QString &key : pool.Keys())
        EXPECT_TRUE(key.startsWith(QLatin1Char('#'))) << key.toStdString();
}

TEST(TTextPool, ExpandsHints)
{
    struct Case
    {
        const char *hint;
        const char *shown;
    };
    const Case cases[] = {
        { "", "" },
        { "#BtnOK", "Übernimmt die Änderungen/Eingaben" },
        { "#btnok", "Übernimmt die Änderungen/Eingaben" }, // keys ignore case
        { "#zurück", "Aktuelles Fenster verlassen\nZurück zum vorherigen Fenster" },
        { "#GibtEsNicht",
            "<??"
            "?>" },
        { "Erste~Zweite~", "Erste\nZweite\n" }, // plain hints break lines too
        { "Nicht #BtnOK", "Nicht #BtnOK" }, // only a leading "#" makes a key
        { "#KasFrei",
            "Sucht Video-Kassetten, auf denen noch\n unbespielte Kapazitäten (Leerstellen) vorhanden sind." },
    };
    for (const Case &c : cases) {
        QString hint = QString::fromUtf8(c.hint);
        TextPool().ExpandHint(hint);
        EXPECT_EQ(hint, QString::fromUtf8(c.shown)) << c.hint;
    }
}

TEST(TTextPool, AKeyAddedTwiceKeepsItsFirstText)
{
    TTextPool pool;
    pool.AddText(QStringLiteral("#A"), QStringLiteral("erste"));
    // The same key as "#A", since case is ignored, so no second entry appears.
    pool.AddText(QStringLiteral("#a"), QStringLiteral("zweite"));
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.TextOf(QStringLiteral("#A")), QStringLiteral("erste"));
}
