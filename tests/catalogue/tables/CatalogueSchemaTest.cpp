/*
 * Checks the catalogue's table definitions as plain data, without creating a database. One test
 * turns them into text lines and compares these with a listing kept by hand, using a line diff to
 * report the differences. The others check creation order, the soundness of fields and indexes,
 * password protection, and how names are built and looked up. Keyword tables are not part of the
 * fixed list, so they are requested by category number where a test needs them.
 */
#include "CatalogueSchema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTextStream>

#include <stdexcept>
#include <vector>

using engine::FieldType;
using engine::TableDef;

namespace {

// Gives the words used in the listing file. A type without a case here yields "?", which then
// appears as a differing line in the comparison.
QString TypeName(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
        return QStringLiteral("alpha");
    case FieldType::Short:
        return QStringLiteral("short");
    case FieldType::Long:
        return QStringLiteral("long");
    case FieldType::Auto:
        return QStringLiteral("auto");
    case FieldType::Number:
        return QStringLiteral("number");
    case FieldType::Logical:
        return QStringLiteral("logical");
    case FieldType::Timestamp:
        return QStringLiteral("timestamp");
    case FieldType::Memo:
        return QStringLiteral("memo");
    case FieldType::FormattedMemo:
        return QStringLiteral("fmemo");
    case FieldType::Binary:
        return QStringLiteral("binary");
    case FieldType::Graphic:
        return QStringLiteral("graphic");
    }
    return QStringLiteral("?");
}

// The listing format of data/catalogue-schema.txt.
void AppendListing(const TableDef &table, QStringList &lines)
{
    lines << QStringLiteral("table ") + table.name;
    for (const engine::FieldDef &field : table.fields) {
        QString line = QStringLiteral("field %1 %2").arg(field.name, TypeName(field.type));
        // Size 0 means that the type has no size of its own, so the number is left out: an alpha
        // field of 30 ends in "alpha 30", a long field just in "long".
        if (field.size != 0)
            line += QStringLiteral(" %1").arg(field.size);
        lines << line;
    }
    for (const engine::IndexDef &index : table.indexes) {
        // The primary index has no name and is listed as "-", which keeps the column filled. The
        // flags follow in the fixed order primary, unique, ci, and the listing must use the same
        // order because lines are compared as text.
        QString line
            = QStringLiteral("index %1 %2")
                  .arg(index.name.isEmpty() ? QStringLiteral("-") : index.name, index.fields.join(';'));
        if (index.primary)
            line += QStringLiteral(" primary");
        if (index.unique)
            line += QStringLiteral(" unique");
        if (index.caseInsensitive)
            line += QStringLiteral(" ci");
        lines << line;
    }
}

struct ListingLine
{
    int number; // in the file; 0 for generated lines
    QString text;
};

// Returns an empty list when the file cannot be opened. The caller has to check for that, or the
// diff would report the whole definition as additional.
std::vector<ListingLine> ReadGolden(const QString &path)
{
    std::vector<ListingLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
        // Blank lines and "#" lines are counted although they are skipped, so that a reported
        // number is the real line in the file.
        ++number;
        // Runs of blanks shrink to one, which lets the listing be aligned in columns and still
        // equal the generated lines.
        const QString line = in.readLine().simplified();
        if (!line.isEmpty() && !line.startsWith('#'))
            lines.push_back({ number, line });
    }
    return lines;
}

