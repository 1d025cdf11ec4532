/*
 * Checks a text search of two terms: how UND and ODER join them, how each term's options and the
 * chosen fields decide on a hit, when a negated ODER search asks first, and what is kept for
 * highlighting. The joining rule is tested alone through JoinSearchTerms, whose callback supplies
 * the lookup result and notes which terms were asked for. The other tests build a TextSearch from
 * two terms and call it with lists of fields, so negation, blanks, case and word limits are seen
 * working together.
 */
#include "TextSearch.h"

#include "Typen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A term of a truth-table row: "" empty, "+" present and found, "-"
// present and not found.
TextSearchTerm RowTerm(const char *kind, bool negated)
{
    TextSearchTerm term;
    // The kind doubles as the term's text: the rule itself sees "" as empty, and the callback in
    // the test reads "+" as found and "-" as not found.
    term.Text = QString::fromLatin1(kind);
    term.Negated = negated;
    return term;
}

TEST(TextSearch, JoiningTruthTable)
{
    // Worked row: UND with "-" negated and "+" negated. Term 1 is not found, which negation turns
    // into true, so UND still depends on term 2; that one is found and negated, which makes it
    // false. Hence no hit, with "12" tested. A row with "1" ends early because term 1 already
    // decides, or because term 2 is empty and is skipped.
    struct Row
    {
        bool und;
        const char *term1;
        bool not1;
        const char *term2;
        bool not2;
        bool hit;
        const char *tested; // the terms the rule had to look at
    } rows[] = {
        // UND
        { true, "+", false, "+", false, true, "12" },
        { true, "+", false, "-", false, false, "12" },
        { true, "-", false, "+", false, false, "1" },
        { true, "-", false, "-", false, false, "1" },
        { true, "+", true, "+", false, false, "1" },
        { true, "-", true, "+", false, true, "12" },
        { true, "-", true, "+", true, false, "12" },
        { true, "-", true, "-", true, true, "12" },
        { true, "", false, "+", false, true, "2" },
        { true, "", false, "-", false, false, "2" },
        { true, "", true, "-", true, true, "2" }, // "NICHT" of an empty term counts for nothing
        { true, "+", false, "", false, true, "1" },
        { true, "-", false, "", true, false, "1" },
        { true, "", false, "", false, true, "" },
        // ODER
        { false, "+", false, "+", false, true, "1" },
        { false, "+", false, "-", false, true, "1" },
        { false, "-", false, "+", false, true, "12" },
        { false, "-", false, "-", false, false, "12" },
        { false, "+", true, "-", false, false, "12" },
        { false, "+", true, "+", true, false, "12" },
        { false, "-", false, "+", true, false, "12" },
        { false, "-", false, "-", true, true, "12" },
        { false, "+", true, "", false, false, "1" },
        { false, "-", true, "", false, true, "1" },
        { false, "", false, "+", false, true, "2" },
        { false, "", true, "-", false, false, "2" },
        { false, "", false, "", false, false, "" },
    };
    for (const Row &row : rows) {
        const TextSearchTerm term1 = RowTerm(row.term1, row.not1);
        const TextSearchTerm term2 = RowTerm(row.term2, row.not2);
        std::string tested;
        // The callback answers the plain lookup, before negation; turning the answer round is left
        // to the rule under test.
        const bool hit = JoinSearchTerms(term1, row.und, term2, [&](int n) {
            // Appending the digit records number and order of the lookups, so a term asked twice,
            // or asked although the result was settled, fails even when the hit is right.
            tested += char('0' + n);
            return (n == 1 ? term1 : term2).Text == QLatin1String("+");
        });
        // All rows run in one test, so a failure needs the row's name, for example "ODER [NICHT +]
        // [-]".
        const std::string label = std::string(row.und ? "UND" : "ODER") + " [" + (row.not1 ? "NICHT " : "")
            + row.term1 + "] [" + (row.not2 ? "NICHT " : "") + row.term2 + "]";
        EXPECT_EQ(hit, row.hit) << label;
        EXPECT_EQ(tested, row.tested) << label;
    }
}

// The order of the parameters differs from that of the struct: mode is the third argument here but
// the last member. Case is ignored unless a test says otherwise.
TextSearchTerm Term(const char *text, bool negated = false, quint8 mode = SuchModusBeliebig,
    bool wholeWord = false, bool ignoreCase = true)
{
    return { QString::fromUtf8(text), negated, wholeWord, ignoreCase, mode };
}

