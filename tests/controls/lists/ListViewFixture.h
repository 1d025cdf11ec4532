/*
 * Provides a form with a sortable list view over plain records, for tests to derive from. The view
 * holds pointers into the record vector, and its handlers cast them back to fetch cell texts and
 * to compare. A test calls fill for rows and show for a visible window, then reads the order or
 * asks for points to click.
 */
#pragma once

#include "TSortListView.h"

#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace listfixture {

struct Rec
{
    // Runs from 1 without gaps or repeats in fill, so it identifies a record and settles every
    // tie.
    int number;
    QString title;
    QString place;
};

// The values differ from the column positions 0 to 2, so a position used in place of a tag matches
// none of them.
enum Tag { TagNumber = 10, TagTitle = 11, TagPlace = 12 };

// Compares instead of subtracting, which could overflow for numbers far apart.
inline int threeWay(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A form with a list view of three columns whose events read records, as
// the program's windows do: columns are known by their Tag, ties broken by
// the number, the direction applied by the comparison.
class ListViewFixture : public ::testing::Test
{
protected:
    // May be called again within a test: assigning the new form deletes the old one together with
    // its view.
    void SetUp() override
    {
        form = std::make_unique<QWidget>();
        form->setObjectName("FrmTest");
        form->resize(400, 300);
        view = new TSortListView(form.get());
        view->setObjectName("LvTest");
        view->setGeometry(0, 0, 400, 300);
        view->AddColumn("Nr.", 50, Qt::AlignRight, TagNumber);
        view->AddColumn("Titel", 150, Qt::AlignLeft, TagTitle);
        view->AddColumn("Ort", 100, Qt::AlignLeft, TagPlace);
        view->OnGetCellText = [](TSortListView *sender, int col, int row, bool, QString &text) {
            const Rec *rec = static_cast<const Rec *>(sender->GetItem(row));
            // The column is looked up by its current position, so the text stays right after
            // columns were reordered. A tag not listed leaves the text untouched.
            switch (sender->Columns()[col]->Tag) {
            case TagNumber:
                text = QString::number(rec->number);
                break;
            case TagTitle:
                text = rec->title;
                break;
            case TagPlace:
                text = rec->place;
                break;
            }
        };
        view->OnCompare = [](TSortListView *sender, void *a, void *b, int &compare) {
            const Rec *ra = static_cast<const Rec *>(a);
            const Rec *rb = static_cast<const Rec *>(b);
            const int tag = sender->Columns()[sender->SortColumn]->Tag;
            // Stays 0 for the number column, which is thus sorted by the tie-break alone.
            compare = 0;
            if (tag == TagTitle)
                compare = QString::compare(ra->title, rb->title);
            else if (tag == TagPlace)
                compare = QString::compare(ra->place, rb->place);
            if (compare == 0)
                compare = threeWay(ra->number, rb->number);
            // Turns the tie-break as well: in descending order, equal titles run from the higher
            // number to the lower.
            if (sender->SortDescending)
                compare = -compare;
        };
    }

    void fill(int count)
    {
        static const char *titles[] = { "Delta", "Alpha", "Echo", "Bravo", "Charlie" };
        static const char *places[] = { "Köln", "Bonn", "Aachen" };
        records.clear();
        // The view gets addresses of the elements, so the vector must be complete before the first
        // AddItem and must not grow afterwards.
        records.reserve(size_t(count));
        // Titles repeat every 5 records and places every 3, so record 7 is "Alpha" in "Bonn" and
        // ten records hold each title twice.
        for (int i = 0; i < count; ++i)
            records.push_back({ i + 1, titles[i % 5], places[i % 3] });
        view->BeginUpdate();
        for (Rec &rec : records)
            view->AddItem(&rec);
        view->EndUpdate();
    }

    void show()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    std::vector<int> order() const
    {
        std::vector<int> numbers;
        for (int i = 0; i < view->GetItemCount(); ++i)
            numbers.push_back(static_cast<const Rec *>(view->GetItem(i))->number);
        return numbers;
    }

    int numberAt(int row) const
    {
        const Rec *rec = static_cast<const Rec *>(view->GetItem(row));
        // An item that is null gives -1, which no record has as its number.
        return rec ? rec->number : -1;
    }

    // Centre of a row in viewport coordinates.
    QPoint rowPoint(int row, int x = 20) const
    {
        // Counts from the first visible row: row 5 with top row 3 and height 20 gives 2 * 20 + 10
        // = 50.
        return { x, (row - view->GetTopIndex()) * view->RowHeightInUse() + view->RowHeightInUse() / 2 };
    }

    QPoint headerPoint(int col) const
    {
        const TSLVHeaderSection *section = view->Columns()[col];
        // Subtracts the scroll offset: a section at 50, 150 wide, in a header scrolled by 30 has
        // its centre at 95.
        return { section->Left() + section->Width() / 2 - view->Header()->Offset(),
            view->Header()->height() / 2 };
    }

    std::unique_ptr<QWidget> form;
    TSortListView *view = nullptr;
    std::vector<Rec> records;
};

} // namespace listfixture
