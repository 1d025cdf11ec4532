#include "TFrmMedienVerw.h"

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "FileDialogFolder.h"
#include "LookupCaches.h"
#include "MediaWindowFixture.h"
#include "MedienVerwInfos.h"
#include "MediumDeletion.h"
#include "NumEdit.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMultiSpeedBtn.h"
#include "TPanels.h"
#include "TUseBar.h"
#include "TZorGroupBox.h"
#include "ValueLabel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

namespace {

// Gathers the input helpers the tests share; window, makeDatabase, sql and the other unqualified
// helpers come from the fixture it derives from.
class MediaWindowTest : public MediaWindowFixture
{
protected:
    // Reads the shared CurrentMedium and not a label of the window, so it proves which medium is
    // current. What the fields display needs checks of its own. Without a medium it gives "-", so
    // a comparison fails readably instead of formatting a null pointer.
    QString shownNumber() const
    {
        return CurrentMedium ? MediumNumberText(CurrentMedium) : QStringLiteral("-");
    }

    // Sends the key straight to the number field, after giving it the focus again, because an
    // earlier step may have left the focus elsewhere.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        window->NEMediumNr->setFocus();
        QTest::keyClick(window->NEMediumNr, Qt::Key(k), modifiers);
    }

    // Clicks a per-panel button as the user would: the real instance on
    // the visible panel.
    void clickPanelButton(TMultiSpeedBtn *multi, int slot)
    {
        // The instances are asked for anew on each click, so a refill of the panels between two
        // clicks does no harm here.
        const QList<TImgSpeedBtn *> buttons = multi->Instances();
        // ASSERT_GT leaves only this helper, not the test that called it. The test then goes on
        // without the click and shows the failure a second time in its log.
        ASSERT_GT(buttons.size(), slot);
        QTest::mouseClick(buttons[slot], Qt::LeftButton);
    }

    // The point is in the coordinates of Panels1, so mouse events made with it must be sent to
    // Panels1 and not to the window.
    QPoint panelPoint(int slot) const { return window->Panels1->PanelRect(slot).center(); }

    // Optional pictures for looking at the window: TVX_SHOT_DIR=folder.
    void shot(const QString &name)
    {
        // An unset variable gives an empty string and no picture is written. The events are
        // processed either way, so a test runs the same with and without pictures.
        const QString dir = qEnvironmentVariable("TVX_SHOT_DIR");
        QApplication::processEvents();
        if (!dir.isEmpty())
            window->grab().save(QDir(dir).filePath(name + ".png"));
    }
};

} // namespace

TEST_F(MediaWindowTest, TheNumberFieldButtonsAndPrefixBoxMoveThroughTheMedia)
{
    makeDatabase(12, 1, { "[Medien-Nummern]", "Eindeutig=0", "Vornullen=1", "Ziffern=3" });
    // The order of the two updates matters. The second brings numbers 7 to 12 down to 1 to 6, for
    // example 8 to CD-002; run first, it would leave all twelve rows matching Nummer <= 6 and the
    // other update would turn them all into AB.
    sql("UPDATE \"TVX2-Medien\" SET Praefix = 'AB' WHERE Nummer <= 6");
    sql("UPDATE \"TVX2-Medien\" SET Praefix = 'CD', Nummer = Nummer - 6 WHERE Nummer > 6");
    openDatabase();
    showWindow();
    EXPECT_EQ(shownNumber(), "AB-001") << "the first medium without a current one";
    EXPECT_EQ(window->CBMediumPraefix->currentText(), "AB");
    EXPECT_EQ(window->NEMediumNr->text(), "001");
    EXPECT_EQ(window->LbMediumTrenner->text(), "-");
    // On the very first medium everything leading back is off, for the number as well as for the
    // prefix, while the ways forward stay on.
    EXPECT_FALSE(window->BtnMediumNrFirst->isEnabled());
    EXPECT_FALSE(window->BtnMediumNrPrior->isEnabled());
    EXPECT_TRUE(window->BtnMediumNrNext->isEnabled());
    EXPECT_FALSE(window->BtnMediumPraeFirst->isEnabled());
    EXPECT_TRUE(window->BtnMediumPraeLast->isEnabled());

    // One key press and the medium it must lead to. Each step starts where the one before it
    // ended, so rows cannot be moved or dropped without working out the later ones again.
    struct Step
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *expected;
    };
    // Plain Up and PageUp go one medium forward, Down one back, and at the end of a prefix the
    // step crosses into the next: AB-006 is followed by CD-001. Ctrl stays within the prefix, so
    // Ctrl+Down on CD-001 does not move. Shift goes to the ends of the whole list, as the jump
    // from CD-001 to AB-001 shows. The last row checks that Down on the first medium stays there.
    const Step steps[] = {
        { Qt::Key_Up, Qt::NoModifier, "AB-002" },
        { Qt::Key_PageUp, Qt::NoModifier, "AB-003" },
        { Qt::Key_Down, Qt::NoModifier, "AB-002" },
        { Qt::Key_Up, Qt::ControlModifier, "AB-006" },
        { Qt::Key_Up, Qt::NoModifier, "CD-001" },
        { Qt::Key_Down, Qt::ControlModifier, "CD-001" },
        { Qt::Key_Up, Qt::ShiftModifier, "CD-006" },
        { Qt::Key_PageDown, Qt::ControlModifier, "CD-001" },
        { Qt::Key_Down, Qt::ShiftModifier, "AB-001" },
        { Qt::Key_Down, Qt::NoModifier, "AB-001" },
    };
    for (const Step &step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(shownNumber(), step.expected) << step.key << " " << int(step.modifiers);
    }

    // A number typed with Enter, the nearest medium of the chosen prefix.
    window->NEMediumNr->setFocus();
    // Selecting the old "001" lets the typed 4 replace it. The number is then shown padded to
    // "004".
    window->NEMediumNr->selectAll();
    QTest::keyClicks(window->NEMediumNr, "4");
    QTest::keyClick(window->NEMediumNr, Qt::Key_Return);
    EXPECT_EQ(shownNumber(), "AB-004");
    EXPECT_EQ(window->NEMediumNr->text(), "004");
    // Setting the index in code does not emit activated, which QComboBox sends only for a choice
    // by the user. The test therefore emits it itself. The number 4 is kept across the change of
    // prefix, so AB-004 leads to CD-004.
    window->CBMediumPraefix->setCurrentIndex(window->CBMediumPraefix->findText("CD"));
    emit window->CBMediumPraefix->activated(window->CBMediumPraefix->currentIndex());
    EXPECT_EQ(shownNumber(), "CD-004");

    QTest::mouseClick(window->BtnMediumNrLast, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "CD-006");
    EXPECT_FALSE(window->BtnMediumNrLast->isEnabled());
    EXPECT_FALSE(window->BtnMediumNrNext->isEnabled());
    EXPECT_TRUE(window->BtnMediumPraeFirst->isEnabled());
    EXPECT_FALSE(window->BtnMediumPraeLast->isEnabled());
    // From CD-006 the prefix button goes back to the first number of CD. One single step back from
    // there leaves the prefix and lands on the highest number of AB.
    QTest::mouseClick(window->BtnMediumPraeFirst, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "CD-001");
    QTest::mouseClick(window->BtnMediumNrPrior, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "AB-006");
    QTest::mouseClick(window->BtnMediumNrFirst, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "AB-001");
}