// A line diff (longest common subsequence), so that one missing or changed
// field shows as that one line and not as every line after it.
QString Diff(const std::vector<ListingLine> &expected, const QStringList &actual)
{
    const size_t n = expected.size();
    const size_t m = size_t(actual.size());
    // common[i][j] is the length of the longest common subsequence of expected from i on and
    // actual from j on. The additional row and column stay 0 and serve as the end of either list.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end because each cell needs its neighbours at i + 1 and j + 1. The decrement
    // sits in the condition since size_t cannot go below 0.
    for (size_t i = n; i-- > 0;) {
        for (size_t j = m; j-- > 0;) {
            common[i][j] = expected[i].text == actual[qsizetype(j)]
                ? common[i + 1][j + 1] + 1
                : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    QString out;
    // The heading changes only when a "table" line matches on both sides, so a note names the last
    // table that both have in common.
    QString table;
    size_t i = 0, j = 0;
    auto note = [&](const QString &line) { out += QStringLiteral("  (in %1) %2\n").arg(table, line); };
    // Walks both lists along the longest match. For A B C against A X C, A matches, X is reported
    // first because a tie goes to the definition, then B, and C matches again. The checks for the
    // end of a list come before the table is read, which keeps i + 1 and j + 1 inside it.
    while (i < n || j < m) {
        if (i < n && j < m && expected[i].text == actual[qsizetype(j)]) {
            if (actual[qsizetype(j)].startsWith(QStringLiteral("table ")))
                table = actual[qsizetype(j)].mid(6);
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            note(QStringLiteral("only in the definition:    %1").arg(actual[qsizetype(j)]));
            ++j;
        } else {
            note(QStringLiteral("only in golden line %1: %2").arg(expected[i].number).arg(expected[i].text));
            ++i;
        }
    }
    return out;
}

// Every table the tests check for soundness: the database's, keyword and
// person tables of a few numbers, and each kind of lookup table.
QList<TableDef> TablesToCheck()
{
    QList<TableDef> tables = CatalogueTables();
    // The numbers cover padding and its end: 1 and 12 are filled up to four digits, 9999 just
    // fits, and 10000 needs a fifth digit.
    for (int category : { 1, 12, 9999, 10000 }) {
        tables << StwPoolTableDef(category) << StwLinkTableDef(category) << PersPoolTableDef(category)
               << PersLinkTableDef(category);
    }
    for (bool withGroupId : { false, true }) {
        for (bool withData : { false, true })
            tables << LookupTableDef(QStringLiteral("TVX2-Probe"), 5, withGroupId, withData);
    }
    tables << GroupInfoTableDef(QStringLiteral("TVX2-Probe_Infos"));
    return tables;
}

bool IsPersonTable(const TableDef &table)
{
    // Only pool and link tables count as person tables. TVX2-Pers_Infos has the same beginning up
    // to the underscore but belongs to the fixed ones.
    return table.name.startsWith(QStringLiteral("TVX2-Pers_P"))
        || table.name.startsWith(QStringLiteral("TVX2-Pers_L"));
}

} // namespace

TEST(CatalogueSchemaTest, MatchesTheHandWrittenListing)
{
    const QString path = QStringLiteral(TVX_TEST_DATA "/catalogue-schema.txt");
    const std::vector<ListingLine> golden = ReadGolden(path);
    // Stops here when the file is missing or holds no entries, instead of printing the complete
    // definition as a difference.
    ASSERT_FALSE(golden.empty()) << "cannot read " << path.toStdString();

    QStringList actual;
    for (const TableDef &table : CatalogueTables())
        AppendListing(table, actual);
    // Keyword tables are made only with a category; the listing ends with
    // those of category 12.
    AppendListing(StwPoolTableDef(12), actual);
    AppendListing(StwLinkTableDef(12), actual);

    const QString diff = Diff(golden, actual);
    EXPECT_TRUE(diff.isEmpty()) << "the definition differs from " << path.toStdString() << ":\n"
                                << diff.toStdString();
}

TEST(CatalogueSchemaTest, CreationOrderHasTheFixedTablesAndThePersonTablesAfterTheirCategories)
{
    const QList<TableDef> &tables = CatalogueTables();
    qsizetype fixed = 0;
    for (const TableDef &table : tables)
        fixed += IsPersonTable(table) ? 0 : 1;
    EXPECT_EQ(fixed, 39);
    // Each built-in person category adds two tables, a pool and a link table. This is an ASSERT
    // because the positions computed below rely on the number of tables.
    ASSERT_EQ(tables.size(), 39 + 2 * BuiltInPersCategoryCount);

    EXPECT_EQ(tables.first().name, QStringLiteral("TVX2-Artikel"));
    EXPECT_EQ(tables.last().name, QStringLiteral("TVX2-Videonormen"));
    qsizetype infos = -1;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        if (tables[i].name == QStringLiteral("TVX2-Pers_Infos"))
            infos = i;
    }
    ASSERT_GE(infos, 0);
    // The pairs follow directly after TVX2-Pers_Infos: category 1 is at infos + 1 and infos + 2,
    // category 2 at infos + 3 and infos + 4. A table inserted between them shifts the later pairs.
    for (int n = 1; n <= BuiltInPersCategoryCount; ++n) {
        EXPECT_EQ(tables[infos + 2 * n - 1].name, PersPoolTableName(n)) << n;
        EXPECT_EQ(tables[infos + 2 * n].name, PersLinkTableName(n)) << n;
    }
    // The keyword tables come only with a category.
    for (const TableDef &table : tables) {
        // TVX2-Stw_Infos is the one name with this beginning that may be in the fixed list.
        EXPECT_FALSE(table.name.startsWith(QStringLiteral("TVX2-Stw_"), Qt::CaseInsensitive)
            && table.name.compare(QStringLiteral("TVX2-Stw_Infos"), Qt::CaseInsensitive) != 0)
            << table.name.toStdString();
    }

    QSet<QString> names;
    for (const TableDef &table : tables) {
        EXPECT_TRUE(table.name.startsWith(QStringLiteral("TVX2-"))) << table.name.toStdString();
        // Names are compared with case folded because tables are looked up in any case, so two
        // names differing only in case would collide.
        EXPECT_FALSE(names.contains(table.name.toCaseFolded())) << "twice: " << table.name.toStdString();
        names.insert(table.name.toCaseFolded());
    }
}

