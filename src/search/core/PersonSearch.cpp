/*
 * Finds persons by last and first name, each compared exactly, by sound or by its beginning.
 * FindPersons takes one of two paths: two exact names that must both match read a range of the
 * name index, and any other query scans the table and asks PersonPasses about each row. For a
 * comparison by sound the entered name is coded once before the scan, the stored name at each row.
 * Both paths move the cursor of the pool's own table and put its range and index back on leaving.
 */
#include "PersonSearch.h"

#include "ProgressIndicator.h"
#include "TMyTable.h"
#include "TPersPool.h"

namespace {

// Expects text that went through AsciiUpper: plain vowels are listed as capitals only, accented
// ones in both cases because AsciiUpper leaves them alone.
bool IsVowel(QChar c)
{
    static const QString vowels = QStringLiteral(
        "AEIOU\u00C0\u00C1\u00C2\u00C4\u00C5\u00C8\u00C9\u00CA\u00CB\u00CC\u00CD\u00CE\u00D2\u00D3\u00D4"
        "\u00D6\u00D8\u00D9\u00DA\u00DB\u00DC\u00E0\u00E1\u00E2\u00E4\u00E5\u00E8\u00E9\u00EA\u00EB\u00EC"
        "\u00ED\u00EE\u00F2\u00F3\u00F4\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC");
    return vowels.contains(c);
}

// Changes a to z only. QString::toUpper would also turn "ß" into "SS", and the sound code has a
// case of its own for "ß".
QString AsciiUpper(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

// Mode none gives false here; PersonPasses has to treat it apart. In prefix mode an empty entry
// matches every stored name, and a stored name shorter than the entry fails.
bool NameTest(int mode, const QString &entered, const QString &enteredCode, const QString &stored)
{
    switch (mode) {
    case PersonModeExact:
        return QString::compare(entered, stored, Qt::CaseInsensitive) == 0;
    case PersonModeSound:
        return enteredCode == PhonetischerCode(stored);
    case PersonModePrefix:
        return QString::compare(stored.left(entered.size()), entered, Qt::CaseInsensitive) == 0;
    default:
        return false;
    }
}

struct ProgressGuard
{
    explicit ProgressGuard(int count) { ProgressLine->Start(count); }
    ~ProgressGuard() { ProgressLine->Finish(); }
};

} // namespace

// Works in two steps: letters are first translated one by one or in groups, then repeats are
// squeezed and the result is cut. "Schmidt" and "Schmitt" both translate to "SMTT" and end as
// "SMT".
QString PhonetischerCode(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("0");
    // The blanks on both sides put the first letter at index 1 and let the look at the next letter
    // run past the end of the name harmlessly.
    const QString s = QLatin1Char(' ') + AsciiUpper(name) + QLatin1Char(' ');
    const qsizetype last = s.size() - 2;
    QString appended;
    auto at = [&s](qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); };
    for (qsizetype i = 1; i <= last; ++i) {
        const QChar c = s.at(i);
        const QChar next = at(i + 1);
        const bool first = i == 1;
        switch (c.unicode()) {
        case 'B':
            appended += QLatin1Char('P');
            break;
        case 'C':
            if (next == QLatin1Char('H')) {
                appended += QLatin1Char('S');
                ++i;
            } else {
                appended += QLatin1Char('K');
            }
            break;
        case 'D':
            appended += QLatin1Char('T');
            break;
        case 'F':
        case 'J':
        case 'K':
        case 'L':
        case 'M':
        case 'N':
        case 'R':
            appended += c;
            break;
        case 'G':
        case 'Q':
            appended += QLatin1Char('K');
            break;
        // Counts only at the start of a name; the H of "CH", "PH" and "SCH" never gets here, as
        // those cases skip it.
        case 'H':
            if (first)
                appended += QLatin1Char('H');
            break;
        case 'P':
            if (next == QLatin1Char('F') || next == QLatin1Char('H')) {
                appended += QLatin1Char('F');
                ++i;
            } else {
                appended += QLatin1Char('P');
            }
            break;
        case 'S':
            appended += QLatin1Char('S');
            if (s.mid(i, 3) == QLatin1String("SCH"))
                i += 2;
            break;
        case 'T':
            if (next == QLatin1Char('S') || next == QLatin1Char('Z')) {
                appended += QLatin1Char('S');
                ++i;
            } else if (s.mid(i, 3) == QLatin1String("TIA") || s.mid(i, 3) == QLatin1String("TIO")) {
                appended += QLatin1Char('S');
                i += 2;
            } else {
                appended += QLatin1Char('T');
            }
            break;
        case 'V':
            appended += first ? QLatin1Char('F') : QLatin1Char('W');
            break;
        // The letter before decides: "Lewin" gives "LFN", "Schwarz" gives "SWRS". At the start of
        // a name the padding blank stands before it, so W stays.
        case 'W':
            appended += IsVowel(at(i - 1)) ? QLatin1Char('F') : QLatin1Char('W');
            break;
        case 'X':
            appended += QLatin1String("KS");
            break;
        case 'Y':
            if (first)
                appended += QLatin1Char('J');
            break;
        case 'Z':
        case 0x00C7: // Ç
        case 0x00DF: // ß
        case 0x00E7: // ç
            appended += QLatin1Char('S');
            break;
        case 0x00D1: // Ñ
        case 0x00F1: // ñ
            appended += QLatin1Char('N');
            break;
        // Vowels, digits, blanks and hyphens leave no trace. A name of vowels alone gets an empty
        // code, which differs from the "0" of an empty name.
        default:
            break;
        }
    }
    QString code;
    for (const QChar c : appended) {
        if (code.size() == 4)
            break;
        // Vowels are already gone, so letters they separated count as repeats too: "Nana" ends as
        // "N". The cut at four makes "Schwarzkopf" equal to "Schwarz".
        if (code.isEmpty() || code.back() != c)
            code += c;
    }
    return code;
}