TEST_F(MediaWindowTest, WithNumbersUniqueOverPrefixesThePrefixButtonsStayOff)
{
    makeDatabase(4, 0);
    openDatabase();
    // Number 2 of 4 has media on both sides, so the number buttons are on in both directions. The
    // prefix buttons being off therefore cannot come from standing at an end.
    CurrentMedium = mediumNumber(2);
    showWindow();
    EXPECT_EQ(shownNumber(), "002");
    EXPECT_TRUE(window->BtnMediumNrFirst->isEnabled());
    EXPECT_TRUE(window->BtnMediumNrLast->isEnabled());
    EXPECT_FALSE(window->BtnMediumPraeFirst->isEnabled());
    EXPECT_FALSE(window->BtnMediumPraeLast->isEnabled());
}

TEST_F(MediaWindowTest, EachKindShowsItsPageAndOnlyCassettesTheOccupancyBar)
{
    makeDatabase(5, 2);
    // The updates have no WHERE, so every medium of a table gets the same values. That is why
    // number 2 can be checked for its capacity and number 3 for its name, though both are set in
    // one statement.
    sql("UPDATE \"TVX2-IntMedien\" SET Verzeichnis = '/srv/video/filme/' ");
    // The sizes are stored in kilobytes: 2097152 / 1024 / 1024 gives "2,00 GB" and 1536 / 1024
    // gives "1,50 MB".
    sql("UPDATE \"TVX2-ExtMedien\" SET Bezeichnung = 'Sicherung', LastDrive = '/media/usb', "
        "Kapazitaet = 2097152, Verfuegbar = 1536");
    sql("UPDATE \"TVX2-Kassetten\" SET Laenge = 240");
    openDatabase();
    showWindow();
    // Ties a medium number to the page it must open and to one label on that page. The label is a
    // pointer to member, so the table names the field without needing a window and the loop
    // applies it to the real one.
    struct Kind
    {
        int number;
        const char *page;
        QLabel *TFrmMedienVerw::*label;
        const char *text;
        bool bar;
    };
    const Kind kinds[] = {
        { 1, "IntMedium", &TFrmMedienVerw::TxtIntVerzeichnis, "/srv/video/filme/", false },
        { 2, "ExtMedium", &TFrmMedienVerw::TxtExtKapazitaet, "2,00 GB", false },
        { 3, "DVD", &TFrmMedienVerw::TxtDvdBezeichnung, "Sicherung", false },
        { 5, "Kassette", &TFrmMedienVerw::TxtKassLaenge, "240", true },
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.number);
        window->ShowMedium(mediumNumber(kind.number));
        EXPECT_EQ(window->NBSpezInfo->currentWidget()->objectName(), kind.page);
        EXPECT_EQ((window.get()->*kind.label)->text(), kind.text);
        EXPECT_EQ(window->PnBelegung->isVisible(), kind.bar);
        EXPECT_EQ(window->TxtAnzahlAufn->text(), "2");
        EXPECT_EQ(window->TxtMediumTitel->text(), MediumTitleText(CurrentMedium));
        EXPECT_EQ(window->TxtVerliehenAn->text(), "<nicht verliehen>");
        // The height belongs to the page now shown, so it is compared again for each kind. The
        // expression needs at least one child widget on the page, since first() may not be called
        // on an empty list.
        EXPECT_EQ(window->NBSpezInfo->height(),
            window->NBSpezInfo->currentWidget()->findChildren<QWidget *>().first()->height() + 6);
        shot(QStringLiteral("medium-%1").arg(kind.page));
    }
    window->ShowMedium(mediumNumber(2));
    EXPECT_EQ(window->TxtExtLastDrive->text(), "/media/usb") << "a mount point as it is";
    EXPECT_EQ(window->TxtExtVerfuegbar->text(), "1,50 MB");
    // The drive is changed in memory only, so the medium has to be shown again before the label
    // can follow. A lone letter gets a colon added, unlike the mount point above.
    mediumNumber(3)->ExtMed()->LastDrive = "E";
    window->ShowMedium(mediumNumber(3));
    EXPECT_EQ(window->TxtDvdLastDrive->text(), "E:") << "a drive letter of older data";

    // The cassette's minutes: 240 nominal, two recordings of 1110 and 1120
    // seconds, 38 minutes begun.
    window->ShowMedium(mediumNumber(5));
    // The two recordings make 2230 seconds, which is 37 minutes and 10 seconds and counts as 38.
    // The 202 unrecorded minutes are what is left of 240.
    EXPECT_EQ(window->TxtKassBespielt->text(), "38");
    EXPECT_EQ(window->TxtKassUnbespielt->text(), "202");
    EXPECT_EQ(window->TxtKassKapazitaet->text(), "240");
    EXPECT_EQ(window->TxtKassBelegt->text(), "38");
    EXPECT_EQ(window->TxtKassVerfuegbar->text(), "202");
    EXPECT_EQ(window->Belegung->SegmentCount(), 4) << "two recordings, the gap between and the free rest";
    // This test installs neither a lending nor a label routine.
    // TheMediumCommandsReachTheirDialogsAndShowWhatTheyReturn installs both and clicks these same
    // buttons.
    EXPECT_FALSE(window->BtnMediumVerleihen->isEnabled()) << "no lend dialog yet";
    EXPECT_FALSE(window->BtnKassEtikett->isEnabled()) << "no label queue routine yet";
}

