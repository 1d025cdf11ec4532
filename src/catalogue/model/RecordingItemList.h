/*
 * Carries records between a database table and sorted lists in memory. Load fills the lists from
 * one recording's rows, Add puts in new records, and Save turns the flags Geaendert and Geloescht
 * into row writes. The same pointer sits in all three lists but is freed by the number list alone,
 * so that one has to be emptied last. The search cache built by LoadAll holds objects of its own,
 * so what ByLfdNr returns is not the record in the lists, even for the same number.
 */
#pragma once

#include "Collation.h"
#include "Database.h"
#include "EngineError.h"
#include "ModelTables.h"
#include "TAufnInfo.h"
#include "TMyTable.h"
#include "TSortList.h"
#include "TableWrites.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

struct TAufnInfo;

// What the music titles and the scenes of a recording have in common: the
// records of one recording at a time in three lists (by number, owning; by
// position; by display text), an all-rows cache for searching, and the
// batch save. The two modules differ only in their record; Traits<T>
// supplies what does:
//   static QString TableName();
//   static QStringList TextFieldNames();      // the fields after Laenge
//   static const QString &DisplayText(const T &);
//   static void ReadTexts(T &, const TMyTable &, const std::vector<int> &);
//   static void WriteTexts(const T &, TMyTable &, const std::vector<int> &);
//   static QString UnsavedRecordingMessage();
template<class T, class Traits> class RecordingItemList
{
public:
    RecordingItemList()
        : m_byNumber(CompareNumbers, true, DeleteRecord<T>, DisplayName)
        , m_byPosition(ComparePositions, false, nullptr, DisplayName)
        , m_byText(CompareTexts, false, nullptr, DisplayName)
    { }
    RecordingItemList(const RecordingItemList &) = delete;
    RecordingItemList &operator=(const RecordingItemList &) = delete;

    TSortList &ByNumber() { return m_byNumber; }
    TSortList &ByPosition() { return m_byPosition; }
    TSortList &ByText() { return m_byText; }
    // Null until LoadAll has run, and again after Save or Clear, which free the cached records;
    // pointers into the cache must not be kept across those calls.
    TSortList *AllRows() { return m_all.get(); }

    // The new record is in no list yet and belongs to the caller until Add takes it over.
    static T *New(TAufnInfo *recording)
    {
        auto *item = new T;
        item->Aufnahme = recording;
        return item;
    }

    void Add(T *item)
    {
        // The flag is what makes Save write the record. Load bypasses Add, because its records
        // already have rows.
        item->Geaendert = true;
        item->Geloescht = false;
        m_byNumber.Add(item);
        m_byPosition.Add(item);
        m_byText.Add(item);
    }

    void Clear()
    {
        m_byPosition.Clear();
        m_byText.Clear();
        m_byNumber.Clear();
        m_all.reset();
    }

    void Load(TAufnInfo *recording)
    {
        // The borrowing lists go first, so they never hold pointers to freed records. Changes not
        // yet saved are lost here; the search cache stays.
        m_byPosition.Clear();
        m_byText.Clear();
        m_byNumber.Clear();
        // Sorting is off while rows are added, so the lists need not keep order at each insertion.
        SetSorting(false);
        // A recording that was never stored has no rows; rows numbered 0 or
        // -1 belong to no recording.
        if (recording && recording->LfdNr > 0) {
            TMyTable *table = ModelTable(Traits::TableName());
            const Fields fields = FieldsOf(*table);
            table->setIndexName(QStringLiteral("IdxAufnTime"));
            // The same number as lower and upper bound leaves just this recording's rows.
            table->setRange({ recording->LfdNr }, { recording->LfdNr });
            try {
                for (table->first(); !table->eof(); table->next()) {
                    T *item = ReadItem(*table, fields);
                    item->Aufnahme = recording;
                    m_byNumber.Add(item);
                    m_byPosition.Add(item);
                    m_byText.Add(item);
                }
            } catch (...) {
                // The table must not keep the range and index after a failure, nor the lists stay
                // unsorted. Records read before the error remain in the lists.
                RestoreOrder(*table);
                SetSorting(true);
                throw;
            }
            RestoreOrder(*table);
        }
        SetSorting(true);
    }

    // Writes every changed or deleted record as one transaction. Memory
    // changes (new numbers, cleared flags, the dropped cache) follow only
    // once the transaction is committed, so a failure leaves the rows and
    // the lists as they were.
    void Save()
    {
        // The number list also holds the records marked as deleted, which Save needs to find their
        // rows.
        std::vector<T *> items;
        items.reserve(size_t(m_byNumber.Count()));
        for (int i = 0; i < m_byNumber.Count(); ++i)
            items.push_back(m_byNumber.template Item<T>(i));
        for (const T *item : items) {
            // Checked for all records before the first write, because each row stores its
            // recording's number and a recording below 1 has none yet. Deleted records are exempt,
            // as they write no such link.
            if (!item->Geloescht && item->Geaendert && (!item->Aufnahme || item->Aufnahme->LfdNr < 1))
                throw EDatabaseError(Traits::UnsavedRecordingMessage());
        }

        TMyTable *table = ModelTable(Traits::TableName());
        const Fields fields = FieldsOf(*table);
        table->cancelRange();
        table->setIndexName(QString());

        // Collected during the writes and applied to the records only after the commit. A rollback
        // would otherwise leave records with numbers whose rows do not exist.
        std::vector<std::pair<T *, int>> numbered;
        std::vector<T *> written;
        try {
            engine::Transaction transaction(*table->database());
            for (T *item : items) {
                if (item->Geloescht) {
                    // A record that was added and deleted without a save in between has no number,
                    // so there is nothing to remove.
                    if (item->LfdNr > 0 && table->findKey({ item->LfdNr }))
                        table->remove();
                } else if (item->Geaendert) {
                    if (item->LfdNr > 0 && table->findKey({ item->LfdNr }))
                        table->edit();
                    else
                        table->append();
                    table->setValue(fields.aufnNr, item->Aufnahme->LfdNr);
                    table->setValue(fields.timeCode, item->TimeCode);
                    table->setValue(fields.laenge, item->Laenge);
                    Traits::WriteTexts(*item, *table, fields.texts);
                    table->post();
                    // The number is read back after post, when the new row has been stored. A
                    // record with LfdNr 0 whose row gets 57, say, is kept here as the pair of
                    // record and 57.
                    if (item->LfdNr < 1)
                        numbered.emplace_back(item, int(table->asInteger(fields.lfdNr)));
                    written.push_back(item);
                }
            }
            transaction.commit();
        } catch (...) {
            // The transaction object was already destroyed on leaving the try block; what may
            // remain is a row opened by edit or append but not posted.
            CancelPendingRow(table);
            throw;
        }

        for (T *item : written)
            item->Geaendert = false;
        for (const auto &[item, number] : numbered)
            item->LfdNr = number;
        // LfdNr is the sort key of this list, so changing it in place can leave records in the
        // wrong position.
        if (!numbered.empty())
            m_byNumber.Resort();
        // The cached copies still show the rows as they were before; the next LoadAll reads them
        // again.
        m_all.reset();
    }

    void LoadAll(TAufnInfo *(*findRecording)(int))
    {
        // An existing cache is kept as it is, and findRecording is then not called.
        if (m_all)
            return;
        auto all = std::make_unique<TSortList>(CompareNumbers, true, DeleteRecord<T>, DisplayName);
        TMyTable *table = ModelTable(Traits::TableName());
        const Fields fields = FieldsOf(*table);
        table->cancelRange();
        table->setIndexName(QString());
        all->SetSorted(false);
        for (table->first(); !table->eof(); table->next()) {
            T *item = ReadItem(*table, fields);
            item->Aufnahme = findRecording(int(table->asInteger(fields.aufnNr)));
            all->Add(item);
        }
        all->SetSorted(true);
        // Assigned only once every row is read, so a failed read leaves no partial cache that a
        // later call would take for complete.
        m_all = std::move(all);
    }

    T *ByLfdNr(int number) const
    {
        if (!m_all)
            return nullptr;
        // A search needs an object to compare with; only its number is filled in, as the cache is
        // ordered by CompareNumbers.
        T key;
        key.LfdNr = number;
        int index = 0;
        return m_all->Find(&key, index) ? m_all->template Item<T>(index) : nullptr;
    }

    static int CompareNumbers(const void *a, const void *b, intptr_t) { return CompareByLfdNr<T>(a, b, 0); }

    // Positions less than half a second apart count as equal.
    static int ComparePositions(const void *a, const void *b, intptr_t)
    {
        // At 10.0 against 10.4 the difference of -0.4 rounds to zero, so the two are equal; at
        // 10.0 against 10.6 it rounds to -1 and the first one precedes.
        return CompareThreeWay(
            std::nearbyint(static_cast<const T *>(a)->TimeCode - static_cast<const T *>(b)->TimeCode), 0.0);
    }

    static int CompareTexts(const void *a, const void *b, intptr_t)
    {
        return engine::compareGerman(
            Traits::DisplayText(*static_cast<const T *>(a)), Traits::DisplayText(*static_cast<const T *>(b)));
    }

private:
    struct Fields
    {
        int lfdNr = 0;
        int aufnNr = 0;
        int timeCode = 0;
        int laenge = 0;
        // In the order of Traits::TextFieldNames, which ReadTexts and WriteTexts must follow when
        // they pick an index.
        std::vector<int> texts;
    };

    static void DisplayName(const void *item, QString &text)
    {
        text = Traits::DisplayText(*static_cast<const T *>(item));
    }

    // Looks the columns up by name once, so the row loops can work with indices.
    static Fields FieldsOf(const TMyTable &table)
    {
        Fields fields;
        fields.lfdNr = table.FieldIndex(QStringLiteral("LfdNr"), true);
        fields.aufnNr = table.FieldIndex(QStringLiteral("AufnNr"), true);
        fields.timeCode = table.FieldIndex(QStringLiteral("TimeCode"), true);
        fields.laenge = table.FieldIndex(QStringLiteral("Laenge"), true);
        for (const QString &name : Traits::TextFieldNames())
            fields.texts.push_back(table.FieldIndex(name, true));
        return fields;
    }

    static T *ReadItem(const TMyTable &table, const Fields &fields)
    {
        // Frees the record if reading a column throws; on success the caller takes ownership and
        // still has to set Aufnahme.
        auto item = std::make_unique<T>();
        item->LfdNr = qint32(table.asInteger(fields.lfdNr));
        item->TimeCode = table.asFloat(fields.timeCode);
        item->Laenge = table.asFloat(fields.laenge);
        Traits::ReadTexts(*item, table, fields.texts);
        return item.release();
    }

    static void RestoreOrder(TMyTable &table)
    {
        table.cancelRange();
        table.setIndexName(QString());
    }

    void SetSorting(bool sorted)
    {
        m_byNumber.SetSorted(sorted);
        m_byPosition.SetSorted(sorted);
        m_byText.SetSorted(sorted);
    }

    // Declared first and therefore destroyed last, after the lists that borrow its records.
    TSortList m_byNumber;
    TSortList m_byPosition;
    TSortList m_byText;
    std::unique_ptr<TSortList> m_all;
};
