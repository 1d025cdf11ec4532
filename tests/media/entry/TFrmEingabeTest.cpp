// The entry window over a real database: opening, the fields, the checks,
// the saving order, the cancel question and the recording defaults.

#include "EntryFixture.h"

#include "DatabaseSettings.h"
#include "LookupCaches.h"
#include "TDataComboBox.h"
#include "TExtComboBox.h"
#include "TImgButton.h"
#include "TIntInput.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TMyCheckBox.h"
#include "TMyEdit.h"
#include "TSetsBox.h"
#include "TSzeneInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

class TFrmEingabeTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        InstallMediaEntry();
        cassette = MediumOfKind(MediumKindCassette);
        ASSERT_NE(cassette, nullptr);
    }

    // Typed as a user types: into the focused field, the old text
    // selected; letters beyond ASCII as key events that carry their text.
    static void Type(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            edit->selectAll();
            if (text.isEmpty())
                QTest::keyClick(field, Qt::Key_Delete);
        }
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, char(c.unicode()));
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(field, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(field, &release);
            }
        }
    }

    // The last dialog asked, or an empty one (nothing may throw inside the
    // window's event loop).
    static AskedDialog Last(const DialogAnswers &answers)
    {
        return answers.Asked().isEmpty() ? AskedDialog() : answers.Asked().last();
    }

    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    int RecordingRows() { return int(RawTable("TVX2-Aufnahmen")->recordCount()); }

    TMediumInfo *cassette = nullptr;
};

TEST_F(TFrmEingabeTest, NewRecordingProposesTheEndOfTheMediumAndTheDefaults)
{
    const double end = MediumEndPosition(cassette);
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(w->windowTitle(), "Hinzufügen eines Titels / einer Aufnahme");
        EXPECT_EQ(w->LbMediumNummer->text(), "Video-Kassette:");
        EXPECT_EQ(w->TxtMediumNummer->text(), MediumNumberText(cassette));
        EXPECT_EQ(w->TxtPosition->text(), QString::number(cassette->AufnListe.Count() + 1));
        EXPECT_EQ(w->CBKategorie->currentIndex(), 1);
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TSAufnahme);
        EXPECT_EQ(w->EdtTitel->text(), "");
        EXPECT_EQ(ParseTimeIndex(w->MEVonTimeCode->text(), 0, DatabaseSettings.RecordingPositionFormat), end);
        EXPECT_EQ(ParseTimeIndex(w->MELaenge->text(), 0, DatabaseSettings.RecordingLengthFormat), 0);
        EXPECT_TRUE(w->CBLongPlay->isVisible()) << "a cassette offers LongPlay";
        EXPECT_FALSE(w->PnDatei->isVisible()) << "a cassette keeps no files";
        EXPECT_EQ(w->LbTimeCode->text(), "Zeitindex" + TimeFormatSuffix(4) + ":");
        EXPECT_EQ(w->LbVonDatum->text(), "Aufnahme-Datum:");
        EXPECT_FALSE(w->Changed()) << "opening is no change";
        Click(w->BtnNein);
    });
    DialogAnswers answers;
    EXPECT_EQ(NewRecording(cassette, -1, -1, false), nullptr);
    EXPECT_TRUE(answers.Asked().isEmpty()) << "nothing entered, nothing asked";
}

TEST_F(TFrmEingabeTest, KindCaptionsAndFileFieldFollowTheMedium)
{
    struct Case
    {
        int kind;
        const char *caption;
        bool file;
    };
    const Case cases[] = {
        { MediumKindInternal, "Internes Medium:", true },
        { MediumKindDvd, "DVD/CD:", false },
        { MediumKindExternal, "Externes Medium:", true },
    };
    for (const Case &c : cases) {
        TMediumInfo *medium = MediumOfKind(c.kind);
        WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
            EXPECT_EQ(w->LbMediumNummer->text(), c.caption);
            EXPECT_EQ(w->PnDatei->isVisible(), c.file) << c.caption;
            EXPECT_FALSE(w->CBLongPlay->isVisible()) << c.caption;
            w->hide();
        });
        NewRecording(medium, -1, -1, false);
    }
}