// A cassette's maker and type of 20 characters each show whole in
// "Hersteller/Typ:" at the window's least width, read back from a fresh
// open, and the print buttons keep clear of the field.
TEST_F(MediaWindowTest, ALongMakerAndTypeShowWholeAtTheLeastWidth)
{
    makeDatabase(5, 1);
    openDatabase();
    TMediumInfo *cassette = mediumNumber(5);
    ASSERT_EQ(cassette->MedienArt, MediumKindCassette);
    // The medium stores what the lookup's Add returns, not the text itself. With the separator the
    // two names come to 43 characters in the field.
    cassette->Kassette()->Hersteller = KassHerstellerLookup->Add(QStringLiteral("Sony Broadcast Group"));
    cassette->Kassette()->Typ = KassTypenLookup->Add(QStringLiteral("Premium HG Extra 240"));
    SaveMedium(cassette);
    // Closing and opening again makes the window show what SaveMedium stored and not the objects
    // changed above. The medium is then looked up by number once more, and the earlier pointer is
    // not used again.
    closeDatabase();
    openDatabase();
    showWindow(748, 720);
    window->ShowMedium(mediumNumber(5));
    // The cast is needed for IsCut and ShownText. It is not checked at run time, so it holds only
    // as long as the window really creates this field as a ValueLabel.
    auto *field = static_cast<ValueLabel *>(window->TxtKassHerstTyp);
    EXPECT_EQ(field->text(), QStringLiteral("Sony Broadcast Group / Premium HG Extra 240"));
    EXPECT_FALSE(field->IsCut()) << "the field is " << field->width() << " pixels wide";
    EXPECT_EQ(field->ShownText(), field->text());
    // geometry() is relative to the parent widget, so this comparison means something only while
    // the buttons and the field share one parent. The casts give both list entries the same type
    // for the loop.
    for (QWidget *button :
        { static_cast<QWidget *>(window->BtnKassEtikett), static_cast<QWidget *>(window->BtnKassEinleger) })
        EXPECT_FALSE(button->geometry().intersects(field->geometry())) << button->objectName().toStdString();
    EXPECT_LE(window->BtnKassEtikett->geometry().right(), window->GBKassette->contentsRect().right());
}

