/*
 * Checks how the media window turns the rows of the layout table into captions, values and images,
 * and how these look per panel. A test first writes a database, changes its layout rows if needed,
 * and then opens it. The current medium and any changes to its recordings are set up next, because
 * the window picks them up when it is shown. The built fields are then read through the global
 * list MVInfoFields(), which must be empty again after a failed construction.
 */
#include "MedienVerwInfos.h"

#include "CassetteOccupancy.h"
#include "CatalogueSchema.h"
#include "Database.h"
#include "DisplayTexts.h"
#include "DrawColors.h"
#include "MediaWindowFixture.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TMultiSpeedBtn.h"
#include "TMyTable.h"
#include "TPanels.h"

#include <QApplication>
#include <QLabel>

namespace {

class MedienVerwInfosTest : public MediaWindowFixture
{
protected:
    // Returns the first match in list order. The list is sorted by kind and then code, so a code
    // present for several kinds yields the row of the lowest kind. The pointer is borrowed from
    // the list, and an unknown code gives null.
    const TMVInfoField *field(int fieldId) const
    {
        for (const auto &f : MVInfoFields()) {
            if (f->FieldID == fieldId)
                return f.get();
        }
        return nullptr;
    }
};

} // namespace

TEST_F(MedienVerwInfosTest, ANewDatabaseLaysOutTheDesignedColumnsAndTheyFollowTheWidth)
{
    makeDatabase(6, 2);
    openDatabase();
    showWindow(748, 700);
    ASSERT_EQ(MVInfoFields().size(), 11u);

    struct Expected
    {
        int fieldId;
        QRect caption; // empty: no caption
        QString captionText;
        QRect value;
        bool bold, italic;
        // The gap depends on this: the left-aligned caption of 106 ends at 48 + 42 = 90, two
        // pixels before its value at 92, while the right-aligned one of 102 ends at 356 + 75 =
        // 431, six before 437.
        TAlignment captionAlignment;
    };
    // A right-aligned caption ends a few pixels before its value.
    const Expected table[] = {
        { 107, {}, {}, { 48, 2, 468, 16 }, true, false, TAlignment::taLeftJustify },
        { 109, {}, {}, { 48, 18, 308, 16 }, false, true, TAlignment::taLeftJustify },
        { 108, {}, {}, { 48, 34, 150, 16 }, false, false, TAlignment::taLeftJustify },
        { 106, { 48, 50, 42, 16 }, "Datum:", { 92, 50, 150, 16 }, false, false, TAlignment::taLeftJustify },
        { 102, { 356, 18, 75, 16 }, "Zeitindex:", { 437, 18, 70, 16 }, false, false,
            TAlignment::taRightJustify },
        { 114, { 516, 50, 75, 16 }, RecordingColumnTitle(114) + ":", { 597, 50, 70, 16 }, false, false,
            TAlignment::taRightJustify },
    };
    for (const Expected &e : table) {
        // Adds the code to failure messages, since all rows share the same assertions.
        SCOPED_TRACE(e.fieldId);
        const TMVInfoField *f = field(e.fieldId);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(f->Info, nullptr);
        EXPECT_EQ(f->Info->geometry(), e.value);
        EXPECT_EQ(f->Info->font().bold(), e.bold);
        EXPECT_EQ(f->Info->font().italic(), e.italic);
        EXPECT_EQ(f->Info->font().pointSize(), 9);
        EXPECT_TRUE(f->Info->Visible());
        if (e.caption.isNull()) {
            EXPECT_EQ(f->Caption, nullptr);
        } else {
            ASSERT_NE(f->Caption, nullptr);
            EXPECT_EQ(f->Caption->geometry(), e.caption);
            EXPECT_EQ(f->Caption->Caption(), e.captionText);
            EXPECT_EQ(f->Caption->Alignment(), e.captionAlignment);
        }
    }

    // Widening by 100 pixels: the middle column moves 50, the right one 75;
    // the title widens by 50 and each right-hand value by 25.
    window->resize(window->width() + 100, window->height());
    // Lets pending resize and layout events run before any geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(window->PnClient->width(), 848);
    EXPECT_EQ(field(107)->Info->geometry(), QRect(48, 2, 518, 16));
    EXPECT_EQ(field(102)->Caption->geometry(), QRect(406, 18, 75, 16));
    // 437 + 50 = 487 and 70 + 25 = 95, so the right edge goes from 507 to 582. The caption of 114
    // moves from 516 to 591, which keeps the gap of 9 pixels between the columns.
    EXPECT_EQ(field(102)->Info->geometry(), QRect(487, 18, 95, 16));
    EXPECT_EQ(field(114)->Caption->geometry(), QRect(591, 50, 75, 16));
    EXPECT_EQ(field(114)->Info->geometry(), QRect(672, 50, 95, 16));
}

