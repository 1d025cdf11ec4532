/*
 * Drives the dialogs for a music title and for a scene, which share their five linked time fields.
 * RunMusic and RunScene register a handler, then call Execute on the dialog that MusikDialog() or
 * SzeneDialog() supplies; the handler edits fields and must press a button so that Execute
 * returns. The entries are plain members of the fixture, with times in seconds, and no catalogue
 * is opened. The tests check how the fields follow each other, which input is refused or
 * questioned, and that the entry changes only when the dialog is accepted.
 */
#include "CatalogueFixture.h"
#include "LayoutCheck.h"

#include "DatabaseSettings.h"
#include "TDlgMusik.h"
#include "TDlgSzene.h"
#include "TImgButton.h"
#include "TMusikInfo.h"
#include "TMyEdit.h"
#include "TMyRadioButton.h"
#include "TSzeneInfo.h"
#include "ValueLabel.h"

#include <QLabel>
#include <QTest>

namespace {

// A recording from 10:00 to 40:00 on its medium; the entry from 2:00 to
// 3:00 within it.
class MusicAndSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings are global, so they go back to their defaults to keep one test from
        // influencing the next.
        DatabaseSettings = TDatabaseSettings {};
        music.TimeCode = 120;
        music.Laenge = 60;
        music.Titel = "Yesterday";
        music.Interpret = "The Beatles";
        music.Quelle = "Radio";
        music.Gema = true;
        scene.TimeCode = 120;
        scene.Laenge = 60;
        scene.Beschreibung = "Ankunft";
    }
    void TearDown() override
    {
        // The dialogs stay alive after Execute, which lets tests query them afterwards; they are
        // removed here so that the next test does not inherit their state. Deleting a null pointer
        // does nothing, which covers a dialog the test never used.
        delete DlgMusik;
        delete DlgSzene;
    }

    // The result is that of Execute: true after BtnUebernehmen, false after BtnVerwerfen. The
    // handler is registered first because Execute blocks.
    bool RunMusic(const std::function<void(TDlgMusik &)> &act, bool isNew = false)
    {
        WhenShown<TDlgMusik>(act);
        return MusikDialog()->Execute(&music, "Konzert", isNew, 0, 1800, 600);
    }
    bool RunScene(const std::function<void(TDlgSzene &)> &act, bool isNew = false)
    {
        WhenShown<TDlgSzene>(act);
        return SzeneDialog()->Execute(&scene, "Reise", isNew, 0, 1800, 600);
    }
    // Types into the field as a user does (the mask keeps its separators)
    // and leaves it with Tab.
    static void TypeInto(TTimedEntryDialog &dialog, TMyEdit *field, const QString &digits)
    {
        field->setFocus();
        // Without a selection and with the cursor at 0, the digits overwrite the mask from the
        // left and skip its separators: "001500" becomes 00:15:00.
        field->deselect();
        field->setCursorPosition(0);
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Tab);
        Q_UNUSED(dialog)
    }
    static QStringList Shown(const TTimedEntryDialog &dialog)
    {
        // The order is absolute start, absolute end, relative start, relative end, length; the
        // expected lists in the tests follow it.
        return { dialog.MEAbsVonTC->text(), dialog.MEAbsBisTC->text(), dialog.MERelVonTC->text(),
            dialog.MERelBisTC->text(), dialog.MELaenge->text() };
    }

    // Handed to the dialogs by pointer, so a test reads the outcome directly from these two
    // members.
    TMusikInfo music;
    TSzeneInfo scene;
};

TEST_F(MusicAndSceneTest, ShowsTheRecordingAndBothPositions)
{
    EXPECT_TRUE(RunMusic([](TDlgMusik &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ändern eines Musikstücks");
        EXPECT_EQ(dialog.TxtAufnTitel->text(), "Konzert");
        EXPECT_EQ(dialog.TxtAufnStart->text(), "0:10:00");
        EXPECT_EQ(dialog.TxtAufnEnde->text(), "0:40:00");
        EXPECT_EQ(dialog.TxtAufnLaenge->text(), "30:00");
        // The absolute fields add the recording's start: 600 + 120 = 720 s is 00:12:00, and 60 s
        // more is the end at 00:13:00. The relative fields show 120 s and 180 s unchanged.
        EXPECT_EQ(Shown(dialog), QStringList({ "00:12:00", "00:13:00", "002:00", "003:00", "001:00" }));
        EXPECT_EQ(dialog.EdtTitel->text(), "Yesterday");
        EXPECT_TRUE(dialog.RBGema->isChecked());
        dialog.BtnUebernehmen->click();
    }));
    // Accepting sets the flag even though no field was edited.
    EXPECT_TRUE(music.Geaendert);
    EXPECT_DOUBLE_EQ(music.TimeCode, 120);
    EXPECT_DOUBLE_EQ(music.Laenge, 60);
}

