#pragma once

#include <QList>
#include <QString>

// The items of a list view as the catalogue's fill and search routines see
// them: a caption and a data pointer per item, and deletion. The catalogue
// holds no widgets; the list views of the windows adapt to this interface.
class ListViewItems
{
public:
    virtual ~ListViewItems() = default;
    virtual int Count() const = 0;
    virtual QString Caption(int index) const = 0;
    virtual void *Data(int index) const = 0;
    virtual void Delete(int index) = 0;
};

// A plain in-memory ListViewItems, for headless callers and tests.
class ListViewItemList : public ListViewItems
{
public:
    struct Item
    {
        QString caption;
        void *data = nullptr;
        bool operator==(const Item &) const = default;
    };

    void Add(const QString &caption, void *data = nullptr) { m_items.append({ caption, data }); }
    int Count() const override { return int(m_items.size()); }
    QString Caption(int index) const override { return m_items.at(index).caption; }
    void *Data(int index) const override { return m_items.at(index).data; }
    void Delete(int index) override { m_items.removeAt(index); }
    const QList<Item> &Items() const { return m_items; }

private:
    QList<Item> m_items;
};