TEST(CatalogueSchemaTest, EveryTableIsSound)
{
    for (const TableDef &table : TablesToCheck()) {
        SCOPED_TRACE(table.name.toStdString());
        ASSERT_FALSE(table.fields.isEmpty());

        QSet<QString> fieldNames;
        for (qsizetype i = 0; i < table.fields.size(); ++i) {
            const engine::FieldDef &field = table.fields[i];
            SCOPED_TRACE(field.name.toStdString());
            EXPECT_FALSE(field.name.isEmpty());
            EXPECT_FALSE(fieldNames.contains(field.name.toCaseFolded())) << "field name twice";
            fieldNames.insert(field.name.toCaseFolded());
            // Only alpha fields carry a size. For the other types it must be 0, which is also what
            // keeps the number out of their listing lines.
            if (field.type == FieldType::Alpha) {
                EXPECT_GT(field.size, 0);
            } else {
                EXPECT_EQ(field.size, 0);
            }
            if (field.type == FieldType::Auto) {
                EXPECT_EQ(i, 0) << "an auto field must be the first";
            }
        }

        ASSERT_FALSE(table.indexes.isEmpty());
        const engine::IndexDef &primary = table.indexes.first();
        EXPECT_TRUE(primary.primary);
        EXPECT_TRUE(primary.unique);
        EXPECT_TRUE(primary.name.isEmpty());
        EXPECT_FALSE(primary.caseInsensitive);
        ASSERT_FALSE(primary.fields.isEmpty());
        // Must hold before the loop below, which uses positions in the primary index to access the
        // fields of the table.
        ASSERT_LE(primary.fields.size(), table.fields.size());
        // The primary index has to consist of the first fields in their order: with two key
        // fields, these are fields 0 and 1. Moving a field in front of them breaks this rule.
        for (qsizetype i = 0; i < primary.fields.size(); ++i)
            EXPECT_EQ(primary.fields[i], table.fields[i].name) << "primary index on leading fields";
        // Compares addresses, so primaryIndex must return the entry in the table's own list and
        // not a copy.
        EXPECT_EQ(table.primaryIndex(), &primary);

        QSet<QString> indexNames;
        // Starts at 1 because entry 0 is the primary index checked above. The others need a name
        // that is unique within the table, and none of them may be unique or primary.
        for (qsizetype i = 1; i < table.indexes.size(); ++i) {
            const engine::IndexDef &index = table.indexes[i];
            SCOPED_TRACE(index.name.toStdString());
            EXPECT_FALSE(index.primary);
            EXPECT_FALSE(index.unique);
            EXPECT_FALSE(index.name.isEmpty());
            EXPECT_FALSE(indexNames.contains(index.name.toCaseFolded()));
            indexNames.insert(index.name.toCaseFolded());
        }
        for (const engine::IndexDef &index : table.indexes) {
            EXPECT_FALSE(index.fields.isEmpty());
            // Finds misspelt or renamed fields, for which fieldIndex gives a negative number.
            for (const QString &field : index.fields)
                EXPECT_GE(table.fieldIndex(field), 0) << "index field " << field.toStdString() << " missing";
        }
    }
}

TEST(CatalogueSchemaTest, FiveTablesCarryThePassword)
{
    const QStringList expected { QStringLiteral("TVX2-Aufnahmen"), QStringLiteral("TVX2-Kategorien"),
        QStringLiteral("TVX2-Medien"), QStringLiteral("TVX2-Piktogramme"), QStringLiteral("TVX2-VerlInfos") };
    EXPECT_EQ(ProtectedCatalogueTables(), expected);
    // Checks both directions: the five tables are reported as protected and the remaining ones are
    // not. A new protected table has to be added to the expected list, in the order the function
    // returns it.
    for (const TableDef &table : CatalogueTables())
        EXPECT_EQ(IsProtectedCatalogueTable(table.name), expected.contains(table.name))
            << table.name.toStdString();
    // Case does not matter, but the name has to match as a whole, so a file name with its
    // extension is not recognised.
    EXPECT_TRUE(IsProtectedCatalogueTable(QStringLiteral("tvx2-MEDIEN")));
    EXPECT_FALSE(IsProtectedCatalogueTable(QStringLiteral("TVX2-Medien.DB")));
}