// Each field moves the others: the absolute start the relative one, the
// ends the length.
TEST_F(MusicAndSceneTest, TypedPositionsRecomputeTheOthers)
{
    EXPECT_TRUE(RunScene([](TDlgSzene &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Ändern einer Szene");
        // 15:00 less the recording's start of 10:00 gives 5:00, or 300 s. The length stays at 60
        // s, so both ends move along to 16:00 and 6:00.
        TypeInto(dialog, dialog.MEAbsVonTC, "001500");
        EXPECT_DOUBLE_EQ(dialog.RelativeStart(), 300);
        EXPECT_EQ(Shown(dialog), QStringList({ "00:15:00", "00:16:00", "005:00", "006:00", "001:00" }));
        // A typed end leaves the start alone and changes the length: 7:30 - 5:00 = 150 s.
        TypeInto(dialog, dialog.MERelBisTC, "00730");
        EXPECT_DOUBLE_EQ(dialog.Length(), 150);
        // The absolute end works the same way: 18:00 - 15:00 = 180 s.
        TypeInto(dialog, dialog.MEAbsBisTC, "001800");
        EXPECT_DOUBLE_EQ(dialog.Length(), 180);
        // A typed start keeps the length again, so the end would now be 4:00; the length typed
        // next pulls it back to 1:45.
        TypeInto(dialog, dialog.MERelVonTC, "00100");
        EXPECT_DOUBLE_EQ(dialog.RelativeStart(), 60);
        TypeInto(dialog, dialog.MELaenge, "00045");
        EXPECT_EQ(Shown(dialog), QStringList({ "00:11:00", "00:11:45", "001:00", "001:45", "000:45" }));
        QTest::keyClicks(dialog.EdtBeschreibung, " am Bahnhof");
        dialog.BtnUebernehmen->click();
    }));
    EXPECT_DOUBLE_EQ(scene.TimeCode, 60);
    EXPECT_DOUBLE_EQ(scene.Laenge, 45);
    EXPECT_EQ(scene.Beschreibung, "Ankunft am Bahnhof");
    EXPECT_TRUE(scene.Geaendert);
}

// An absolute start before the recording's goes back to the stored start,
// not to the one typed last.
TEST_F(MusicAndSceneTest, AStartBeforeTheRecordingIsRefused)
{
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_FALSE(RunMusic([](TDlgMusik &dialog) {
        // Makes the typed start (300 s) differ from the stored one (120 s), so the check below can
        // tell which of them is restored.
        TypeInto(dialog, dialog.MERelVonTC, "00500");
        EXPECT_DOUBLE_EQ(dialog.RelativeStart(), 300);
        // 5:00 lies 300 s before the recording's start at 10:00. setText moves no focus, so
        // ExitField is called directly; it returns false after showing the message.
        dialog.MEAbsVonTC->setText("00:05:00");
        EXPECT_FALSE(dialog.ExitField(dialog.MEAbsVonTC));
        EXPECT_DOUBLE_EQ(dialog.RelativeStart(), 120);
        EXPECT_EQ(dialog.MEAbsVonTC->text(), "00:12:00");
        EXPECT_TRUE(dialog.MEAbsVonTC->hasFocus());
        dialog.BtnVerwerfen->click();
    }));
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgNegativeRelPos");
    EXPECT_EQ(answers.Last().title, "Fehlerhafte Angabe!");
    EXPECT_EQ(answers.Last().text,
        "Die absolute Start-Position des Musikstücks\nliegt VOR der Start-Position der Aufnahme!\n\nBitte "
        "korrigieren Sie Ihre Eingabe!");
}