TEST_F(MediaWindowTest, AnOverrunCassetteShowsItsMissingMinutesInRed)
{
    makeDatabase(7, 3);
    // Only medium 5 is shortened, found through its LfdNr because the cassette table refers to
    // that and not to the visible number. Medium 6 keeps its length and serves as the comparison
    // below.
    sql("UPDATE \"TVX2-Kassetten\" SET Laenge = 30 WHERE MediumNr = (SELECT LfdNr FROM \"TVX2-Medien\" "
        "WHERE Nummer = 5)");
    openDatabase();
    CurrentMedium = mediumNumber(5);
    showWindow();
    // Three recordings of 1150, 1160 and 1100 seconds: 57 minutes begun.
    EXPECT_EQ(window->TxtKassBespielt->text(), "57");
    // The seconds are added first and rounded up once: 3410 seconds are 56 minutes and 50 seconds,
    // so 57. Rounding each recording up by itself would give 20 + 20 + 19 = 59. The rest is 30 -
    // 57 = -27.
    EXPECT_EQ(window->TxtKassUnbespielt->text(), "-27");
    EXPECT_EQ(window->TxtKassUnbespielt->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Going on to a cassette that is not overrun shows that the red is taken back and does not
    // stay on the label from the medium before.
    window->ShowMedium(mediumNumber(6));
    ASSERT_EQ(CurrentMedium, mediumNumber(6));
    EXPECT_NE(window->TxtKassUnbespielt->palette().color(QPalette::WindowText), QColor(Qt::red));
}

TEST_F(MediaWindowTest, NoMediaShowNothingAndDisableTheNumberPanel)
{
    makeDatabase(0, 0);
    openDatabase();
    showWindow();
    // An empty catalogue is a valid state: the window still opens, with a null current medium. The
    // number field must be empty and not show a zero.
    EXPECT_EQ(CurrentMedium, nullptr);
    EXPECT_FALSE(window->PnMediumNummer->isEnabled());
    EXPECT_FALSE(window->Panels1->isVisible());
    EXPECT_FALSE(window->NBSpezInfo->isVisible());
    EXPECT_FALSE(window->BtnMediumLoeschen->isEnabled());
    EXPECT_FALSE(window->BtnAlleLoeschen->isVisible());
    EXPECT_EQ(window->NEMediumNr->text(), "");
}

TEST_F(MediaWindowTest, NewMediumNeedsAFreeNumberBelowTheLargestOfTheDigitCount)
{
    makeDatabase(998, 0);
    // Leaves 500 as the only gap in 1 to 998.
    sql("DELETE FROM \"TVX2-Medien\" WHERE Nummer = 500");
    openDatabase();
    TMediaWindowCalls calls;
    // The routine has to be installed, or the button would be off for that reason alone, as the
    // end of this test shows. It is not clicked here, so the return value does not matter.
    calls.newMedium = [] { return false; };
    SetMediaWindowCalls(calls);
    showWindow();
    // The search for a free number runs upwards from the shown medium and does not start again at
    // 1. From 1 and 499 it reaches the gap at 500; from 501 and 997 it finds only taken numbers.
    // After 998 just 999 would be left, and this largest number of three digits is not given out.
    const struct
    {
        int number;
        bool enabled;
    } cases[] = { { 998, false }, { 997, false }, { 499, true }, { 501, false }, { 1, true } };
    for (const auto &c : cases) {
        window->ShowMedium(mediumNumber(c.number));
        EXPECT_EQ(window->BtnMediumNeu->isEnabled(), c.enabled) << c.number;
    }
    // The button is set when a medium is shown, so ShowMedium has to follow the clearing before
    // the check.
    ClearMediaWindowCalls();
    window->ShowMedium(mediumNumber(1));
    EXPECT_FALSE(window->BtnMediumNeu->isEnabled()) << "without the main window's routine";
}

TEST_F(MediaWindowTest, NewMediumStopsAt15000MediaWhateverTheNumbers)
{
    makeDatabase(15001, 0, { "[Medien-Nummern]", "Ziffern=4" });
    // 15001 media less one make exactly the limit, and the deleted row leaves a number free in the
    // middle.
    sql("DELETE FROM \"TVX2-Medien\" WHERE Nummer = 5000");
    openDatabase();
    ASSERT_EQ(MediaByLfdNr().Count(), 15000);
    TMediaWindowCalls calls;
    calls.newMedium = [] { return false; };
    SetMediaWindowCalls(calls);
    CurrentMedium = mediumNumber(4999);
    showWindow();
    // A free number directly follows the shown medium and the routine is installed, so the button
    // can be off only because of the count of media.
    EXPECT_EQ(NextFreeMediumNumber(CurrentMedium), 5000);
    EXPECT_FALSE(window->BtnMediumNeu->isEnabled());
}

TEST_F(MediaWindowTest, AMediumOfHundredsOfTitlesFillsEveryPanelAndStopsNewTitlesAt999)
{
    makeDatabase(1, 999);
    openDatabase();
    TRecordingEntryWindows entry;
    // Both routines are installed so that the disabled buttons below come from the number of
    // titles. With 998 titles and the same routines the buttons are on.
    entry.addRecording = [](TMediumInfo *, bool, double, double) -> TAufnInfo * { return nullptr; };
    SetRecordingEntryWindows(entry);
    TMediaWindowCalls calls;
    calls.importRecordingsXml
        = [](const QString &, TMediumInfo *, QString &) -> TAufnInfo * { return nullptr; };
    SetMediaWindowCalls(calls);
    showWindow();
    EXPECT_EQ(window->Panels1->Count(), 999);
    EXPECT_EQ(window->TxtAnzahlAufn->text(), "999");
    EXPECT_FALSE(window->BtnAufnahmeNeu->isEnabled());
    EXPECT_FALSE(window->BtnImportieren->isEnabled());
    // The index counts from 0, so 998 is the title shown as 999 and 98 is title 99, the last one
    // with two digits and the larger font.
    EXPECT_EQ(window->Nummer->GetInfo(998)->Caption, "999");
    EXPECT_EQ(window->Nummer->GetInfo(998)->Font.pointSize(), 14) << "three digits are set smaller";
    EXPECT_EQ(window->Nummer->GetInfo(98)->Font.pointSize(), 20);
    EXPECT_EQ(window->SelectedRecording, CurrentMedium->AufnListe.Item<TAufnInfo>(998))
        << "a fill leaves the last recording selected";

    // The window points to recordings of the loaded catalogue, SelectedRecording among them, so it
    // is destroyed before the database is closed. The row is deleted while the database is closed,
    // and the next open reads 998 titles.
    window.reset();
    closeDatabase();
    sql("DELETE FROM \"TVX2-Aufnahmen\" WHERE LfdNr = 5");
    openDatabase();
    showWindow();
    EXPECT_EQ(window->Panels1->Count(), 998);
    EXPECT_TRUE(window->BtnAufnahmeNeu->isEnabled());
    EXPECT_TRUE(window->BtnImportieren->isEnabled());
}

TEST_F(MediaWindowTest, DeletingAllTitlesAsksAndTheCatalogueKeepsTheAnswer)
{
    makeDatabase(6, 3);
    openDatabase();
    CurrentMedium = mediumNumber(5);
    showWindow();
    {
        // The answer has to be there before the click, because the question is asked and answered
        // inside the click's handler. The block ends this set of answers before the next one is
        // made.
        DialogAnswers answers;
        answers.Answer(mrNo);
        QTest::mouseClick(window->BtnAlleLoeschen, Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 1);
        const AskedDialog &asked = answers.Last();
        EXPECT_EQ(asked.name, "DlgAlleLoeschen");
        EXPECT_EQ(asked.title, "Löschen einer Kasetten");
        EXPECT_EQ(
            asked.text, "Wollen Sie wirklich ALLE Titel bzw. Aufnahmen auf \ndem Medium \"005\" löschen?");
        EXPECT_EQ(asked.buttons, (QStringList { "&Ja", "&Nein" }));
        EXPECT_EQ(asked.defaultButton, 2);
    }
    // After No nothing may be gone; this is also the starting point for the second click, which is
    // answered with Yes.
    EXPECT_EQ(window->Panels1->Count(), 3);
    {
        DialogAnswers answers;
        answers.Answer(mrYes);
        QTest::mouseClick(window->BtnAlleLoeschen, Qt::LeftButton);
    }
    EXPECT_EQ(window->Panels1->Count(), 0);
    EXPECT_EQ(window->TxtAnzahlAufn->text(), "0");
    EXPECT_FALSE(window->BtnAlleLoeschen->isEnabled());

    // Reading the catalogue anew shows that the deletion was stored and not just made in memory.
    // Media 4 and 6 still having their three titles shows that it kept to medium 5.
    window.reset();
    closeDatabase();
    openDatabase();
    EXPECT_EQ(mediumNumber(5)->AufnListe.Count(), 0);
    EXPECT_EQ(mediumNumber(4)->AufnListe.Count(), 3);
    EXPECT_EQ(mediumNumber(6)->AufnListe.Count(), 3);
}

TEST_F(MediaWindowTest, TheChangeHubsCallsRefreshTheShownMedium)
{
    makeDatabase(6, 12, { "[Medien-Nummern]", "Eindeutig=0" });
    sql("UPDATE \"TVX2-Medien\" SET Praefix = 'XY' WHERE Nummer = 6");
    openDatabase();
    CurrentMedium = mediumNumber(5);
    showWindow();
    // The window enters itself in the hub's slot when it is set up. Without that, none of the
    // Notify calls below would reach it.
    ASSERT_EQ(ChangeListener(ChangeListenerSlot::MediaWindow), window.get());

    CurrentMedium->Titel = "Umbenannt";
    NotifyMediumChanged(CurrentMedium);
    EXPECT_EQ(window->TxtMediumTitel->text(), MediumTitleText(CurrentMedium));

    // A changed recording is filled again and scrolled to.
    auto *changed = CurrentMedium->AufnListe.Item<TAufnInfo>(9);
    // The article is cleared so that the caption can be compared with the title alone.
    changed->Artikel.clear();
    changed->Titel = "Geändert";
    // Recording 9 must lie outside the first page, otherwise the list would have no reason to
    // scroll and the check of the top index would prove nothing.
    ASSERT_LT(window->Panels1->VisibleCount(), 10);
    window->Panels1->SetTopIndex(0);
    NotifyRecordingChanged(changed);
    // The list does not scroll past its last full page. With 5 visible panels, for example, the
    // top becomes min(9, 12 - 5) = 7, and recording 9 is on screen as the third panel.
    EXPECT_EQ(window->Panels1->TopIndex(), std::min(9, 12 - window->Panels1->VisibleCount()));
    const TMVInfoField *title = nullptr;
    // Picks the field with ID 107 and keeps the pointer once found. It stays null if no field has
    // that ID, and the check after the loop reads through it.
    for (const auto &f : MVInfoFields())
        title = f->FieldID == 107 ? f.get() : title;
    EXPECT_EQ(title->Info->GetInfo(9)->Caption, "Geändert");

    // An added medium reloads the known prefixes into the box.
    window->CBMediumPraefix->clear();
    NotifyMediumAdded(CurrentMedium);
    EXPECT_GE(window->CBMediumPraefix->findText("XY"), 0);

    window.reset();
    EXPECT_EQ(ChangeListener(ChangeListenerSlot::MediaWindow), nullptr) << "the window leaves the hub";
    // The database is still open, so the medium is valid, but the slot is empty. The call only has
    // to return without reaching for the destroyed window.
    NotifyMediumChanged(CurrentMedium);
}

TEST_F(MediaWindowTest, DeletingAMediumShowsItsNeighbourAndTheLastOneNothing)
{
    makeDatabase(3, 1);
    openDatabase();
    QStringList asked;
    TMediaWindowCalls calls;
    // Plays the part of the delete dialog. The number is noted and the listeners are told while
    // the medium still exists; only then is it deleted.
    calls.askDeleteMedium = [&asked](TMediumInfo *&medium) {
        asked << MediumNumberText(medium);
        NotifyMediumDeleted(medium);
        DeleteMedium(medium);
        return true;
    };
    SetMediaWindowCalls(calls);
    showWindow();
    ASSERT_EQ(shownNumber(), "001");
    QTest::mouseClick(window->BtnMediumLoeschen, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "002") << "the first goes: the next one shows";
    // Moves to the last medium so that the deletion takes one that has a medium before it. After
    // that only 002 is left, and deleting it empties the window.
    window->ShowMedium(mediumNumber(3));
    QTest::mouseClick(window->BtnMediumLoeschen, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "002") << "any other: the one before it";
    QTest::mouseClick(window->BtnMediumLoeschen, Qt::LeftButton);
    EXPECT_EQ(CurrentMedium, nullptr);
    EXPECT_FALSE(window->PnMediumNummer->isEnabled());
    EXPECT_EQ(asked, (QStringList { "001", "003", "002" }));
}

TEST_F(MediaWindowTest, AMediumThatLostOnlyItsRecordingsStaysShown)
{
    makeDatabase(1, 3);
    openDatabase();
    TMediaWindowCalls calls;
    calls.askDeleteMedium = [](TMediumInfo *&medium) {
        // Takes index 0 each time because the list gets shorter with every deletion; counting an
        // index upwards would skip every second recording.
        while (medium->AufnListe.Count() > 0)
            DeleteRecording(medium->AufnListe.Item<TAufnInfo>(0));
        return true; // the recordings went, the medium was kept
    };
    SetMediaWindowCalls(calls);
    showWindow();
    // The routine answers true although the medium is still there, so the window cannot take true
    // to mean that the medium is gone.
    QTest::mouseClick(window->BtnMediumLoeschen, Qt::LeftButton);
    ASSERT_NE(CurrentMedium, nullptr) << "the only medium still exists";
    EXPECT_EQ(shownNumber(), "001");
    EXPECT_TRUE(window->PnMediumNummer->isEnabled());
    EXPECT_EQ(window->Panels1->Count(), 0);
}

TEST_F(MediaWindowTest, PanelClicksSelectShowThePopupAndReachTheRecordingCommands)
{
    makeDatabase(6, 3);
    openDatabase();
    TMediumInfo *cassette = mediumNumber(5);
    // Turns the third entry into a free long play area, so the panels hold two recordings and one
    // free area. The occupancy is computed again after the change and before the window shows it.
    cassette->AufnListe.Item<TAufnInfo>(2)->Kategorie = FreeLongPlayCategory();
    ComputeCassetteOccupancy(cassette);
    QStringList log;
    QStringList quick;
    // Writes "frei" for a free area and otherwise the running number, which counts from 1: panel 0
    // appears in the logs as "1".
    auto name = [](const TAufnInfo *recording) {
        return IsFreeLongPlayArea(recording) ? QString("frei") : QString::number(recording->LaufNr);
    };
    TRecordingEntryWindows entry;
    // The routines return null, false or 0, so nothing is added or changed and the panels keep
    // their places through the whole series of clicks.
    entry.addRecording
        = [&log](TMediumInfo *medium, bool longPlay, double start, double length) -> TAufnInfo * {
        log << QString("add %1 %2 %3 %4").arg(MediumNumberText(medium)).arg(longPlay).arg(start).arg(length);
        return nullptr;
    };
    entry.changeRecording = [&log, name](TAufnInfo *recording, bool copy) {
        log << QString("change %1 %2").arg(name(recording)).arg(copy);
        return false;
    };
    entry.runRecordingInfo = [&log, name](TAufnInfo *&recording) {
        log << QString("info %1").arg(name(recording));
        return quint8(0);
    };
    // Does nothing on purpose, so that the quick list holds just what comes through the window's
    // own calls.
    entry.showRecordingQuickInfo = [](TAufnInfo *) {};
    SetRecordingEntryWindows(entry);
    TMediaWindowCalls calls;
    calls.showRecordingQuickInfo = [&quick, name](TAufnInfo *recording) { quick << name(recording); };
    calls.showMediumQuickInfo
        = [&quick](TMediumInfo *medium) { quick << "medium " + MediumNumberText(medium); };
    calls.askDeleteRecording = [&log, name](TAufnInfo *recording) {
        log << QString("delete %1").arg(name(recording));
        return false;
    };
    SetMediaWindowCalls(calls);
    CurrentMedium = cassette;
    showWindow();
    QApplication::processEvents();
    // Showing the window already selects a recording, which can write to the lists. Clearing them
    // leaves only what the clicks below cause.
    log.clear();
    quick.clear();

    QTest::mouseClick(window->Panels1, Qt::LeftButton, {}, panelPoint(1));
    EXPECT_EQ(window->SelectedRecording, cassette->AufnListe.Item<TAufnInfo>(1));
    EXPECT_EQ(quick, (QStringList { "2" }));
    // A double click depends on what lies under it: a recording opens its information, a free area
    // opens for changing, and the space beside the panels starts a new title.
    QTest::mouseDClick(window->Panels1, Qt::LeftButton, {}, panelPoint(0));
    QTest::mouseDClick(window->Panels1, Qt::LeftButton, {}, panelPoint(2));
    clickPanelButton(window->BtnInfo, 1);
    clickPanelButton(window->BtnAendern, 0);
    clickPanelButton(window->BtnLoeschAufn, 2);
    EXPECT_FALSE(window->BtnInfo->Instances().at(2)->isEnabled()) << "no information for a free area";
    // The point lies near the lower edge, below the three panels.
    QTest::mouseDClick(window->Panels1, Qt::LeftButton, {}, QPoint(10, window->Panels1->height() - 5));
    // The last entry is the double click beside the panels, where -1 and -1 stand for a start and
    // length that were not given.
    EXPECT_EQ(log,
        (QStringList {
            "info 1", "change frei 0", "info 2", "change 1 0", "delete frei", "add 005 0 -1 -1" }));
    EXPECT_EQ(quick.last(), "medium 005") << "a press beside the panels shows the medium";
    EXPECT_FALSE(quick.contains("frei")) << "free areas are not shown in the quick info";

    log.clear();
    // The right press first selects the panel under it and then opens the menu, so the state of
    // the menu items belongs to that recording and not to the one selected before.
    QTest::mousePress(window->Panels1, Qt::RightButton, {}, panelPoint(2));
    EXPECT_EQ(window->SelectedRecording, cassette->AufnListe.Item<TAufnInfo>(2));
    EXPECT_TRUE(window->PMAufn->isVisible());
    EXPECT_FALSE(window->MI_AufnInfos->isEnabled()) << "a free area has no information";
    EXPECT_FALSE(window->MI_AufnKopieren->isEnabled());
    EXPECT_TRUE(window->MI_AufnAendern->isEnabled());
    EXPECT_FALSE(window->MI_AufnExportieren->isEnabled()) << "no XML export yet";
    // The open menu has to be closed before the next press, since a popup takes the mouse for
    // itself.
    window->PMAufn->hide();
    QTest::mousePress(window->Panels1, Qt::RightButton, {}, panelPoint(0));
    EXPECT_TRUE(window->MI_AufnInfos->isEnabled());
    // The command acts on the recording of the last right press, panel 0, which is why "delete 1"
    // is logged.
    window->MI_AufnLoeschen->trigger();
    window->PMAufn->hide();
    EXPECT_EQ(log, (QStringList { "delete 1" }));
}

TEST_F(MediaWindowTest, TheOccupancyBarTogglesTheCapacityAndOpensFreeAreas)
{
    makeDatabase(6, 2);
    sql("UPDATE \"TVX2-Kassetten\" SET Laenge = 240");
    openDatabase();
    QStringList log;
    TRecordingEntryWindows entry;
    entry.addRecording = [&log](TMediumInfo *, bool longPlay, double start, double length) -> TAufnInfo * {
        log << QString("add %1 %2 %3").arg(longPlay).arg(start).arg(length);
        return nullptr;
    };
    entry.runRecordingInfo = [&log](TAufnInfo *&recording) {
        log << QString("info %1").arg(recording->LaufNr);
        return quint8(0);
    };
    SetRecordingEntryWindows(entry);
    CurrentMedium = mediumNumber(5);
    showWindow();
    QApplication::processEvents();
    TUseBar *bar = window->Belegung;
    ASSERT_TRUE(bar->isVisible());
    // The segments are laid out here and now, so that their count and rectangles are current when
    // the test reads them.
    bar->LayoutNow();
    ASSERT_EQ(bar->SegmentCount(), 4);
    EXPECT_FALSE(bar->ShowCapacity());

    // Two pixels from the right edge there is no segment, and a click there switches the display.
    // The choice is also written to the database's settings.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, 2));
    EXPECT_TRUE(bar->ShowCapacity()) << "a click beside the segments";
    EXPECT_TRUE(DatabaseIni->ReadBool("Anzeige", "Kapazität", false));
    // Neither a double click nor a click beside the segments may open a dialog; the log at the end
    // has no entry for them. The layout is brought up to date afterwards, before any rectangle is
    // used.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, 2));
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 2, 2));
    bar->LayoutNow();

    // The segments are recording 1, the gap, recording 2 and the free rest. Index 2 is therefore
    // the second recording, and a single click is enough to log its information.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->Segment(2)->Rect.center());
    const TUsedInfo *rest = bar->Segment(3);
    ASSERT_TRUE(rest->Free);
    QTest::mouseDClick(bar, Qt::LeftButton, {}, rest->Rect.center());
    // A free area passes its own start and length on, unlike the general command for a new title,
    // which passes -1 for both.
    EXPECT_EQ(log, (QStringList { "info 2", QString("add 0 %1 %2").arg(rest->Start).arg(rest->Length) }));
}

