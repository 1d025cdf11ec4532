#pragma once

// A sample database in a temporary folder, opened as the program opens it
// (with its pictograms), arranged into two locations and two projects, and
// the organizing window over it. Reopen reads everything back from a fresh
// open.

#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "LongPlayAreas.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "SampleDatabaseFixture.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TDMPiktogramme.h"
#include "TFrmOrganisieren.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TPlaceTreeView.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TSortListView.h"
#include "TStandortInfo.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <functional>
#include <memory>
#include <vector>

// The default pictures drawn at build time, so that the sample's pictograms
// differ from one another as a new database's do.
inline QString DefaultBitmapFolder()
{
#ifdef TVX_BITMAPS_DIR
    return QStringLiteral(TVX_BITMAPS_DIR);
#else
    return QString();
#endif
}

class OrganizingFixture : public SampleDatabaseFixture
{
protected:
    // The base's sample has, by number: 1 internal, 2 external, 3 and 4
    // DVD, 5 and 6 cassettes, two recordings each.
    void SetUp() override
    {
        SetBitmapFolder(DefaultBitmapFolder());
        SampleDatabaseFixture::SetUp();
        Arrange();
    }

    void TearDown() override
    {
        window.reset();
        ClearRecordingEntryWindows();
        SampleDatabaseFixture::TearDown();
        SetBitmapFolder(QString());
    }

    // The window goes first: it holds nothing of the catalogue across an
    // open.
    void Reopen()
    {
        const bool shown = window != nullptr;
        window.reset();
        CloseDatabaseFiles();
        Open();
        if (shown)
            ShowWindow(TFrmOrganisieren::PageStandorte);
    }

    // "Keller" holds the external medium 2 and the cassette 5, "Regal" the
    // DVD 3; the rest stand at the default location. The DVD 3 and the
    // cassettes belong to "Urlaub", the DVD 4 to "Archiv". The cassette 6
    // ends with a free LongPlay area.
    virtual void Arrange()
    {
        TStandortInfo *keller = AddStandort(QStringLiteral("Keller"));
        TStandortInfo *regal = AddStandort(QStringLiteral("Regal"));
        TProjektInfo *urlaub = AddProjekt(QStringLiteral("Urlaub"));
        TProjektInfo *archiv = AddProjekt(QStringLiteral("Archiv"));
        MoveMediaToStandort({ Medium(2), Medium(5) }, keller);
        MoveMediaToStandort({ Medium(3) }, regal);
        MoveMediaToProjekt({ Medium(3), Medium(5), Medium(6) }, urlaub);
        MoveMediaToProjekt({ Medium(4) }, archiv);
        TMediumInfo *cassette = Medium(6);
        const TAufnInfo *last = cassette->AufnListe.Item<TAufnInfo>(cassette->AufnListe.Count() - 1);
        TAufnInfo *area = NewAufnInfo(CategoryByNumber(0));
        area->Medium = cassette;
        area->Titel = FreeLongPlayAreaTitle();
        area->TimeCode = last->TimeCode + last->Laenge;
        area->Laenge = 600;
        area->AufnOpts = (1u << AufnOptLongPlay) | (1u << AufnOptErasable);
        SaveRecording(area, true);
        EnterRecording(area);
        AddRecordingToMediumList(area);
    }

    static TMediumInfo *Medium(int number) { return MediumByNumber(QString(), number); }
    static TStandortInfo *Location(const QString &name) { return StandortByName(name); }
    static TAufnInfo *RecordingOn(int medium, int n) { return Medium(medium)->AufnListe.Item<TAufnInfo>(n); }
    static int MediaCount(const QString &location) { return Location(location)->Medien.Count(); }

    void ShowWindow(int page, int width = 1000, int height = 700)
    {
        window = std::make_unique<TFrmOrganisieren>();
        window->resize(width, height);
        window->show();
        window->ShowView(page);
        QApplication::processEvents();
    }

