#include "Collation.h"
#include "TSortListView.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct Title
{
    int number;
    QString article;
    QString title;
    int minutes;
    QString place;
};

// The titles a catalogue sorts, shown as the recording lists show them:
// the article after the title.
QString ListText(const Title &t)
{
    return t.article.isEmpty() ? t.title : t.title + QStringLiteral(", ") + t.article;
}

enum Column { ColTitle, ColMinutes, ColPlace, ColNumberText };

int threeWay(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// An owner as the windows are: columns known by their tag, the title and
// the length broken by the number, the place without a tie-break (equal
// places keep their order), the number's text with no key at all.
void MakeColumns(TSortListView &view, int &comparisons)
{
    view.AddColumn(QStringLiteral("Titel"), 200, Qt::AlignLeft, ColTitle);
    view.AddColumn(QStringLiteral("Länge"), 60, Qt::AlignRight, ColMinutes);
    view.AddColumn(QStringLiteral("Ort"), 100, Qt::AlignLeft, ColPlace);
    view.AddColumn(QStringLiteral("Nr."), 60, Qt::AlignRight, ColNumberText);
    view.OnCompare = [&comparisons](TSortListView *sender, void *a, void *b, int &compare) {
        ++comparisons;
        const Title &x = *static_cast<const Title *>(a);
        const Title &y = *static_cast<const Title *>(b);
        switch (sender->Columns()[sender->SortColumn]->Tag) {
        case ColTitle:
            compare = engine::compareGerman(ListText(x), ListText(y));
            break;
        case ColMinutes:
            compare = threeWay(x.minutes, y.minutes);
            break;
        case ColPlace:
            compare = engine::compareGerman(x.place, y.place);
            break;
        default:
            compare = QString::compare(QString::number(x.number), QString::number(y.number));
        }
        if (compare == 0 && sender->Columns()[sender->SortColumn]->Tag != ColPlace)
            compare = threeWay(x.number, y.number);
        if (sender->SortDescending)
            compare = -compare;
    };
    view.DefaultSort = -1;
    view.Loaded();
}

void OfferKeys(TSortListView &view)
{
    view.OnGetSortKey = [](TSortListView *sender, void *item, std::string &key) {
        const Title &t = *static_cast<const Title *>(item);
        switch (sender->Columns()[sender->SortColumn]->Tag) {
        case ColTitle:
            engine::appendGermanSortKey(ListText(t), key);
            engine::appendSortNumber(t.number, key);
            return true;
        case ColMinutes:
            engine::appendSortNumber(t.minutes, key);
            engine::appendSortNumber(t.number, key);
            return true;
        case ColPlace:
            engine::appendGermanSortKey(t.place, key);
            return true;
        default:
            return false;
        }
    };
}

std::vector<int> Order(const TSortListView &view)
{
    std::vector<int> numbers;
    for (int i = 0; i < view.GetItemCount(); ++i)
        numbers.push_back(static_cast<const Title *>(view.GetItem(i))->number);
    return numbers;
}

} // namespace

// Umlauts, "ß", articles, digits, equal and empty texts: the owner's keys
// and its comparison give one order, every column both ways, and a column
// without keys still sorts by the comparison.
TEST(SortListViewKeys, KeysAndOnCompareGiveOneOrder)
{
    const std::vector<Title> table = {
        { 1, QStringLiteral("Der"), QStringLiteral("Name der Rose"), 130, QStringLiteral("Köln") },
        { 2, QString(), QStringLiteral("Name der Rose, Der"), 130, QStringLiteral("köln") },
        { 3, QStringLiteral("Die"), QStringLiteral("Ärzte live"), 90, QStringLiteral("Düsseldorf") },
        { 4, QString(), QStringLiteral("Arzte live"), 90, QStringLiteral("Dusseldorf") },
        { 5, QString(), QStringLiteral("Straße der Sehnsucht"), 95, QString() },
        { 6, QString(), QStringLiteral("Strasse der Sehnsucht"), 95, QStringLiteral("Aachen") },
        { 7, QString(), QStringLiteral("STRASSE DER SEHNSUCHT"), 0, QStringLiteral("Aachen") },
        { 8, QString(), QStringLiteral("Tatort: Folge 12"), 88, QStringLiteral("Münster") },
        { 9, QString(), QStringLiteral("Tatort: Folge 2"), 88, QStringLiteral("Munster") },
        { 10, QString(), QStringLiteral("Tatort: Folge 120"), 89, QStringLiteral("Münster") },
        { 11, QString(), QStringLiteral("1984"), 113, QString() },
        { 12, QString(), QStringLiteral("2001: Odyssee im Weltraum"), 141, QStringLiteral("Bonn") },
        { 13, QString(), QString(), 0, QStringLiteral("Bonn") },
        { 14, QString(), QString(), -5, QString() },
        { 15, QStringLiteral("Das"), QStringLiteral("Öl"), 45, QStringLiteral("Öhringen") },
        { 16, QString(), QStringLiteral("Oel"), 45, QStringLiteral("Oehringen") },
        { 17, QString(), QStringLiteral("Tatort: Folge 12"), 88, QStringLiteral("Köln") },
        { 18, QString(), QStringLiteral("Zoë"), 60, QStringLiteral("Zürich") },
        { 19, QString(), QStringLiteral("zoe"), 60, QStringLiteral("Zurich") },
        { 20, QString(), QStringLiteral("~Ende"), 1, QStringLiteral("~") },
        { 21, QString(), QStringLiteral("Ça va"), 2147483647, QStringLiteral("Ça") },
        { 22, QString(), QStringLiteral("Ca va"), -2147483647, QStringLiteral("Ca") },
    };
    std::vector<Title> rows = table;
    std::vector<void *> items;
    for (Title &t : rows)
        items.push_back(&t);
    std::shuffle(items.begin(), items.end(), std::mt19937(7));

    int compared = 0;
    int keyedCompared = 0;
    TSortListView byCompare;
    MakeColumns(byCompare, compared);
    TSortListView byKeys;
    MakeColumns(byKeys, keyedCompared);
    OfferKeys(byKeys);
    byCompare.AddItems(items);
    byKeys.AddItems(items);
    ASSERT_EQ(Order(byKeys), Order(byCompare));

    // Each step sorts on from the order the last one left, so equal rows
    // of a column without a tie-break show whether both kept it alike.
    const struct
    {
        int column;
        bool keyed;
    } steps[] = { { ColTitle, true }, { ColTitle, true }, { ColPlace, true }, { ColMinutes, true },
        { ColPlace, true }, { ColPlace, true }, { ColMinutes, true }, { ColNumberText, false },
        { ColNumberText, false }, { ColTitle, true } };
    for (const auto &step : steps) {
        byCompare.SortByColumn(step.column);
        keyedCompared = 0;
        byKeys.SortByColumn(step.column);
        SCOPED_TRACE(
            testing::Message() << "column " << step.column << " descending " << byKeys.SortDescending);
        ASSERT_EQ(byKeys.SortDescending, byCompare.SortDescending);
        EXPECT_EQ(Order(byKeys), Order(byCompare));
        EXPECT_EQ(keyedCompared == 0, step.keyed);
    }

    // And the order is the German one: articles last, "ß" after "ss",
    // accents after their letters, digits first, empty titles before all.
    byKeys.SortColumn = -1;
    byKeys.SortByColumn(ColTitle);
    EXPECT_EQ(Order(byKeys),
        (std::vector<int> { 13, 14, 11, 12, 4, 3, 22, 21, 1, 2, 16, 15, 5, 6, 7, 8, 17, 10, 9, 19, 18, 20 }));
}