TEST(TextSearch, EmptySearchAndBlankTerms)
{
    // A search is empty when neither term holds more than blanks, under UND and ODER alike; one
    // other character in either term is enough to end that.
    EXPECT_TRUE(TextSearch(Term(""), true, Term("")).IsEmpty());
    EXPECT_TRUE(TextSearch(Term("   "), false, Term(" ")).IsEmpty());
    EXPECT_FALSE(TextSearch(Term(" "), false, Term(" x")).IsEmpty());

    // Outside an empty search a term of blanks is searched as blanks.
    const TextSearch blanks(Term(" "), true, Term(""));
    // Term 1 is one blank and needs a blank in the field, which "a b" has and "ab" lacks. The
    // empty term 2 is left out of the joining.
    EXPECT_TRUE(blanks.Matches({ SearchField(QStringLiteral("a b")) }));
    EXPECT_FALSE(blanks.Matches({ SearchField(QStringLiteral("ab")) }));
}

TEST(TextSearch, EachTermUsesItsOwnOptions)
{
    // Term 1 ignores case at the start, term 2 wants the whole word with case.
    const TextSearch search(
        Term("der", false, SuchModusAnfang), true, Term("Pate", false, SuchModusBeliebig, true, false));
    // "Oder Pate" contains "der", but not at the start. "Der Paten" has "Pate" only as part of a
    // word. In "Der Pater und der Pate" the first "Pate" is part of "Pater" as well, so the search
    // must go on past a rejected place to reach the whole word at the end.
    const struct
    {
        const char *title;
        bool hit;
    } titles[] = {
        { "Der Pate", true },
        { "Der pate", false },
        { "Der Paten", false },
        { "Oder Pate", false },
        { "Der Pater und der Pate", true },
    };
    for (const auto &t : titles)
        EXPECT_EQ(search.Matches({ SearchField(QString::fromUtf8(t.title)) }), t.hit) << t.title;
}

TEST(TextSearch, TermMatchesAnyChosenField)
{
    // Content tab: term 1 only in "Kommentar", term 2 only in the technical
    // infos; "Inhalt" holds both but is not chosen.
    const SearchField inhalt(QStringLiteral("Western mit Pferden"));
    const SearchField kommentar(QStringLiteral("Ein Western"));
    const SearchField technik(QStringLiteral("Pferde-Ton verrauscht"));
    const TextSearch search(Term("western"), true, Term("pferde"));
    // Each term is looked for in all chosen fields together, so UND holds although neither field
    // contains both words.
    EXPECT_TRUE(search.Matches({ kommentar, technik }));
    EXPECT_FALSE(search.Matches({ kommentar }));
    EXPECT_FALSE(search.Matches({ technik }));
    EXPECT_TRUE(search.Matches({ inhalt }));
    // Without a chosen field nothing can be found, and a plain term then fails.
    EXPECT_FALSE(search.Matches({}));

    // A negated term fails on a hit in any chosen field.
    const TextSearch negated(Term("western", true), true, Term(""));
    // The hit lies in the second field on purpose: a miss in the first must not yet count as "not
    // found" for a negated term.
    EXPECT_FALSE(negated.Matches({ technik, kommentar }));
    EXPECT_TRUE(negated.Matches({ technik }));

    // Term 2 starts from no match of its own although term 1 was found.
    const TextSearch orSearch(Term("stumm", true), false, Term("pferde"));
    EXPECT_FALSE(orSearch.Matches({ SearchField(QStringLiteral("stumm")) }));
}