TEST_F(MediaWindowTest, ExportProposesTheNumberWithoutSeparatorAndImportErrorsAreReported)
{
    makeDatabase(3, 3, { "[Medien-Nummern]", "Präfix=1" });
    // Prefix and number are changed before opening, so the medium has to be looked up as AB 12 and
    // no longer as number 3.
    sql("UPDATE \"TVX2-Medien\" SET Praefix = 'AB', Nummer = 12 WHERE Nummer = 3");
    openDatabase();
    QStringList log;
    TMediaWindowCalls calls;
    calls.saveFileName = [&log](const QString &title, const QString &proposed) {
        log << title << proposed;
        return QString("/tmp/x.xml");
    };
    calls.exportRecordingXml = [&log](TAufnInfo *recording, const QString &file) {
        log << QString("export %1 %2").arg(recording->LaufNr).arg(file);
    };
    calls.openFileName = [&log](const QString &title) {
        log << title;
        return QString("/tmp/kaputt.xml");
    };
    // A null result together with an error text is a failed import, and the text must reach the
    // user in the message checked at the end.
    calls.importRecordingsXml = [](const QString &, TMediumInfo *, QString &error) -> TAufnInfo * {
        error = "Zeile 3: unerwartetes Ende";
        return nullptr;
    };
    SetMediaWindowCalls(calls);
    CurrentMedium = MediumByNumber("AB", 12);
    ASSERT_NE(CurrentMedium, nullptr);
    showWindow();
    EXPECT_EQ(shownNumber(), "AB-012");
    // Selects the third recording, which the export command then uses; its number is the 3 at the
    // end of the proposed file name.
    QTest::mousePress(window->Panels1, Qt::RightButton, {}, panelPoint(2));
    window->PMAufn->hide();
    // The folder is read before the export because choosing a file moves it to "/tmp/". Read
    // afterwards, it would not match the name that was proposed.
    const QString start = FileDialogFolder();
    window->MI_AufnExportieren->trigger();
    EXPECT_EQ(log,
        (QStringList { "Daten der ausgewählten Aufnahme exportieren ...", start + "Aufn-AB012-3.xml",
            "export 3 /tmp/x.xml" }))
        << "proposed in the folder the main window's dialogs start in";
    EXPECT_EQ(FileDialogFolder(), "/tmp/") << "the next starts where this file was chosen";

    log.clear();
    // The answer for the error message is prepared before the click, as the message appears while
    // the click is still being handled.
    DialogAnswers answers;
    answers.Answer(mrOk);
    QTest::mouseClick(window->BtnImportieren, Qt::LeftButton);
    EXPECT_EQ(log, (QStringList { "Einzelnen Titel importieren ..." }));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgImportError");
    EXPECT_EQ(answers.Last().title, "Fehler!");
    EXPECT_EQ(answers.Last().text,
        "Beim Überprüfen der Datei \"/tmp/kaputt.xml\" trat folgender Fehler auf:\n\nZeile 3: unerwartetes "
        "Ende\n\nEs wurden keine Daten importiert!");
}