TEST(CatalogueSchemaTest, NameFunctionsPadTheCategoryAndTakeThePrefix)
{
    struct Case
    {
        QString actual;
        const char *expected;
    };
    // Padding fills up to four digits and never cuts: 12 becomes "0012" and 12345 stays as it is.
    const Case cases[] = {
        { StwPoolTableName(1), "TVX2-Stw_P0001" },
        { StwLinkTableName(12), "TVX2-Stw_L0012" },
        { PersPoolTableName(3), "TVX2-Pers_P0003" },
        { PersLinkTableName(9999), "TVX2-Pers_L9999" },
        { StwPoolTableName(12345), "TVX2-Stw_P12345" },
        { PersLinkTableName(7, QStringLiteral("ALT")), "ALT-Pers_L0007" },
        { StwPoolTableDef(5, QStringLiteral("ALT")).name, "ALT-Stw_P0005" },
        { PersPoolTableDef(2, QStringLiteral("ALT")).name, "ALT-Pers_P0002" },
        { CatalogueTableName(QStringLiteral("Etiketten")), "TVX2-Etiketten" },
        { CatalogueTableName(QStringLiteral("EinLayouts"), QStringLiteral("ALT")), "ALT-EinLayouts" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected));

    // Another prefix renames the table and nothing else.
    TableDef other = PersLinkTableDef(4, QStringLiteral("ALT"));
    // With the name set back, the whole definitions are compared, so fields or indexes that
    // depended on the prefix would be noticed.
    other.name = PersLinkTableName(4);
    EXPECT_EQ(other, PersLinkTableDef(4));
}

TEST(CatalogueSchemaTest, TablesAreFoundByNameInAnyCase)
{
    struct Case
    {
        const char *asked;
        const char *found; // nullptr: no such table
    };
    // A numbered name is accepted only in the form the program itself would produce. "P12" and
    // "P00012" both contain 12, but its name is "P0012", so they are refused. Signs, blanks,
    // category 0 and a number too large for 32 bits are refused as well.
    const Case cases[] = {
        { "TVX2-Medien", "TVX2-Medien" },
        { "tvx2-medien", "TVX2-Medien" },
        { "TVX2-MVINFODESIGN", "TVX2-MVInfoDesign" },
        { "TVX2-Pers_P0003", "TVX2-Pers_P0003" },
        { "tvx2-pers_l0007", "TVX2-Pers_L0007" },
        { "TVX2-Pers_P0008", "TVX2-Pers_P0008" }, // a person category added later
        { "TVX2-Stw_L0012", "TVX2-Stw_L0012" },
        { "TVX2-STW_P0001", "TVX2-Stw_P0001" },
        { "TVX2-Stw_P12345", "TVX2-Stw_P12345" },
        { "TVX2-Stw_P12", nullptr }, // not the name the program gives category 12
        { "TVX2-Stw_P00012", nullptr },
        { "TVX2-Stw_P0000", nullptr },
        { "TVX2-Stw_P-001", nullptr },
        { "TVX2-Stw_P+012", nullptr },
        { "TVX2-Stw_P 0012", nullptr },
        { "TVX2-Stw_P0012 ", nullptr },
        { "TVX2-Stw_P99999999999", nullptr },
        { "TVX2-Stw_X0001", nullptr },
        { "TVX2-Stw_P", nullptr },
        { "TVX3-Stw_P0012", nullptr },
        { "TVX2-Medien.DB", nullptr },
        { "Medien", nullptr },
        { "", nullptr },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        const QString asked = QString::fromLatin1(c.asked);
        const TableDef *table = FindCatalogueTable(asked);
        if (!c.found) {
            EXPECT_EQ(table, nullptr);
            // The two lookups treat an unknown name differently: FindCatalogueTable returns a null
            // pointer, while CatalogueTable throws because a reference cannot be empty.
            EXPECT_THROW(CatalogueTable(asked), std::out_of_range);
            continue;
        }
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->name, QString::fromLatin1(c.found));
        // The reference stays the same object, whichever spelling asks.
        EXPECT_EQ(&CatalogueTable(asked), table);
        // Tables made for a category on request obey this too: asking for "tvx2-stw_l0012" must
        // lead to the object already returned for "TVX2-Stw_L0012".
        EXPECT_EQ(&CatalogueTable(table->name.toLower()), table);
    }

    EXPECT_EQ(CatalogueTable(QStringLiteral("TVX2-Stw_L0012")), StwLinkTableDef(12));
    EXPECT_EQ(CatalogueTable(QStringLiteral("TVX2-Pers_P0020")), PersPoolTableDef(20));
    // For the fixed tables the lookup returns the very element of CatalogueTables(), not an equal
    // copy.
    for (const TableDef &table : CatalogueTables())
        EXPECT_EQ(&CatalogueTable(table.name), &table);
}
