#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The target of the catalogue lists' fill operations: a list of texts that
// carry an object each, such as a combo box's items or a list view's rows.
// The catalogue holds no widgets; the control library adapts its widgets to
// this interface.
class ObjectStrings
{
public:
    virtual ~ObjectStrings() = default;
    virtual void Clear() = 0;
    virtual void AddObject(const QString &text, void *object) = 0;
};

// A plain in-memory ObjectStrings, for headless callers and tests.
class ObjectStringList : public ObjectStrings
{
public:
    struct Entry
    {
        QString text;
        void *object = nullptr;
        bool operator==(const Entry &) const = default;
    };

    void Clear() override { m_entries.clear(); }
    void AddObject(const QString &text, void *object) override { m_entries.append({ text, object }); }

    int Count() const { return int(m_entries.size()); }
    const Entry &At(int index) const { return m_entries.at(index); }
    const QList<Entry> &Entries() const { return m_entries; }
    QStringList Texts() const
    {
        QStringList texts;
        for (const Entry &entry : m_entries)
            texts.append(entry.text);
        return texts;
    }

private:
    QList<Entry> m_entries;
};