TEST_F(MedienVerwInfosTest, EachPanelShowsItsRecordingsTexts)
{
    makeDatabase(6, 3);
    openDatabase();
    CurrentMedium = mediumNumber(5);
    showWindow();
    ASSERT_EQ(window->Panels1->Count(), 3);
    for (int panel = 0; panel < 3; ++panel) {
        const TAufnInfo *recording = window->PanelRecording(panel);
        ASSERT_NE(recording, nullptr);
        // One label serves all panels, and GetInfo(panel) holds the state that differs between
        // them. Info can be used unchecked because the designed layout has no symbol row, for
        // which it would be null.
        for (const auto &f : MVInfoFields()) {
            SCOPED_TRACE(f->FieldID);
            EXPECT_EQ(
                f->Info->GetInfo(panel)->Caption, RecordingColumnText(f->FieldID, recording, false, true));
            EXPECT_TRUE(f->Info->GetInfo(panel)->Enabled);
        }
    }
    // Fixed texts guard against the comparison above passing when both sides are wrong in the same
    // way.
    EXPECT_EQ(field(107)->Info->GetInfo(1)->Caption, "Das Boot (13)");
    EXPECT_EQ(field(102)->Info->GetInfo(1)->Caption, "0:20:00");
}

TEST_F(MedienVerwInfosTest, RowsOfOneKindSymbolRowsAndUntitledCodesAreReadAsStored)
{
    makeDatabase(6, 2);
    // A symbol row, a row for cassettes only, and a caption for a code
    // without a title.
    sql("INSERT INTO \"TVX2-MVInfoDesign\" (MedienArt, FieldID, Row, Left, DynMove, LabelShow, LabelWidth, "
        "InfoWidth, InfoBackground) VALUES (0, 140, 0, 600, 0, 0, 0, 20, 536870911), "
        "(2, 103, 0, 100, 0, 1, 60, 60, 536870911), (0, 118, 3, 600, 0, 1, 30, 40, 536870911)");
    openDatabase();
    CurrentMedium = mediumNumber(5);
    showWindow();
    // The 11 designed rows plus the 3 inserted ones; rows that are not shown for the current
    // medium are still loaded.
    ASSERT_EQ(MVInfoFields().size(), 14u);

    const TMVInfoField *symbol = field(140);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Info, nullptr);
    EXPECT_EQ(symbol->Caption, nullptr);
    ASSERT_NE(symbol->Image, nullptr);
    EXPECT_EQ(symbol->Image->pos(), QPoint(-1, -1)) << "never placed";

    // Kind 2 sorts behind the rows of kind 0, so this row is the last one.
    const TMVInfoField *cassetteOnly = MVInfoFields().back().get();
    EXPECT_EQ(cassetteOnly->MedienArt, 2) << "sorted by kind, then code";
    EXPECT_FALSE(cassetteOnly->Info->Visible()) << "rows of one kind are not shown, also for cassettes";
    EXPECT_FALSE(cassetteOnly->Caption->Visible());
    EXPECT_EQ(cassetteOnly->Info->pos(), QPoint(-1, -1));

    const TMVInfoField *untitled = field(118);
    ASSERT_NE(untitled->Caption, nullptr);
    // The colon is appended to the title, so an empty title leaves it standing alone.
    EXPECT_EQ(untitled->Caption->Caption(), ":");
    EXPECT_TRUE(untitled->Caption->Visible());
    // The expected colour is resolved through the label's own palette, so the check does not
    // depend on the desktop theme.
    EXPECT_EQ(
        untitled->Info->palette().color(QPalette::Window), ToQColor(clBtnFace, untitled->Info->palette()))
        << "no background colour gives the button face";
}