TEST_F(MusicAndSceneTest, AnEndBeforeTheStartIsRefusedInBothFields)
{
    struct Case
    {
        const char *field;
        QString text;
        QString kinds;
    };
    const Case cases[] = { { "MERelBisTC", "001:00", "relative End-Position liegt VOR \nder relativen" },
        { "MEAbsBisTC", "00:11:00", "absolute End-Position liegt VOR \nder absoluten" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Created anew on each pass, so exactly one question is counted per case.
        DialogAnswers answers;
        answers.Answer(mrOk);
        EXPECT_FALSE(RunScene([&](TDlgSzene &dialog) {
            // Sets the length to 120 s first. When it is back at 60 s after the refusal, it was
            // restored from the stored entry and not merely left as it was.
            dialog.MELaenge->setText("002:00");
            dialog.ExitField(dialog.MELaenge);
            auto *field = dialog.findChild<TMyEdit *>(c.field);
            // The start is 2:00, or 12:00 absolute, so either text would give a length of -60 s.
            field->setText(c.text);
            EXPECT_FALSE(dialog.ExitField(field));
            EXPECT_DOUBLE_EQ(dialog.Length(), 60);
            EXPECT_TRUE(field->hasFocus());
            dialog.BtnVerwerfen->click();
        }));
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgNegativeLaenge");
        EXPECT_EQ(answers.Last().text,
            "Die " + c.kinds
                + " Start-Position des Motivs bzw. der Szene!\nDies hätte eine negative Länge zur "
                  "Folge.\n\nBitte korrigieren Sie Ihre Eingabe!");
    }
    // Cancelled: the entry is as it was, though fields were edited.
    EXPECT_DOUBLE_EQ(scene.Laenge, 60);
    // Both passes worked on the same scene, so this also covers the first one.
    EXPECT_FALSE(scene.Geaendert);
}

TEST_F(MusicAndSceneTest, AZeroLengthIsAskedAbout)
{
    DialogAnswers answers;
    // The first press of BtnUebernehmen uses this answer and returns to the length field; the
    // second press uses the next one and saves the zero.
    answers.Answer(1); // "Länge &ändern"
    answers.Answer(2); // "Länge &beibehalten"
    EXPECT_TRUE(RunScene(
        [](TDlgSzene &dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Hinzufügen einer Szene");
            dialog.MELaenge->setText("000:00");
            dialog.ExitField(dialog.MELaenge);
            dialog.BtnUebernehmen->click();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.MELaenge->hasFocus());
            dialog.BtnUebernehmen->click();
        },
        true));
    EXPECT_DOUBLE_EQ(scene.Laenge, 0);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "DlgLaengeNull");
    EXPECT_EQ(answers.Last().title, "Hinweis!");
    EXPECT_EQ(answers.Last().buttons, QStringList({ "Länge &ändern", "Länge &beibehalten" }));
    EXPECT_EQ(answers.Last().text,
        "Bei \"Länge\" wurde kein Wert eingetragen!\n\nEine Länge von \"0\" scheint nicht sinnvoll,\nkann "
        "aber "
        "vom Programm verarbeitet werden.");
}

// A title that ends 1 s after the recording asks; "&Aufnahmelänge ändern"
// saves it and asks the caller to show the recording's length.
TEST_F(MusicAndSceneTest, AnEntryBehindTheRecordingsEndIsAskedAbout)
{
    DialogAnswers answers;
    answers.Answer(1); // "Werte &ändern"
    answers.Answer(3); // "&Aufnahmelänge ändern"
    EXPECT_TRUE(RunMusic([](TDlgMusik &dialog) {
        // One second past the recording's end at 2400 s. With the start at 720 s the length
        // becomes 2401 - 720 = 1681 s.
        dialog.MEAbsBisTC->setText("00:40:01");
        dialog.ExitField(dialog.MEAbsBisTC);
        dialog.BtnUebernehmen->click();
        EXPECT_TRUE(dialog.isVisible());
        // Going back to edit the values must not leave a request behind; only the third button
        // raises it.
        EXPECT_FALSE(dialog.LengthChangeRequest());
        dialog.RBGemaFrei->setChecked(true);
        dialog.BtnUebernehmen->click();
    }));
    // Read after Execute has returned, which works because the dialog object outlives the call.
    EXPECT_TRUE(MusikDialog()->LengthChangeRequest());
    EXPECT_DOUBLE_EQ(music.Laenge, 1681);
    EXPECT_FALSE(music.Gema);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Last().name, "DlgUnlogischeWerte");
    EXPECT_EQ(answers.Last().buttons,
        QStringList({ "Werte &ändern", "Werte &beibehalten", "&Aufnahmelänge ändern" }));
    EXPECT_EQ(answers.Last().text,
        "Die Start- oder die End-Position des Musikstücks\nliegt hinter der Endposition der "
        "Aufnahme!\n\nEntweder "
        "ist die Länge der Aufnahme nicht korrekt eingegeben worden\noder die Positions- oder Längenangabe "
        "des "
        "Musikstücks stimmen nicht.\n\nDiese Angaben sind nicht sinnvoll,  können aber vom Programm "
        "verarbeitet "
        "werden.\n");

    // The scene's wording, with one blank; "Werte &beibehalten" saves.
    answers.Answer(2);
    EXPECT_TRUE(RunScene([](TDlgSzene &dialog) {
        // Here the start itself lies behind the end: 31:00 is 1860 s, while the recording lasts
        // 1800 s.
        dialog.MERelVonTC->setText("031:00");
        dialog.ExitField(dialog.MERelVonTC);
        dialog.BtnUebernehmen->click();
    }));
    // Keeping the values saves the entry but does not ask for a change of the recording's length.
    EXPECT_FALSE(SzeneDialog()->LengthChangeRequest());
    EXPECT_DOUBLE_EQ(scene.TimeCode, 1860);
    EXPECT_TRUE(answers.Last().text.contains("Start- oder die End-Position des Motivs bzw. der Szene\n"));
    EXPECT_TRUE(answers.Last().text.contains("Längenangabe des Motivs bzw. der Szene stimmen nicht."));
    EXPECT_TRUE(answers.Last().text.contains("nicht sinnvoll, können"));
}