TEST_F(MediaWindowTest, ANewTitleIsScrolledToAndTheViewOpensARecordingToEdit)
{
    makeDatabase(6, 12);
    openDatabase();
    QStringList log;
    TRecordingEntryWindows entry;
    // Really adds a recording, a copy of an existing one in the same medium, and returns it. The
    // window therefore has something to fill in, scroll to and select.
    entry.addRecording = [&log](TMediumInfo *medium, bool, double start, double length) {
        log << QString("add %1 %2").arg(start).arg(length);
        TAufnInfo *copy = CopyRecordingToMedium(medium->AufnListe.Item<TAufnInfo>(10), medium);
        copy->Titel = "Neu";
        return copy;
    };
    entry.changeRecording = [&log](TAufnInfo *recording, bool copy) {
        log << QString("change %1 %2").arg(MediumNumberText(recording->Medium)).arg(copy);
        return false;
    };
    SetRecordingEntryWindows(entry);
    TMediaWindowCalls calls;
    calls.showRecordingQuickInfo = [&log](TAufnInfo *recording) { log << "quick " + recording->Titel; };
    SetMediaWindowCalls(calls);
    CurrentMedium = mediumNumber(5);
    showWindow();
    log.clear();
    QTest::mouseClick(window->BtnAufnahmeNeu, Qt::LeftButton);
    ASSERT_EQ(window->Panels1->Count(), 13);
    TAufnInfo *added = nullptr;
    // The new recording is found by its title, because the test does not assume where in the list
    // it was placed.
    for (int i = 0; i < 13; ++i)
        added = window->PanelRecording(i)->Titel == "Neu" ? window->PanelRecording(i) : added;
    ASSERT_NE(added, nullptr);
    // The top is held to the last full page, so a title near the end need not become the first
    // visible panel.
    EXPECT_EQ(window->Panels1->TopIndex(),
        std::min(window->Panels1->IndexOfData(added), 13 - window->Panels1->VisibleCount()));
    EXPECT_EQ(log, (QStringList { "add -1 -1", "quick Neu" }));

    log.clear();
    TAufnInfo *elsewhere = mediumNumber(2)->AufnListe.Item<TAufnInfo>(3);
    // No medium is given, only a recording of another one. The window has to change to medium 2 by
    // itself before it opens the recording.
    window->ShowViewWith(nullptr, elsewhere);
    EXPECT_EQ(CurrentMedium, mediumNumber(2));
    // Only the first and last entries are compared, which leaves room for others in between. The
    // last one shows that the wanted recording is the one selected in the end.
    EXPECT_EQ(log.first(), "change 002 1") << "opened as a copy to edit";
    EXPECT_EQ(log.last(), "quick " + elsewhere->Titel);
}

