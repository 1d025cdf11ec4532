/*
 * Decides whether a recording, scene or music title matches a search tab's input by gathering the
 * wanted texts as fields for the tab's TextSearch. An empty search accepts its item before a field
 * is gathered; only the GEMA flag is tested ahead of that. The set test works on recording numbers
 * instead, and LinkedRecordings reads such numbers from a link table.
 */
#include "SearchTabTests.h"

#include "PoolTables.h"
#include "TAufnInfo.h"
#include "TDynSet.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TSzeneInfo.h"

#include <algorithm>

namespace {

QString OneLine(QString text)
{
    // The pair goes first so that it becomes one space: "A\r\nB" gives "A B", not two spaces.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString TitleSearchText(const TAufnInfo *r)
{
    return OneLine(JoinTitle(r->Artikel, r->Titel, false));
}

bool TitleMatches(const TextSearch &search, const TAufnInfo *r)
{
    if (search.IsEmpty())
        return true;
    return search.Matches({ SearchField(TitleSearchText(r)) });
}

bool ContentMatches(const TextSearch &search, const TAufnInfo *r, const TContentChoice &choice)
{
    if (search.IsEmpty())
        return true;
    QList<SearchField> fields;
    if (choice.Inhalt)
        fields.append(SearchField(r->Inhalt));
    if (choice.Kommentar)
        fields.append(SearchField(r->Kommentar));
    if (choice.TechInfos)
        fields.append(SearchField(r->TechInfos));
    return search.Matches(fields);
}

bool ExtraMatches(const TextSearch &search, const TAufnInfo *r, const TExtraChoice &choice)
{
    if (search.IsEmpty())
        return true;
    // Same order as the flags in choice: {true, false, true, false} searches ExtraTextA and
    // ExtraTextC.
    const QString *texts[] = { &r->ExtraTextA, &r->ExtraTextB, &r->ExtraTextC, &r->ExtraTextD };
    QList<SearchField> fields;
    for (size_t i = 0; i < choice.size(); ++i) {
        if (choice[i])
            fields.append(SearchField(*texts[i]));
    }
    return search.Matches(fields);
}

bool SceneMatches(const TextSearch &search, const TSzeneInfo *scene)
{
    if (search.IsEmpty())
        return true;
    return search.Matches({ SearchField(scene->Beschreibung) });
}

bool MusicMatches(const TextSearch &search, const TMusikInfo *music, const TMusicChoice &choice)
{
    // Tested before the empty-term shortcut, or an empty search would let the unwanted kind
    // through.
    if (choice.Gema == GemaNurFrei && music->Gema)
        return false;
    if (choice.Gema == GemaNurGema && !music->Gema)
        return false;
    if (search.IsEmpty())
        return true;
    QList<SearchField> fields;
    if (choice.Titel)
        fields.append(SearchField(music->Titel));
    if (choice.Interpret)
        fields.append(SearchField(music->Interpret));
    if (choice.Quelle)
        fields.append(SearchField(music->Quelle));
    return search.Matches(fields);
}

bool SetSearchMatches(int recording, const TSetTerm &set1, const TSetTerm &set2)
{
    bool r = true;
    // The != inverts the answer under Negated: a contained recording gives true != true, so false.
    // A null set contains nothing, so its negation passes.
    if (set1.Filled)
        r = (set1.Recordings && set1.Recordings->Contains(recording)) != set1.Negated;
    if (r && set2.Filled)
        r = (set2.Recordings && set2.Recordings->Contains(recording)) != set2.Negated;
    return r;
}

std::vector<int> LinkedRecordings(TPoolLinkTable *links)
{
    std::vector<int> numbers;
    if (!links || !links->Table())
        return numbers;
    TMyTable *table = links->Table();
    const int field = table->FieldIndex(QStringLiteral("AufnNr"), true);
    table->cancelRange();
    for (table->first(); !table->eof(); table->next())
        numbers.push_back(int(table->asInteger(field)));
    // unique drops only equal neighbours, so the sort comes first: 5, 3, 5 becomes 3, 5, 5 and
    // then 3, 5.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
