/*
 * Checks the match functions behind the search tabs: title, content, extra texts, music, scenes,
 * and the sets used for keywords and persons. The records are built on the stack and passed
 * straight to the functions, so no catalogue is opened. Term makes one search term that ignores
 * case; a TextSearch joins two of them with UND (true) or ODER (false). The set test works without
 * texts and asks for recording numbers 1 to 4.
 */
#include "SearchCatalogueFixture.h"

#include "SearchTabTests.h"
#include "TDynSet.h"
#include "TMusikInfo.h"
#include "TSzeneInfo.h"

namespace {

TextSearchTerm Term(const char *text, bool negated = false, quint8 mode = SuchModusBeliebig)
{
    TextSearchTerm t;
    t.Text = QString::fromUtf8(text);
    t.Negated = negated;
    t.IgnoreCase = true;
    t.Mode = mode;
    return t;
}

TEST(SearchTabTests, TitleTermsJoinTheArticleFirstOnOneLine)
{
    TAufnInfo r;
    r.Artikel = QStringLiteral("Der");
    // The line break of two characters must become a single blank, or a phrase across both lines
    // would not be found.
    r.Titel = QStringLiteral("Name\r\nder Rose");
    EXPECT_EQ(TitleSearchText(&r), QStringLiteral("Der Name der Rose"));
    struct Case
    {
        TextSearchTerm t1;
        bool und;
        TextSearchTerm t2;
        bool hit;
    };
    // "der name" matches at the beginning only because the article is put before the title. NICHT
    // "name" ODER "tulpe" fails on both sides: the first word is present, the second is not. An
    // empty term beside a filled one does not decide the result, and a search without any text
    // accepts the record.
    const Case cases[] = {
        { Term("der name", false, SuchModusAnfang), true, Term(""), true },
        { Term("rose", false, SuchModusEnde), true, Term(""), true },
        { Term("der name der rose", false, SuchModusExakt), true, Term(""), true },
        { Term("name"), true, Term("rose"), true }, { Term("name"), true, Term("rose", true), false },
        { Term("name", true), false, Term("tulpe"), false }, { Term("tulpe"), false, Term("rose"), true },
        { Term(""), false, Term("rose"), true }, { Term(""), true, Term(""), true }, // empty search
        { Term("   "), true, Term(""), true }, // blanks only: an empty search
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(TitleMatches(TextSearch(c.t1, c.und, c.t2), &r), c.hit);
    }
}

TEST(SearchTabTests, ContentAndExtraTextsSearchTheChosenFields)
{
    TAufnInfo r;
    r.Inhalt = QStringLiteral("Ein Krimi");
    r.Kommentar = QStringLiteral("spannend");
    r.TechInfos = QStringLiteral("Stereo");
    r.ExtraTextC = QStringLiteral("Regal drei");
    // The two words are in different fields, so this UND succeeds only if the chosen fields are
    // searched together.
    const TextSearch both(Term("spannend"), true, Term("stereo"));
    // The flags stand for Inhalt, Kommentar and TechInfos in this order. Without TechInfos the
    // word "stereo" is missing, and without Inhalt the word "krimi" is.
    EXPECT_TRUE(ContentMatches(both, &r, { false, true, true }));
    EXPECT_FALSE(ContentMatches(both, &r, { true, true, false }));
    EXPECT_FALSE(ContentMatches(TextSearch(Term("krimi"), true, Term("")), &r, { false, true, true }));
    // The third flag switches ExtraTextC on; the next check sets the other three and must miss the
    // text.
    EXPECT_TRUE(ExtraMatches(TextSearch(Term("drei"), true, Term("")), &r, { false, false, true, false }));
    EXPECT_FALSE(ExtraMatches(TextSearch(Term("drei"), true, Term("")), &r, { true, true, false, true }));
}

TEST(SearchTabTests, MusicWithGemaKeepsOnlyTitlesWithThatFlag)
{
    TMusikInfo frei;
    frei.Titel = QStringLiteral("Sonate");
    frei.Interpret = QStringLiteral("Quartett");
    TMusikInfo gema;
    gema.Titel = QStringLiteral("Hit");
    gema.Gema = true;
    auto hits = [&](const TextSearch &s, int choice, bool interpret = false) {
        TMusicChoice c;
        c.Gema = choice;
        c.Interpret = interpret;
        QStringList titles;
        // The fixed order of the two titles decides the order of the expected lists.
        for (const TMusikInfo *m : { &frei, &gema })
            if (MusicMatches(s, m, c))
                titles.append(m->Titel);
        return titles;
    };
    const TextSearch emptyAnd(Term(""), true, Term(""));
    // An empty search accepts both titles, and the GEMA choice must still narrow the result.
    // Testing ODER as well as UND makes sure that an empty term does not let the wrong title in
    // through the ODER.
    const TextSearch emptyOr(Term(""), false, Term(""));
    EXPECT_EQ(hits(emptyAnd, GemaEgal), QStringList({ "Sonate", "Hit" }));
    EXPECT_EQ(hits(emptyAnd, GemaNurFrei), QStringList({ "Sonate" }));
    EXPECT_EQ(hits(emptyOr, GemaNurFrei), QStringList({ "Sonate" }));
    EXPECT_EQ(hits(emptyAnd, GemaNurGema), QStringList({ "Hit" }));
    EXPECT_EQ(hits(emptyOr, GemaNurGema), QStringList({ "Hit" }));
    // The text matches "Hit", but its flag does not fit the choice: text and choice must both
    // hold.
    EXPECT_EQ(hits(TextSearch(Term("hit"), true, Term("")), GemaNurFrei), QStringList());
    // The performer is searched only when Interpret is set, so "quartett" finds nothing here and
    // "Sonate" in the next check.
    EXPECT_EQ(hits(TextSearch(Term("quartett"), true, Term("")), GemaEgal), QStringList());
    EXPECT_EQ(hits(TextSearch(Term("quartett"), true, Term("")), GemaEgal, true), QStringList({ "Sonate" }));
}

TEST(SearchTabTests, ScenesMatchTheirDescription)
{
    TSzeneInfo scene;
    scene.Beschreibung = QStringLiteral("Verfolgungsjagd am Hafen");
    EXPECT_TRUE(SceneMatches(TextSearch(Term("hafen"), true, Term("")), &scene));
    EXPECT_FALSE(SceneMatches(TextSearch(Term("hafen", true), true, Term("")), &scene));
    // A search without text accepts the scene even when its two empty terms are joined by ODER.
    EXPECT_TRUE(SceneMatches(TextSearch(Term(""), false, Term("")), &scene));
}

TEST(SearchTabTests, KeywordAndPersonSetsWithNicht)
{
    // The sets overlap in 2, and recording 4 is in neither, so NICHT and a switched-off term give
    // visibly different results.
    TDynSet one;
    one.Include(1);
    one.Include(2);
    TDynSet two;
    two.Include(2);
    two.Include(3);
    struct Case
    {
        // The fields of a term are the set, whether the term is in use, and whether it is negated.
        TSetTerm s1, s2;
        QList<int> hits;
    };
    // With {1, 2} and {2, 3}, both terms give 2, and the first with NICHT the second gives 1.
    // NICHT the first alone gives 3 and 4. With both terms off nothing is restricted and all four
    // numbers pass, whereas a term in use without a set matches none.
    const Case cases[] = {
        { { &one, true, false }, { &two, false, false }, { 1, 2 } },
        { { &one, true, false }, { &two, true, false }, { 2 } },
        { { &one, true, false }, { &two, true, true }, { 1 } },
        { { &one, true, true }, { &two, false, false }, { 3, 4 } },
        { { &one, false, false }, { &two, true, false }, { 2, 3 } },
        { { &one, false, false }, { &two, false, false }, { 1, 2, 3, 4 } },
        { { nullptr, true, false }, { nullptr, false, false }, {} },
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(row++);
        QList<int> hits;
        for (int recording = 1; recording <= 4; ++recording)
            if (SetSearchMatches(recording, c.s1, c.s2))
                hits.append(recording);
        EXPECT_EQ(hits, c.hits);
    }
}

} // namespace
