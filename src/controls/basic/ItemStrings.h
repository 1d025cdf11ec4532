#pragma once

#include "EListError.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

// The item list of a combo or list box as the forms use it: each item is a
// display text with an object, a data pointer or a small number stored as
// one. The items never own their objects.
class ItemStrings
{
public:
    virtual ~ItemStrings() = default;

    virtual int Count() const = 0;
    virtual QString Get(int index) const = 0;
    virtual void *GetObject(int index) const = 0;
    virtual void Put(int index, const QString &text) = 0;
    virtual void PutObject(int index, void *object) = 0;
    virtual void InsertObject(int index, const QString &text, void *object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    QString operator[](int index) const { return Get(index); }
    void Insert(int index, const QString &text) { InsertObject(index, text, nullptr); }
    // Both return the index of the new item.
    int Add(const QString &text) { return AddObject(text, nullptr); }
    int AddObject(const QString &text, void *object);
    void AddStrings(const QStringList &texts);
    // Compares without regard to case; -1 when absent.
    int IndexOf(const QString &text) const;
    int IndexOfObject(const void *object) const;
    QStringList Texts() const;
};

// A small number carried as an item's object, and back.
inline void *IntToObject(int value)
{
    return reinterpret_cast<void *>(static_cast<intptr_t>(value));
}
inline int ObjectToInt(const void *object)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(object));
}

// Where a combo or list widget keeps an item's object, and how.
constexpr int ItemObjectRole = Qt::UserRole;
inline QVariant ItemObjectData(void *object)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(object));
}
inline void *ItemObjectOf(const QVariant &data)
{
    return reinterpret_cast<void *>(data.value<quintptr>());
}

// The list-index error of the item lists: "Listenindex überschreitet das
// Maximum (<index>)".
inline EListError ListIndexError(int index)
{
    return EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
}