// A shortcut or Enter presses the button while the field keeps the focus.
TEST_F(MusicAndSceneTest, ATypedValueCountsWithoutLeavingTheField)
{
    EXPECT_TRUE(RunMusic([](TDlgMusik &dialog) {
        dialog.MERelVonTC->setFocus();
        dialog.MERelVonTC->setText("004:00");
        // click() does not take the focus from the field, so no exit handling has run yet.
        // Accepting must read the pending text itself: 4:00 is 240 s.
        dialog.BtnUebernehmen->click();
    }));
    EXPECT_DOUBLE_EQ(music.TimeCode, 240);
}

TEST_F(MusicAndSceneTest, DiscardingLeavesTheEntry)
{
    EXPECT_FALSE(RunMusic([](TDlgMusik &dialog) {
        dialog.EdtTitel->setText("Anders");
        dialog.MELaenge->setText("009:00");
        // The dialog has processed the new length by now, so this shows that it works on its own
        // values until it is accepted.
        dialog.ExitField(dialog.MELaenge);
        dialog.BtnVerwerfen->click();
    }));
    EXPECT_EQ(music.Titel, "Yesterday");
    EXPECT_DOUBLE_EQ(music.Laenge, 60);
    EXPECT_FALSE(music.Geaendert);
}

TEST_F(MusicAndSceneTest, ShowEveryCaptionWhole)
{
    // Execute is not needed here, since the check shows and hides the dialog itself.
    ExpectLaidOutWhole(MusikDialog(), "DlgMusik");
    ExpectLaidOutWhole(SzeneDialog(), "DlgSzene");
}

// A recording title of 90 characters, shown after a short one in the
// dialog that stays from one use to the next: the title was cut off with
// no sign of it. It ends in "…" within its field, and stays whole as the
// field's text.
TEST_F(MusicAndSceneTest, ALongRecordingTitleEndsInAnEllipsis)
{
    // Gives the shared dialog the short title "Konzert" first, so the long one has to replace a
    // text already laid out.
    RunMusic([](TDlgMusik &dialog) { dialog.BtnVerwerfen->click(); });
    const QString title = QStringLiteral("Die lange Nacht der Filmmusik: ein Abend mit den schönsten "
                                         "Melodien aus Kino und Fernsehen 1")
                              .leftJustified(90, QLatin1Char('x'), true);
    // leftJustified pads or, with true, cuts the text, so it has exactly 90 characters either way.
    ASSERT_EQ(title.size(), 90);
    QString shown;
    int room = 0;
    int shownWidth = 0;
    WhenShown<TDlgMusik>([&](TDlgMusik &dialog) {
        QLabel *label = dialog.TxtAufnTitel;
        EXPECT_EQ(label->text(), title);
        const auto *value = dynamic_cast<ValueLabel *>(label);
        // text() stays the whole title; only ShownText() gives what is painted. If the label is of
        // another class, the full title is used and the ellipsis check below fails.
        shown = value ? value->ShownText() : label->text();
        // Both widths are measured while the dialog is open and laid out; they are compared after
        // it has closed.
        room = label->contentsRect().width();
        shownWidth = label->fontMetrics().horizontalAdvance(shown);
        dialog.BtnVerwerfen->click();
    });
    // Called directly because RunMusic passes a fixed title.
    MusikDialog()->Execute(&music, title, false, 0, 1800, 600);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(shownWidth, room);
}

} // namespace
