/*
 * Collects the distinct keyword texts that match a term, going through the chosen groups and
 * reading each group's table from first row to last. A blank term finds nothing.
 */
#include "KeywordTextSearch.h"

#include "TDynSet.h"
#include "TMyTable.h"
#include "TStwPool.h"

#include <QSet>

QStringList FindKeywordTexts(const TextSearchTerm &term, const TDynSet &groups)
{
    QStringList found;
    if (term.Text.trimmed().isEmpty() || StwCategoryCount() < 2)
        return found;
    const QString termKlein = LowerCaseForSearch(term.Text);
    QSet<QString> seen;
    // The first entry of the list is the pseudo group.
    for (int i = 1; i < StwCategoryCount(); ++i) {
        TStwInfo *group = StwCategoryAt(i);
        if (!group || !groups.Contains(group->number) || !group->pool)
            continue;
        TMyTable *table = group->pool->Table();
        const int field = table->FieldIndex(QStringLiteral("Text"), true);
        // The table belongs to the pool; a range still set on it would hide rows.
        table->cancelRange();
        for (table->first(); !table->eof(); table->next()) {
            const QString text = table->asString(field);
            if (!SuchbegriffPasst(term.Text, termKlein, text, LowerCaseForSearch(text), term.IgnoreCase,
                    term.WholeWord, term.Mode))
                continue;
            // The key ignores case even when the term does not: after "Berg" a matching "BERG" is
            // dropped.
            const QString key = text.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            found.append(text);
        }
    }
    return found;
}