bool PersonPasses(const TPersonQuery &q, const QString &codeNachname, const QString &codeVorname,
    const QString &nachname, const QString &vorname)
{
    const bool lastHolds = NameTest(q.NachnameMode, q.Nachname, codeNachname, nachname);
    const bool firstHolds = NameTest(q.VornameMode, q.Vorname, codeVorname, vorname);
    // With both modes none, this branch passes nobody, whereas the "UND" branch below passes
    // everybody.
    if (q.Oder)
        return lastHolds || firstHolds;
    if (q.NachnameMode != PersonModeNone && !lastHolds)
        return false;
    return q.VornameMode == PersonModeNone || firstHolds;
}

QList<TPersonHit> FindPersons(TPersInfo *group, const TPersonQuery &query)
{
    QList<TPersonHit> hits;
    if (!group || !group->pool)
        return hits;
    TMyTable *table = group->pool->Table();
    const int fieldNr = table->FieldIndex(QStringLiteral("LfdNr"), true);
    const int fieldLast = table->FieldIndex(QStringLiteral("Nachname"), true);
    const int fieldFirst = table->FieldIndex(QStringLiteral("Vorname"), true);
    // Reads the row under the cursor, so it may be called only while the table stands on a hit.
    auto add = [&] {
        hits.append(
            { int(table->asInteger(fieldNr)), table->asString(fieldLast), table->asString(fieldFirst) });
    };
    // Runs at each return below, so whoever uses the table next finds it without a range and in
    // its default order.
    struct IndexBack
    {
        TMyTable *table;
        ~IndexBack()
        {
            table->cancelRange();
            table->setIndexName(QString());
        }
    } back { table };
    if (query.NachnameMode == PersonModeExact && query.VornameMode == PersonModeExact && !query.Oder) {
        table->setIndexName(QStringLiteral("IdxName"));
        const QVariantList key { query.Nachname, query.Vorname };
        // The same key at both ends leaves just the rows with this pair of names. The index must
        // be chosen first, since the range is meant for its fields.
        table->setRange(key, key);
        for (table->first(); !table->eof(); table->next())
            add();
        return hits;
    }
    table->setIndexName(QString());
    table->cancelRange();
    const QString codeLast
        = query.NachnameMode == PersonModeSound ? PhonetischerCode(query.Nachname) : QString();
    const QString codeFirst
        = query.VornameMode == PersonModeSound ? PhonetischerCode(query.Vorname) : QString();
    // Made once the range is gone, so that the count fits the rows the loop steps through.
    ProgressGuard progress(int(table->recordCount()));
    for (table->first(); !table->eof(); table->next()) {
        ProgressLine->Step();
        if (PersonPasses(query, codeLast, codeFirst, table->asString(fieldLast), table->asString(fieldFirst)))
            add();
    }
    return hits;
}