// Title and length are checked in this order; a refused value keeps the
// window open with the focus on its field and writes nothing.
TEST_F(TFrmEingabeTest, EmptyTitleAndZeroLengthAreRefused)
{
    const int rows = RecordingRows();
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        answers.Answer(mrOk);
        Click(w->BtnOK);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Last(answers).name, "DlgLeeresFeld");
        EXPECT_EQ(Last(answers).text, "Das Feld \"Titel\" muß einen Wert haben!");
        EXPECT_EQ(w->focusWidget(), w->EdtTitel);

        Type(w->EdtTitel, "Metropolis");
        answers.Answer(mrOk);
        Click(w->BtnOK);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Last(answers).name, "MsgFeldIstNull");
        EXPECT_EQ(Last(answers).text,
            "Das Feld \n\"Länge" + TimeFormatSuffix(3) + "\" \nmuss einen Wert größer 0 haben!");
        EXPECT_EQ(w->focusWidget(), w->MELaenge);
        EXPECT_EQ(RecordingRows(), rows);

        answers.Answer(mrYes);
        Click(w->BtnNein);
    });
    EXPECT_EQ(NewRecording(cassette, -1, -1, false), nullptr);
    EXPECT_EQ(Last(answers).name, "DlgNein");
    EXPECT_EQ(RecordingRows(), rows);
}

// Each result of the placement check with its reason; "Werte ändern" keeps
// the window open on the start, "Werte beibehalten" saves as it is.
TEST_F(TFrmEingabeTest, PlacementOnTheCassetteIsCheckedWithEachReason)
{
    // A cassette of 240 minutes; its recordings lie at 0 and 1200 s.
    cassette->Kassette()->Laenge = 240 * 60;
    ComputeCassetteOccupancy(cassette);
    const TAufnInfo *first = cassette->AufnListe.Item<TAufnInfo>(0);
    const TAufnInfo *second = cassette->AufnListe.Item<TAufnInfo>(1);
    ASSERT_LT(first->TimeCode + first->Laenge, 1150);
    struct Case
    {
        double start, length;
        const char *reason;
    };
    const Case cases[] = {
        { 15000, 60, "Der Anfang der Aufnahme liegt hinter dem Ende der Kassette." },
        { 14000, 1000, "Das Ende der Aufnahme liegt hinter dem Ende der Kassette." },
        { 500, 60, "Der Anfang der Aufnahme liegt innerhalb einer anderen Aufnahme." },
        { 1150, 200, "Das Ende der Aufnahme liegt innerhalb einer anderen Aufnahme." },
    };
    Q_UNUSED(second);
    for (const Case &c : cases) {
        const int rows = RecordingRows();
        DialogAnswers answers;
        WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
            Type(w->EdtTitel, "Passt nicht");
            answers.Answer(1);
            Click(w->BtnOK);
            EXPECT_TRUE(w->isVisible()) << c.reason;
            EXPECT_EQ(Last(answers).name, "DlgAufnFehler");
            EXPECT_EQ(Last(answers).buttons, QStringList({ "Werte &ändern", "Werte &beibehalten" }));
            EXPECT_EQ(Last(answers).text,
                QString("Die Aufnahme passt nicht (vollständig) auf die aktuelle Kassette!\n\nGrund: ")
                    + c.reason
                    + "\n\nVermutlich handet es sich um fehlerhafte Eingaben,\ndie zwar das Programm "
                      "verarbeiten "
                      "kann,\ndie Sie aber dennoch korrigieren sollten. \n");
            EXPECT_EQ(w->focusWidget(), w->MEVonTimeCode);
            EXPECT_EQ(RecordingRows(), rows);
            answers.Answer(2);
            Click(w->BtnOK);
        });
        TAufnInfo *saved = NewRecording(cassette, int(c.start), int(c.length), false);
        ASSERT_NE(saved, nullptr) << c.reason;
        EXPECT_EQ(saved->TimeCode, c.start);
        EXPECT_EQ(saved->Laenge, c.length);
        EXPECT_EQ(RecordingRows(), rows + 1);
    }
}

TEST_F(TFrmEingabeTest, MisplacementIsNeverReportedOffCassettes)
{
    for (int kind : { MediumKindInternal, MediumKindDvd, MediumKindExternal }) {
        TMediumInfo *medium = MediumOfKind(kind);
        DialogAnswers answers;
        WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
            Type(w->EdtTitel, "Überlappt");
            Click(w->BtnOK);
        });
        EXPECT_NE(NewRecording(medium, 0, 5000, false), nullptr) << kind;
        EXPECT_TRUE(answers.Asked().isEmpty()) << kind;
    }
}

// Closing after a change asks with the window's caption and the cancel word;
// "No" keeps the window open.
TEST_F(TFrmEingabeTest, CancelAsksOnlyAfterAChange)
{
    TAufnInfo *recording = cassette->AufnListe.Item<TAufnInfo>(0);
    const QString title = recording->Titel;
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(w->windowTitle(), "Ändern eines Titels / einer Aufnahme");
        Type(w->EdtTitel, "Anders");
        answers.Answer(mrNo);
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Last(answers).name, "DlgNein");
        EXPECT_EQ(Last(answers).title, "Ändern eines Titels / einer Aufnahme");
        EXPECT_EQ(Last(answers).text, "Wollen Sie Ihre Änderungen wirklich verwerfen?");
        EXPECT_EQ(Last(answers).defaultButton, 2);
        answers.Answer(mrYes);
        w->close();
    });
    EXPECT_FALSE(EditRecording(recording, false));
    EXPECT_EQ(recording->Titel, title);
    EXPECT_EQ(answers.Asked().size(), 2);
}

