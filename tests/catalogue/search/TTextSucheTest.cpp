#include "TTextSuche.h"
#include "Typen.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the outcome for the four option pairs in the order
// (Ganz off, Klein off), (Ganz off, Klein on), (Ganz on, Klein off),
// (Ganz on, Klein on): '+' match, '-' no match.
struct MatchCase
{
    int mode;
    const char *term;
    const char *text;
    const char *outcomes;
};

const MatchCase MatchCases[] = {
    // "Exakt": the characters outside the text count as delimiters.
    { SuchModusExakt, "Theater", "Theater", "++++" },
    { SuchModusExakt, "theater", "Theater", "-+-+" },
    { SuchModusExakt, "the", "Theater", "----" },
    { SuchModusExakt, "Theater", "Theater ", "----" },
    // "Anfang"
    { SuchModusAnfang, "the", "Theater", "-+--" },
    { SuchModusAnfang, "The", "Theater", "++--" },
    { SuchModusAnfang, "The", "The End", "++++" },
    { SuchModusAnfang, "End", "The End", "----" },
    { SuchModusAnfang, "abc", "ab", "----" },
    // "Ende": a term longer than the text never matches.
    { SuchModusEnde, "abc", "ab", "----" },
    { SuchModusEnde, "ab", "ab", "++++" },
    { SuchModusEnde, "End", "The End", "++++" },
    { SuchModusEnde, "END", "The End", "-+-+" },
    { SuchModusEnde, "end", "Legend", "++--" },
    { SuchModusEnde, "The", "The End", "----" },
    // "Beliebig"
    { SuchModusBeliebig, "Pate", "Der Pate", "++++" },
    { SuchModusBeliebig, "pate", "Der Pate", "-+-+" },
    { SuchModusBeliebig, "bank", "Bankett Banken", "-+--" },
    { SuchModusBeliebig, "Über", "über alles", "-+-+" },
    { SuchModusBeliebig, "rot", "Rot-Weiß", "-+-+" },
    { SuchModusBeliebig, "weiß", "ROT-WEIß", "-+-+" },
    { SuchModusBeliebig, "caf", "café au lait", "++--" }, // é is a letter, no delimiter
    { SuchModusBeliebig, "x", "", "----" },
    // Every occurrence counts: a later one with the right case or standing
    // as a whole word matches although the first one does not.
    { SuchModusBeliebig, "bank", "Bank bank", "++++" },
    { SuchModusBeliebig, "bank", "Banking bank", "++++" },
    { SuchModusBeliebig, "Bank", "bankrott, Bankrott", "++--" },
    { SuchModusBeliebig, "Aa", "aAa", "++--" }, // overlapping occurrences
    // Any other mode behaves as "Beliebig".
    { 0, "pate", "Der Pate", "-+-+" },
    { 9, "bank", "Bank bank", "++++" },
};

TEST(TTextSuche, MatchesByModeWholeWordAndCase)
{
    for (const MatchCase &c : MatchCases) {
        const QString term = QString::fromUtf8(c.term);
        const QString text = QString::fromUtf8(c.text);
        const QString termLower = LowerCaseForSearch(term);
        const QString textLower = LowerCaseForSearch(text);
        for (int i = 0; i < 4; ++i) {
            const bool ganz = i >= 2;
            const bool klein = i % 2 == 1;
            EXPECT_EQ(
                SuchbegriffPasst(term, termLower, text, textLower, klein, ganz, c.mode), c.outcomes[i] == '+')
                << "mode " << c.mode << " term \"" << c.term << "\" text \"" << c.text << "\" Ganz " << ganz
                << " Klein " << klein;
        }
    }
}

TEST(TTextSuche, PositionOfTheAcceptedOccurrence)
{
    struct Case
    {
        int mode;
        const char *term;
        const char *text;
        bool klein;
        bool ganz;
        int position;
    } cases[] = {
        { SuchModusBeliebig, "bank", "Bank bank", false, false, 6 },
        { SuchModusBeliebig, "bank", "Bank bank", true, false, 1 },
        { SuchModusBeliebig, "bank", "Banking bank", true, true, 9 },
        { SuchModusBeliebig, "Aa", "aAa", false, false, 2 },
        { SuchModusEnde, "end", "Legend", true, false, 4 },
        { SuchModusExakt, "ab", "AB", true, true, 1 },
        { SuchModusBeliebig, "ab", "AB", false, false, 0 },
    };
    for (const Case &c : cases) {
        const QString term = QString::fromUtf8(c.term);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(SearchTermPosition(term, LowerCaseForSearch(term), text, LowerCaseForSearch(text), c.klein,
                      c.ganz, c.mode),
            c.position)
            << c.term << " in " << c.text;
    }
}

TEST(TTextSuche, KeptTermMatchesWithItsOwnOptions)
{
    TTextSuche term;
    term.Begriff = QStringLiteral("pate");
    term.BegriffKlein = LowerCaseForSearch(term.Begriff);
    term.Modus = SuchModusBeliebig;
    const QString text = QStringLiteral("Der Pate");
    EXPECT_FALSE(SuchbegriffPasst(term, text, LowerCaseForSearch(text)));
    term.Klein = 1;
    EXPECT_TRUE(SuchbegriffPasst(term, text, LowerCaseForSearch(text)));
    EXPECT_EQ(SearchTermPosition(term, text, LowerCaseForSearch(text)), 5);
}

TEST(TTextSuche, EmptyTermMatchesNothing)
{
    for (int mode : { 1, 2, 3, 4 }) {
        EXPECT_FALSE(SuchbegriffPasst(QString(), QString(), QString(), QString(), true, false, mode)) << mode;
        EXPECT_FALSE(SuchbegriffPasst(QString(), QString(), "abc", "abc", true, false, mode)) << mode;
    }
}

TEST(TTextSuche, LowerCaseKeepsEveryPosition)
{
    EXPECT_EQ(LowerCaseForSearch(QStringLiteral("ÄÖÜ Straße ẞ ŠŒŽŸ")), QStringLiteral("äöü straße ß šœžÿ"));
    // Full case mapping would turn "İ" into two code units and shift every
    // later position.
    const QString dotted = QStringLiteral("İstanbul Bank");
    const QString lower = LowerCaseForSearch(dotted);
    EXPECT_EQ(lower.size(), dotted.size());
    EXPECT_EQ(SearchTermPosition(QStringLiteral("Bank"), QStringLiteral("bank"), dotted, lower, false, true,
                  SuchModusBeliebig),
        10);
    // Letters outside the basic plane keep their two code units.
    const QString deseret = QString::fromUcs4(U"\U00010400x");
    EXPECT_EQ(LowerCaseForSearch(deseret), QString::fromUcs4(U"\U00010428x"));
}

TEST(TTextSuche, SearchRecordReleasesItsSets)
{
    // Run under the leak checker: whatever the record still holds goes with it.
    TSuchInfo info;
    CreateFieldSetPair(info);
    info.Menge1 = std::make_unique<TDynSet>();
    VarSetInclude(info.Suche1.Felder, 107);
    EXPECT_TRUE(VarSetContains(107, info.Suche1.Felder));
    TSuchInfo freedByOwner;
    CreateFieldSetPair(freedByOwner);
    FreeFieldSetPair(freedByOwner);
    EXPECT_EQ(freedByOwner.Suche1.Felder, nullptr);
}

} // namespace