TEST_F(MediaWindowTest, TheMediumCommandsReachTheirDialogsAndShowWhatTheyReturn)
{
    makeDatabase(6, 2);
    openDatabase();
    QStringList log;
    // Changes the title in memory and returns true, upon which the window must read the title
    // again.
    SetMediumDialog([&log](TMediumInfo *&medium, const QString &, int, quint8) {
        log << "medium dialog " + MediumNumberText(medium);
        medium->Titel = "Neuer Titel des Mediums";
        return true;
    });
    TMediaWindowCalls calls;
    // The routine sets CurrentMedium itself, and the window shows whatever medium is current after
    // a true result.
    calls.newMedium = [&log] {
        log << "new medium";
        CurrentMedium = MediumByNumber(QString(), 2);
        return true;
    };
    calls.lendMedium = [&log](TMediumInfo *medium) {
        log << "lend " + MediumNumberText(medium);
        return true;
    };
    calls.fillMediumQuickInfo
        = [&log](TMediumInfo *medium) { log << "quick info " + MediumNumberText(medium); };
    calls.queueLabelPrint = [&log](TMediumInfo *medium, bool note) {
        log << QString("label %1 %2").arg(MediumNumberText(medium)).arg(note);
    };
    calls.queueInlayPrint = [&log](TMediumInfo *medium, bool note) {
        log << QString("inlay %1 %2").arg(MediumNumberText(medium)).arg(note);
    };
    // The medium is passed by reference, so the routine can put the target in its place; the
    // window then shows 006 and not the medium the copy started from.
    calls.copyMedium = [&log](TMediumInfo *&medium) {
        log << "copy all " + MediumNumberText(medium);
        medium = MediumByNumber(QString(), 6); // the target, shown without copying
        return true;
    };
    // The recording is replaced by one of another medium in the same way. The window moves to
    // medium 3 and opens that recording for editing.
    calls.copyRecording = [&log](TAufnInfo *&recording) {
        log << QString("copy %1").arg(recording->LaufNr);
        recording = MediumByNumber(QString(), 3)->AufnListe.Item<TAufnInfo>(1);
        return true;
    };
    SetMediaWindowCalls(calls);
    TRecordingEntryWindows entry;
    entry.changeRecording = [&log](TAufnInfo *recording, bool copy) {
        log << QString("change %1 %2 %3")
                   .arg(MediumNumberText(recording->Medium))
                   .arg(recording->LaufNr)
                   .arg(copy);
        return false;
    };
    SetRecordingEntryWindows(entry);
    CurrentMedium = mediumNumber(5);
    showWindow();

    QTest::mouseClick(window->BtnMediumAendern, Qt::LeftButton);
    EXPECT_EQ(window->TxtMediumTitel->text(), MediumTitleText(CurrentMedium));
    QTest::mouseClick(window->BtnMediumVerleihen, Qt::LeftButton);
    QTest::mouseClick(window->BtnKassEtikett, Qt::LeftButton);
    QTest::mouseClick(window->BtnKassEinleger, Qt::LeftButton);
    QTest::mouseClick(window->BtnAlleKopieren, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "006");
    // The click needs a free number above the shown medium. After 006 the number 7 is free, so the
    // button is on.
    QTest::mouseClick(window->BtnMediumNeu, Qt::LeftButton);
    EXPECT_EQ(shownNumber(), "002") << "the new medium is the current one";
    ASSERT_NE(window->BtnKopieren->Instances().size(), 0);
    clickPanelButton(window->BtnKopieren, 0);
    EXPECT_EQ(shownNumber(), "003") << "the copy's medium";
    // Lending is followed by a refresh of the quick info for the same medium. Both print buttons
    // pass true as their second argument. The last two entries belong together: recording 1 of
    // medium 002 is copied, then recording 2 of medium 003, which the routine returned, opens as a
    // copy.
    EXPECT_EQ(log,
        (QStringList { "medium dialog 005", "lend 005", "quick info 005", "label 005 1", "inlay 005 1",
            "copy all 005", "new medium", "copy 1", "change 003 2 1" }));

    // An internal medium cannot be lent.
    window->ShowMedium(mediumNumber(1));
    // The lending routine is still installed, so here the button is off because of the kind of
    // medium.
    EXPECT_FALSE(window->BtnMediumVerleihen->isEnabled());
}
