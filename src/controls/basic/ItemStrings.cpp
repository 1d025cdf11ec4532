/*
 * Builds the shared list operations on the virtual primitives, so they work over any item store.
 */
#include "ItemStrings.h"

int ItemStrings::AddObject(const QString &text, void *object)
{
    // Read before inserting: with 3 items the new one goes in at 3.
    const int index = Count();
    InsertObject(index, text, object);
    return index;
}

void ItemStrings::AddStrings(const QStringList &texts)
{
    for (const QString &text : texts)
        Add(text);
}

int ItemStrings::IndexOf(const QString &text) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (Get(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Compares pointer values, so IntToObject(0) also matches an item added without an object.
int ItemStrings::IndexOfObject(const void *object) const
{
    const int count = Count();
    for (int i = 0; i < count; ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

QStringList ItemStrings::Texts() const
{
    QStringList texts;
    const int count = Count();
    for (int i = 0; i < count; ++i)
        texts.append(Get(i));
    return texts;
}