    // The texts of a tree, every node expanded: one line per node, indented
    // by two spaces a level.
    static QStringList TreeTexts(QTreeWidget *tree)
    {
        QStringList lines;
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
            item->setExpanded(true);
            lines.append(QString(depth * 2, QLatin1Char(' ')) + item->text(0));
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    static QTreeWidgetItem *Item(TPlaceTreeView *tree, const TOrgNode &node)
    {
        QTreeWidgetItem *item = tree->FindNode(node);
        if (item)
            for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
                parent->setExpanded(true);
        QApplication::processEvents();
        return item;
    }

    // Drags with the mouse from the node of one tree to the node of another
    // (or the same) tree, as the user would; `during` sees the cursor over
    // the target before the button is released.
    static void Drag(TPlaceTreeView *from, const TOrgNode &dragged, TPlaceTreeView *to, const TOrgNode &onto,
        const std::function<void(Qt::CursorShape)> &during = {})
    {
        DragItems(from, Item(from, dragged), to, Item(to, onto), during);
    }

    // The same between two items of any trees of the window.
    static void DragItems(QTreeWidget *from, QTreeWidgetItem *source, QTreeWidget *to,
        QTreeWidgetItem *target, const std::function<void(Qt::CursorShape)> &during = {})
    {
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        from->scrollToItem(source);
        to->scrollToItem(target);
        const QPoint start = from->visualItemRect(source).center();
        const QPoint end = from->viewport()->mapFromGlobal(
            to->viewport()->mapToGlobal(to->visualItemRect(target).center()));
        QTest::mousePress(from->viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(from->viewport(), start + QPoint(0, QApplication::startDragDistance() + 2));
        QTest::mouseMove(from->viewport(), end);
        if (during)
            during(from->viewport()->cursor().shape());
        QTest::mouseRelease(from->viewport(), Qt::LeftButton, {}, end);
        QApplication::processEvents();
    }

    // A point of the list's viewport on that row.
    static QPoint RowPoint(const TSortListView *list, int row)
    {
        for (int y = 0; y < list->viewport()->height(); ++y)
            if (list->ItemAtPos(10, y) == row)
                return { 10, y + 2 };
        ADD_FAILURE() << "row " << row << " is not shown";
        return {};
    }

    // Media of the list clicked as the user selects them, in this order:
    // the first plainly, the others with Ctrl.
    static void SelectMedia(TSortListView *list, const std::vector<int> &numbers)
    {
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        for (int number : numbers) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, RowPoint(list, number - 1));
            modifiers = Qt::ControlModifier;
        }
    }

    // A right click on the row and the menu it asks for.
    static void RightClickRow(TSortListView *list, int row)
    {
        const QPoint at = RowPoint(list, row);
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
    }

    // The image of the pictogram list that the node's icon shows: the first
    // one equal to it, -1 for no icon, -2 for a picture not in the list.
    static int PictureOf(const QTreeWidgetItem *item)
    {
        const QIcon icon = item->icon(0);
        if (icon.isNull())
            return -1;
        const QImage shown = icon.pixmap(QSize(PictogramSize, PictogramSize))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const MaskedImageList &images = DMPiktogramme->ILPiktogramme;
        for (int index = 0; index < images.Count(); ++index)
            if (images.Image(index).convertToFormat(QImage::Format_ARGB32_Premultiplied) == shown)
                return index;
        return -2;
    }
    static int CategoryPicture(const TAufnInfo *recording)
    {
        return TDMPiktogramme::ImageIndexOf(recording->Kategorie->PicNr);
    }

    static TOrgNode Node(const TStandortInfo *location) { return { 0, location->LfdNr }; }
    static TOrgNode Node(const TProjektInfo *project) { return { 0, project->LfdNr }; }
    static TOrgNode Node(const TMediumInfo *medium) { return { 1, medium->LfdNr }; }
    static TOrgNode Node(const TAufnInfo *recording) { return { 2, recording->LfdNr }; }

    // Made before the database opens, which loads the pictograms into it.
    std::unique_ptr<TDMPiktogramme> pictograms = std::make_unique<TDMPiktogramme>();
    std::unique_ptr<TFrmOrganisieren> window;
};

// Acts on the modal dialog of the class once it is shown; the action must
// close it.
template<class Dialog> void WhenShown(const std::function<void(Dialog &)> &act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
        if (QApplication::activeModalWidget() == dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
}