TEST_F(MedienVerwInfosTest, AFreeLongPlayAreaIsGreyedWithoutNumberButtonsOrEraseMark)
{
    makeDatabase(6, 3);
    openDatabase();
    TMediumInfo *cassette = mediumNumber(5);
    ASSERT_EQ(cassette->MedienArt, MediumKindCassette);
    auto *area = cassette->AufnListe.Item<TAufnInfo>(1);
    area->Kategorie = FreeLongPlayCategory();
    auto *erasable = cassette->AufnListe.Item<TAufnInfo>(2);
    erasable->AufnOpts |= 1u << 1;
    // Must follow the category change, so that the occupancy is worked out with the second
    // recording already a free area.
    ComputeCassetteOccupancy(cassette);
    TRecordingEntryWindows entry;
    // No button is pressed in this test, so the handlers just return fixed values.
    entry.changeRecording = [](TAufnInfo *, bool) { return false; };
    entry.runRecordingInfo = [](TAufnInfo *&) { return quint8(0); };
    SetRecordingEntryWindows(entry);
    CurrentMedium = cassette;
    showWindow();

    EXPECT_EQ(window->Nummer->GetInfo(0)->Caption, "1");
    EXPECT_EQ(window->Nummer->GetInfo(1)->Caption, "") << "free areas carry no running number";
    // The number counts recordings, not panels: the third panel gets 2 because the free area
    // between is skipped.
    EXPECT_EQ(window->Nummer->GetInfo(2)->Caption, "2");
    EXPECT_FALSE(field(107)->Info->GetInfo(1)->Enabled);
    EXPECT_FALSE(field(106)->Caption->GetInfo(1)->Enabled);
    EXPECT_TRUE(field(107)->Info->GetInfo(2)->Enabled);
    EXPECT_FALSE(window->BtnInfo->GetInfo(1)->Enabled);
    EXPECT_FALSE(window->BtnKopieren->GetInfo(1)->Enabled);
    EXPECT_TRUE(window->BtnAendern->GetInfo(1)->Enabled);
    // The same buttons stay enabled on an ordinary recording, which ties the disabled state to the
    // free area.
    EXPECT_TRUE(window->BtnInfo->GetInfo(2)->Enabled);
    EXPECT_FALSE(window->ImgGeloescht->GetInfo(0)->Visible);
    EXPECT_FALSE(window->ImgGeloescht->GetInfo(1)->Visible);
    EXPECT_TRUE(window->ImgGeloescht->GetInfo(2)->Visible);
}

TEST_F(MedienVerwInfosTest, AMissingFieldOfTheLayoutTableIsATableErrorAndNoWindow)
{
    makeDatabase(2, 1);
    {
        // The layout table of an older program, without its last field.
        auto db = engine::Database::open(folder() + "DB");
        // Taken by value, so removing a field changes this copy and not the catalogue's own
        // definition.
        for (engine::TableDef table : CatalogueTables()) {
            if (table.name != "TVX2-MVInfoDesign")
                continue;
            table.fields.removeLast();
            db->dropTable(table.name);
            db->createTable(table);
        }
    }
    openDatabase();
    try {
        // Constructed directly so that the exception reaches the handler below.
        TFrmMedienVerw broken;
        FAIL() << "the window was made";
    } catch (const ETabError &error) {
        EXPECT_EQ(error.Kind, TabErrorKind::FieldMissing);
        EXPECT_EQ(error.FieldName, "InfoBackground");
    }
    // A constructor that throws never gets its destructor run, so the window pointer, the listener
    // slot and the field list must be left clear by the failed construction itself.
    EXPECT_EQ(FrmMedienVerw(), nullptr);
    EXPECT_EQ(ChangeListener(ChangeListenerSlot::MediaWindow), nullptr);
    EXPECT_TRUE(MVInfoFields().empty());
}
