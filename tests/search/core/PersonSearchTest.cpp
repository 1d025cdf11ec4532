/*
 * Checks the phonetic code of names, the person search built on last and first names, and the
 * merging of persons. PersonSearchTest puts five persons with similar names into the default
 * person category; Numbers runs a query on it and returns the sorted person numbers. The merge
 * test then links those persons to recordings of the catalogue and follows the links by use
 * counts, stored rows and the reported recordings.
 */
#include "SearchCatalogueFixture.h"

#include "PersonSearch.h"
#include "TPersPool.h"

namespace {

TEST(PhonetischerCode, NamesThatSoundAlike)
{
    // Spellings that sound alike must share a code: Meier, Mayer and Maier give MR, Schmidt and
    // Schmitt give SMT. The codes here have at most four letters, so Brandenburg ends at PRNT, and
    // an empty name gives "0", not an empty code.
    const std::pair<const char *, const char *> cases[]
        = { { "Meier", "MR" }, { "Mayer", "MR" }, { "Maier", "MR" }, { "Schmidt", "SMT" },
              { "Schmitt", "SMT" }, { "Vogel", "FKL" }, { "Philipp", "FLP" }, { "Brandenburg", "PRNT" },
              { "Wachsmuth", "WSMT" }, { "Löwe", "LF" }, { "", "0" }, { "Xaver", "KSWR" },
              { "Yvonne", "JWN" }, { "Heinz", "HNS" }, { "Patricia", "PTRK" }, { "Müller", "MLR" } };
    for (const auto &[name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(PhonetischerCode(QString::fromUtf8(name)), QString::fromUtf8(code));
    }
}

class PersonSearchTest : public SearchCatalogueFixture
{
protected:
    void SetUp() override
    {
        SearchCatalogueFixture::SetUp();
        group = DefaultPersCategory();
        // A failed ASSERT leaves SetUp before the pool is used, and GoogleTest then skips the test
        // body.
        ASSERT_TRUE(group && group->pool);
        // The pool takes the first name before the last name, while the helper Q further down
        // takes the last name first.
        mueller = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("müller"));
        meier = group->pool->FindOrAdd(QStringLiteral("Hans"), QStringLiteral("Meier"));
        mayer = group->pool->FindOrAdd(QStringLiteral("Anna"), QStringLiteral("Mayer"));
        maier = group->pool->FindOrAdd(QStringLiteral("Jo"), QStringLiteral("Maierhofer"));
        schmidt = group->pool->FindOrAdd(QStringLiteral("Hanna"), QStringLiteral("Schmidt"));
    }

    QList<int> Numbers(const TPersonQuery &q)
    {
        QList<int> numbers;
        for (const TPersonHit &hit : FindPersons(group, q))
            numbers.append(hit.Number);
        // Sorting makes the comparison independent of the order of the hits. The expected lists
        // name the persons in the order SetUp adds them, so they rely on numbers that rise with
        // each addition.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    TPersInfo *group = nullptr;
    int mueller = 0, meier = 0, mayer = 0, maier = 0, schmidt = 0;
};

TEST_F(PersonSearchTest, ExactSoundAndPrefixOfLastAndFirstName)
{
    auto Q = [](const char *last, int lm, const char *first, int fm, bool oder = false) {
        return TPersonQuery { QString::fromUtf8(last), QString::fromUtf8(first), lm, fm, oder };
    };
    // The name index ignores case: "Müller"/"hans" finds müller, Hans.
    EXPECT_EQ(Numbers(Q("Müller", PersonModeExact, "hans", PersonModeExact)), QList<int>({ mueller }));
    // "Meyer" has the same code as Meier and Mayer. Maierhofer has further consonants and is no
    // hit, though its beginning sounds the same.
    EXPECT_EQ(Numbers(Q("Meyer", PersonModeSound, "", PersonModeNone)), QList<int>({ meier, mayer }));
    EXPECT_EQ(Numbers(Q("mai", PersonModePrefix, "", PersonModeNone)), QList<int>({ maier }));
    EXPECT_EQ(Numbers(Q("Meyer", PersonModeSound, "Hans", PersonModeExact)), QList<int>({ meier }));
    // "ODER" with the first-name group off finds by the last name alone.
    EXPECT_EQ(Numbers(Q("Schmitt", PersonModeSound, "", PersonModeNone, true)), QList<int>({ schmidt }));
    // Either name is enough under ODER: Schmidt comes in by the sound of the last name, müller and
    // Meier by the first name Hans.
    EXPECT_EQ(Numbers(Q("Schmitt", PersonModeSound, "Hans", PersonModeExact, true)),
        QList<int>({ mueller, meier, schmidt }));
    // "han" begins Hans and Hanna but not Anna, where it would have to match inside the name.
    EXPECT_EQ(
        Numbers(Q("", PersonModeNone, "han", PersonModePrefix)), QList<int>({ mueller, meier, schmidt }));
}

TEST_F(PersonSearchTest, MergingMovesEveryLinkAndKeepsOneWhereBothWereLinked)
{
    // Two functions are needed because a link counts per person, recording and function: the same
    // recording may hold one person twice in different functions.
    const int regie = PersFktsLookup->Add(QStringLiteral("Regie"))->LfdNr;
    const int darsteller = PersFktsLookup->Add(QStringLiteral("Darsteller"))->LfdNr;
    AddPersToRecording(group, meier, alpha->LfdNr, regie);
    AddPersToRecording(group, mayer, alpha->LfdNr, regie); // both in one function
    AddPersToRecording(group, mayer, beta->LfdNr, darsteller);
    AddPersToRecording(group, maier, gamma->LfdNr, regie);
    AddPersToRecording(group, mueller, gamma->LfdNr, darsteller);
    AddPersToRecording(group, mueller, delta->LfdNr, regie);
    auto uses = [&](int person) { return group->links->UseCount(person); };
    EXPECT_EQ(uses(meier), 1);
    EXPECT_EQ(uses(mayer), 2);
    EXPECT_EQ(uses(maier), 1);
    EXPECT_EQ(uses(mueller), 2);
    QList<int> changed;
    // The callback receives the number of a recording for each link taken from a merged person,
    // including the link dropped as a duplicate.
    for (int merged : { mayer, maier, mueller })
        MergePersons(group, merged, meier, [&](int recording) { changed.append(recording); });
    // The four persons had 1 + 2 + 1 + 2 = 6 links. Meier and Mayer shared alpha in one function,
    // so one link falls away and 5 remain.
    EXPECT_EQ(uses(meier), 5); // alpha once, beta, gamma twice (two functions), delta
    for (int merged : { mayer, maier, mueller })
        EXPECT_EQ(uses(merged), 0);
    // The stored table must agree with the links in memory: one row for alpha, not two.
    EXPECT_EQ(RowCount(QStringLiteral("TVX2-Pers_L0001"), alpha->LfdNr), 1);
    // A merged person loses the name in the pool, while the person merged into keeps it.
    EXPECT_TRUE(group->pool->NameOf(mayer, true).isEmpty());
    EXPECT_FALSE(group->pool->NameOf(meier, true).isEmpty());
    std::sort(changed.begin(), changed.end());
    // Alpha appears once, from Mayer's dropped link; gamma appears twice, once for Maierhofer and
    // once for müller.
    EXPECT_EQ(changed, QList<int>({ alpha->LfdNr, beta->LfdNr, gamma->LfdNr, gamma->LfdNr, delta->LfdNr }));
}

} // namespace