// The saved recording: every field of the window reaches the row.
TEST_F(TFrmEingabeTest, SavingWritesEveryField)
{
    DatabaseSettings.ExtraInUse = { true, true };
    TLookupInfo *device = AufnGeraeteLookup->Add("Videorekorder");
    TLookupInfo *german = SprachenLookup->Items(0);
    ASSERT_NE(german, nullptr);
    const int germanNumber = german->LfdNr;
    int number = -1;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "Der Himmel über Berlin");
        Type(w->EdtVonDatum, "3.1987");
        Type(w->MELaenge, "12800");
        w->CBLoeschen->setChecked(true);
        w->CBBreitbild->setChecked(true);
        w->IIGeneration->SetValue(2);
        w->ECBAufnGeraet->ComboBox()->SetSelectedData(device);
        w->CBTonKanalA->SetSelectedData(german);
        Type(w->EdtExtra[0], "Extra eins");
        w->MmInhalt->setPlainText("Engel über Berlin.");
        w->MmKommentar->setPlainText("Mit Kommentar");
        w->MmTechInfos->setPlainText("Stereo-Ton");
        w->CBTimeFormat->setCurrentIndex(2);
        emit w->CBTimeFormat->activated(2);
        Type(w->MELaenge, "12800");
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(cassette, 7200, -1, false);
    ASSERT_NE(saved, nullptr);
    number = saved->LfdNr;
    EXPECT_GT(number, 0);
    Close();
    Open();
    TAufnInfo *r = FindRecordingByLfdNr(number);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(JoinTitle(r->Artikel, r->Titel, false), "Der Himmel über Berlin");
    EXPECT_EQ(r->Artikel, "Der");
    EXPECT_EQ(r->TimeCode, 7200);
    EXPECT_EQ(r->Kategorie->LfdNr, 8) << "the second category by rank";
    EXPECT_EQ(r->VonDatum, MakePartialDate(1987, 3, 0));
    EXPECT_EQ(r->BisDatum, MakePartialDate(1987, 3, 0)) << "the end date followed the start date";
    EXPECT_EQ(r->Generation, 2);
    EXPECT_TRUE(IsErasable(r->AufnOpts));
    EXPECT_TRUE(OptionSetHas(r->AufnOpts, 4));
    EXPECT_EQ(r->AufnGeraet->Name, "Videorekorder");
    EXPECT_EQ(r->TonKanalA->LfdNr, germanNumber);
    EXPECT_EQ(r->ExtraTextA, "Extra eins");
    EXPECT_EQ(r->TimeFormat, 2);
    EXPECT_EQ(ReadInhalt(number), "Engel über Berlin.");
    EXPECT_EQ(ReadKommentar(number), "Mit Kommentar");
    EXPECT_EQ(ReadTechInfos(number), "Stereo-Ton");
}

// The defaults: a "Vorgabe" box checked by the user makes the field's
// choice the default, written only when the database closes, and only for
// the boxes the user checked.
TEST_F(TFrmEingabeTest, RecordingDefaultsAreStoredWhenTheDatabaseCloses)
{
    TLookupInfo *device = AufnGeraeteLookup->Add("Camcorder");
    const int deviceNumber = device->LfdNr;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_TRUE(w->CBAufnGeraetVorgabe->isChecked()) << "the none entry is the default";
        w->ECBAufnGeraet->ComboBox()->SetSelectedData(device);
        emit w->ECBAufnGeraet->ComboBox()->activated(w->ECBAufnGeraet->ComboBox()->currentIndex());
        Click(w->CBAufnGeraetVorgabe);
        EXPECT_TRUE(w->CBAufnGeraetVorgabe->isChecked());
        w->hide();
    });
    NewRecording(cassette, -1, -1, false);
    EXPECT_FALSE(DatabaseIni->ValueExists("Vorgaben", "AufnGerät")) << "not before the database closes";
    Close();
    Open();
    cassette = MediumOfKind(MediumKindCassette);
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "AufnGerät", -1), deviceNumber);
    EXPECT_FALSE(DatabaseIni->ValueExists("Vorgaben", "AufnTonQ"));
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(static_cast<TLookupInfo *>(w->ECBAufnGeraet->SelectedData())->LfdNr, deviceNumber);
        EXPECT_TRUE(w->CBAufnGeraetVorgabe->isChecked());
        Type(w->EdtTitel, "Mit Vorgabe");
        Type(w->MELaenge, "60");
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(cassette, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->AufnGeraet->LfdNr, deviceNumber);
}

} // namespace