TEST(TextSearch, WarningForNegatedOrSearch)
{
    // A warning is expected only for ODER with at least one negated term; UND does without, even
    // with both negated. An empty second term still warns and shows as empty quotes. "100%s" has
    // to reach the line unchanged, as a term may contain characters that look like a placeholder.
    struct Case
    {
        bool und;
        bool not1;
        bool not2;
        const char *term2;
        const char *named; // the second line; nullptr: no warning
    } cases[] = {
        { false, true, false, "", "NICHT \"krieg\" ODER \"\"" },
        { false, false, true, "frieden", "\"krieg\" ODER NICHT \"frieden\"" },
        { false, true, true, "100%s", "NICHT \"krieg\" ODER NICHT \"100%s\"" },
        { false, false, false, "frieden", nullptr },
        { true, true, true, "frieden", nullptr },
    };
    for (const Case &c : cases) {
        const TextSearch search(Term("krieg", c.not1), c.und, Term(c.term2, c.not2));
        int asked = 0;
        QStringList shown;
        const bool runs = search.ConfirmOrNot([&](const QStringList &lines) {
            ++asked;
            shown = lines;
            // 7 is the answer for No, so ConfirmOrNot has to return false below.
            return 7;
        });
        EXPECT_EQ(search.NeedsOrNotWarning(), c.named != nullptr) << c.named;
        // Rows without a warning end here: the question must not have been asked at all, and the
        // search runs.
        if (!c.named) {
            EXPECT_EQ(asked, 0);
            EXPECT_TRUE(runs);
            continue;
        }
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(runs) << "No cancels the search";
        // Compared line by line and in order, with the two empty strings as separators; only the
        // second line depends on the terms.
        const QStringList expected {
            QStringLiteral("Die Suche nach "),
            QString::fromUtf8(c.named),
            QStringLiteral("wird in den meisten Fällen fast alle Aufnahmen finden!"),
            QString(),
            QStringLiteral("Bei Verwendung von \"NICHT\" sollten"),
            QStringLiteral("die Begriffe mit \"UND\" verknüpft werden."),
            QString(),
            QStringLiteral("Soll die Suche dennoch durchgeführt werden?"),
        };
        EXPECT_EQ(shown, expected);
    }

    // Any answer but No runs it; the negated term 1 then decides alone.
    const TextSearch search(Term("krieg", true), false, Term(""));
    for (int answer : { 6, 2, 1 })
        EXPECT_TRUE(search.ConfirmOrNot([=](const QStringList &) { return answer; })) << answer;
    // "krieg" is found in "Krieg und Frieden" since case is ignored, and negation makes that a
    // miss. The empty term 2 cannot rescue it, although the terms are joined by ODER.
    EXPECT_FALSE(search.Matches({ SearchField(QStringLiteral("Krieg und Frieden")) }));
    EXPECT_TRUE(search.Matches({ SearchField(QStringLiteral("Frieden")) }));
}

TEST(TextSearch, KeepsTermsForHighlighting)
{
    TSuchInfo info;
    CreateFieldSetPair(info);
    // What an earlier search left behind.
    VarSetInclude(info.Suche1.Felder, 107);
    // Field 107 is not among those kept next, so its absence afterwards shows that the set is
    // replaced and not just added to. The old texts likewise tell clearing apart from leaving
    // alone.
    VarSetInclude(info.Suche2.Felder, 107);
    info.Suche2.Begriff = QStringLiteral("alt");
    info.Suche2.BegriffKlein = QStringLiteral("alt");

    TextSearch(Term("Western", false, SuchModusEnde, true, false), true, Term("Alt", true))
        .Keep(info, { 123, 122 });
    EXPECT_TRUE(VarSetContains(123, info.Suche1.Felder));
    EXPECT_TRUE(VarSetContains(122, info.Suche1.Felder));
    EXPECT_FALSE(VarSetContains(107, info.Suche1.Felder));
    EXPECT_EQ(info.Suche1.Begriff, QStringLiteral("Western"));
    // The lower-case form is filled even for a term that respects case; Klein is what tells the
    // two apart, 0 here and 1 for a term that ignores case.
    EXPECT_EQ(info.Suche1.BegriffKlein, QStringLiteral("western"));
    EXPECT_EQ(info.Suche1.Ganz, 1);
    EXPECT_EQ(info.Suche1.Klein, 0);
    EXPECT_EQ(info.Suche1.Modus, SuchModusEnde);
    // A negated term is never highlighted.
    EXPECT_TRUE(VarSetIsEmpty(info.Suche2.Felder));
    EXPECT_TRUE(info.Suche2.Begriff.isEmpty());
    EXPECT_TRUE(info.Suche2.BegriffKlein.isEmpty());

    // An empty term neither.
    TextSearch(Term(""), false, Term("ost")).Keep(info, { 118 });
    // The same info is used again: the first term's fields 123 and 122 and its text "Western" must
    // be gone once that term is empty.
    EXPECT_TRUE(VarSetIsEmpty(info.Suche1.Felder));
    EXPECT_TRUE(info.Suche1.Begriff.isEmpty());
    EXPECT_TRUE(VarSetContains(118, info.Suche2.Felder));
    EXPECT_EQ(info.Suche2.Begriff, QStringLiteral("ost"));
    EXPECT_EQ(info.Suche2.Klein, 1);
}

} // namespace
