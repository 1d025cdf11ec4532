// The entry window over a real database: opening, the fields, the checks,
// the saving order, the cancel question and the recording defaults.

#include "EntryFixture.h"

#include "AutoBackupSettings.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "LookupCaches.h"
#include "ScreenFit.h"
#include "ShellCommands.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TDlgPersonen.h"
#include "TDlgStichworte.h"
#include "TDlgSzene.h"
#include "TExtComboBox.h"
#include "TImgButton.h"
#include "TIntInput.h"
#include "TLookupClass.h"
#include "TMusikInfo.h"
#include "TMyCheckBox.h"
#include "TMyEdit.h"
#include "TMyMemIniFile.h"
#include "TPersPool.h"
#include "TSetsBox.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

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
        // Titles repeat from case to case; the same-title lookup has a test
        // of its own.
        DatabaseSettings.TitleCheck = false;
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

    // A check box is clicked on its indicator (its label may be narrower
    // than the box).
    static void Click(QAbstractButton *button)
    {
        if (auto *check = qobject_cast<QCheckBox *>(button)) {
            QStyleOptionButton option;
            option.initFrom(check);
            const QRect indicator
                = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
            QTest::mouseClick(check, Qt::LeftButton, {}, indicator.center());
            return;
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    int RecordingRows() { return int(RawTable("TVX2-Aufnahmen")->recordCount()); }

    // The check runs in the window of a new recording on the cassette,
    // which is then left with "Nein", every question answered "Ja": nothing
    // is saved.
    void InNewRecordingWindow(const std::function<void(TFrmEingabe *)> &check)
    {
        bool seen = false;
        WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
            check(w);
            seen = true;
            Click(w->BtnNein);
        });
        DialogAnswers answers;
        answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrYes); });
        EXPECT_EQ(NewRecording(cassette, -1, -1, false), nullptr);
        EXPECT_TRUE(seen);
    }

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

// The length's mask is filled from the left as the user types: "94:30"
// stood as "94 :30". Leaving the field shows the length as it is kept.
// The dropped category list draws each category with its pictogram at
// the left and its name 26 pixels to the right.
TEST_F(TFrmEingabeTest, TheCategoryListShowsEachCategoryWithItsPictogram)
{
    // Made before the database opens, which loads the pictograms into it.
    TDMPiktogramme pictograms;
    Close();
    Open();
    cassette = MediumOfKind(MediumKindCassette);
    int rows = 0;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        QComboBox *box = w->CBKategorie;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QAbstractItemView *list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < box->count(); ++row) {
            const QRect rect = list->visualRect(list->model()->index(row, 0));
            if (row == box->currentIndex() || !shown.rect().contains(rect))
                continue;
            SCOPED_TRACE(box->itemText(row).toStdString());
            const auto *category = static_cast<const TKategorie *>(w->CBKategorie->Items().GetObject(row));
            const QColor background = shown.pixelColor(rect.topLeft());
            QImage expected(24, rect.height(), QImage::Format_RGB32);
            expected.fill(background);
            {
                QPainter painter(&expected);
                pictograms.ILPiktogramme.Draw(painter, 2, (rect.height() - PictogramSize) / 2,
                    TDMPiktogramme::ImageIndexOf(category->PicNr));
            }
            EXPECT_EQ(shown.copy(rect.left(), rect.top(), 24, rect.height()), expected);
            EXPECT_NE(expected.pixelColor(12, rect.height() / 2), background) << "a pictogram is drawn";
            bool text = false;
            for (int x = rect.left() + 26; x < rect.right() && !text; ++x)
                for (int y = rect.top(); y <= rect.bottom() && !text; ++y)
                    text = shown.pixelColor(x, y) != background;
            EXPECT_TRUE(text) << "the name follows the pictogram";
            ++rows;
        }
        box->hidePopup();
        Click(w->BtnNein);
    });
    DialogAnswers answers;
    EXPECT_EQ(NewRecording(cassette, -1, -1, false), nullptr);
    EXPECT_GE(rows, 3);
}

// Captions the user gave (the category's title caption, an extra text's
// caption) show an ampersand as itself: no letter of them becomes an
// accelerator of the window.
TEST_F(TFrmEingabeTest, AnAmpersandInTheUsersCaptionsMarksNoAccelerator)
{
    CategoryByNumber(1)->LbTitel = QStringLiteral("Ton&Bild");
    DatabaseSettings.ExtraInUse[0] = true;
    DatabaseSettings.ExtraCaption[0] = QStringLiteral("Rock&Roll");
    InNewRecordingWindow([](TFrmEingabe *w) {
        w->CBKategorie->setCurrentIndex(w->CBKategorie->Items().IndexOfObject(CategoryByNumber(1)));
        emit w->CBKategorie->activated(w->CBKategorie->currentIndex());
        EXPECT_EQ(w->LbTitel->text(), "Ton&&Bild:");
        EXPECT_TRUE(QKeySequence::mnemonic(w->LbTitel->text()).isEmpty());
        EXPECT_EQ(w->LbExtra[0]->text(), "Rock&&Roll:");
        EXPECT_TRUE(QKeySequence::mnemonic(w->LbExtra[0]->text()).isEmpty());
    });
    DatabaseSettings.ExtraInUse[0] = false;
    DatabaseSettings.ExtraCaption[0] = QStringLiteral("Extra A");
}

// Alt+H on the scenes page and on the music page adds a scene or a music
// title ("&Hinzufügen"): the help button takes no letter of its own, so the
// letter is no longer shared and acts at once. No two controls of the
// window share one letter.
TEST_F(TFrmEingabeTest, AltHAddsASceneOrAMusicTitleAndNoLetterIsShared)
{
    QStringList opened;
    InNewRecordingWindow([&](TFrmEingabe *w) {
        EXPECT_EQ(w->BtnHelp->text(), "Hilfe");
        struct Case
        {
            QWidget *page;
            const char *dialog;
        };
        const Case cases[] = { { w->TSAufnahme, nullptr }, { w->TSInhalt, "TDlgSzene" },
            { w->TSStwPers, nullptr }, { w->TSMusik, "TDlgMusik" } };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.page->objectName().toStdString());
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            w->PageControl1->setCurrentWidget(c.page);
            // Every underlined letter of the controls shown is one control's.
            QMap<QString, QString> letters;
            for (int tab = 0; tab < w->PageControl1->count(); ++tab) {
                const QString letter = QKeySequence::mnemonic(w->PageControl1->tabText(tab)).toString();
                if (!letter.isEmpty())
                    letters.insert(letter, w->PageControl1->tabText(tab));
            }
            for (QAbstractButton *button : w->findChildren<QAbstractButton *>()) {
                if (!button->isVisible())
                    continue;
                const QString letter = QKeySequence::mnemonic(button->text()).toString();
                if (letter.isEmpty())
                    continue;
                EXPECT_FALSE(letters.contains(letter))
                    << letter.toStdString() << ": " << letters.value(letter).toStdString() << " and "
                    << button->objectName().toStdString();
                letters.insert(letter, button->objectName());
            }
            if (!c.dialog)
                continue;
            opened.clear();
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&opened, w] {
                QWidget *modal = QApplication::activeModalWidget();
                if (modal && modal != w) {
                    opened.append(QString::fromLatin1(modal->metaObject()->className()));
                    modal->hide();
                }
            });
            watch.start(10);
            QTest::keyClick(w, Qt::Key_H, Qt::AltModifier);
            // Qt animates a button's click by its letter before it reports it.
            for (int waited = 0; opened.isEmpty() && waited < 100; ++waited)
                QTest::qWait(10);
            watch.stop();
            EXPECT_EQ(opened, QStringList { QString::fromLatin1(c.dialog) });
        }
    });
}

TEST_F(TFrmEingabeTest, ATypedLengthShowsAsItIsKeptOnceTheFieldIsLeft)
{
    ASSERT_EQ(DatabaseSettings.RecordingLengthFormat, 3) << "minutes and seconds";
    int number = -1;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "Metropolis");
        Type(w->MELaenge, "94:30");
        w->EdtTitel->setFocus();
        EXPECT_EQ(w->MELaenge->text(), "094:30");
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(cassette, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    number = saved->LfdNr;
    Close();
    Open();
    TAufnInfo *r = FindRecordingByLfdNr(number);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Laenge, 94 * 60 + 30);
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
            // A title of its own each time: a title met before asks the
            // same-title question first.
            Type(w->EdtTitel, QString("Passt nicht ") + c.reason);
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
            Type(w->EdtTitel, QString("Überlappt %1").arg(kind));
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
    // Room for the recording at two hours on a tape of eight.
    cassette->Kassette()->Laenge = 8 * 3600;
    ComputeCassetteOccupancy(cassette);
    DatabaseSettings.ExtraInUse = { true, true };
    TLookupInfo *device = AufnGeraeteLookup->Add("Videorekorder");
    TLookupInfo *german = SprachenLookup->Items(0);
    ASSERT_NE(german, nullptr);
    const int germanNumber = german->LfdNr;
    TLookupInfo *english = SprachenLookup->Items(1);
    ASSERT_NE(english, nullptr);
    const int englishNumber = english->LfdNr;
    // The category shown first (Familie) with its class field.
    CategoryByNumber(8)->ZeigeKlasse = true;
    TLookupInfo *drama = KlassenLookup->Add("Drama");
    TLookupInfo *colour = BildInfosLookup->Add("Farbe");
    TLookupInfo *sharp = QualitaetBildLookup->Add("scharf");
    TLookupInfo *mono = TonInfosLookup->Add("Mono");
    TLookupInfo *clear = QualitaetTonLookup->Add("klar");
    int number = -1;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_FALSE(w->CBKlasse->isHidden()) << "the category shows classes";
        EXPECT_EQ(w->LbKlasse->text(), "Art:");
        w->CBKlasse->SetSelectedData(drama);
        w->ECBBildInfo->ComboBox()->SetSelectedData(colour);
        w->ECBBildQ->ComboBox()->SetSelectedData(sharp);
        w->ECBTonInfo->ComboBox()->SetSelectedData(mono);
        w->ECBTonQ->ComboBox()->SetSelectedData(clear);
        Click(w->CBLongPlay);
        Click(w->CBZweikanal);
        w->CBTonKanalB->SetSelectedData(english);
        Type(w->EdtExtra[1], "Extra zwei");
        Type(w->EdtTitel, "Der Himmel über Berlin");
        Type(w->EdtVonDatum, "3.1987");
        Type(w->MELaenge, "12800");
        Click(w->CBLoeschen);
        Click(w->CBBreitbild);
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
    EXPECT_EQ(r->Klasse->Name, "Drama");
    EXPECT_EQ(r->BildInfo->Name, "Farbe");
    EXPECT_EQ(r->BildQualitaet->Name, "scharf");
    EXPECT_EQ(r->TonInfo->Name, "Mono");
    EXPECT_EQ(r->TonQualitaet->Name, "klar");
    EXPECT_EQ(r->TonKanalB->LfdNr, englishNumber);
    EXPECT_TRUE(IsLongPlay(r->AufnOpts));
    EXPECT_TRUE(OptionSetHas(r->AufnOpts, 11)) << "Zweikanal";
    EXPECT_EQ(r->ExtraTextB, "Extra zwei");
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

// The main window frees the entry window through the handlers it runs when
// a database closes; the window writes its defaults as it goes.
TEST_F(TFrmEingabeTest, TheMainWindowsCloseHandlersFreeTheWindowWithItsDefaults)
{
    TLookupInfo *device = AufnGeraeteLookup->Add("Videorekorder");
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        w->ECBAufnGeraet->ComboBox()->SetSelectedData(device);
        emit w->ECBAufnGeraet->ComboBox()->activated(w->ECBAufnGeraet->ComboBox()->currentIndex());
        Click(w->CBAufnGeraetVorgabe);
        w->hide();
    });
    NewRecording(cassette, -1, -1, false);
    ASSERT_FALSE(DatabaseIni->ValueExists("Vorgaben", "AufnGerät"));
    RunDatabaseClosedHandlers();
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "AufnGerät", -1), device->LfdNr);
    ClearShellCommands();
}

} // namespace

namespace {

class TFrmEingabeSaveTest : public TFrmEingabeTest
{
protected:
    static void PickCategory(TFrmEingabe *w, int number)
    {
        const int index = w->CBKategorie->Items().IndexOfObject(CategoryByNumber(number));
        ASSERT_GE(index, 0);
        w->CBKategorie->setCurrentIndex(index);
        emit w->CBKategorie->activated(index);
    }
};

// A new recording whose links fail to be written after its row was
// appended leaves nothing behind: no row, no number, no report as new.
TEST_F(TFrmEingabeSaveTest, FailedNewRecordingLeavesNothingAndIsNotReported)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TStwInfo *genre = CategoryByNumber(1)->StwGrp1;
    const int keyword = genre->pool->FindOrAdd("Krimi");
    const int rows = RecordingRows();
    const int links = int(RawTable("TVX2-Stw_L0001")->recordCount());
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        PickCategory(w, 1);
        Type(w->EdtTitel, "Scheitert");
        Type(w->MELaenge, "90");
        w->SBStichworte[0]->AddItems({ keyword });
        FailOn("TVX2-Stw_L0001", "INSERT");
        EXPECT_THROW(w->BtnOKClick(), std::exception);
        EXPECT_TRUE(w->isVisible()) << "the window stays open";
        EXPECT_EQ(w->Recording()->LfdNr, -1) << "the recording is no stored one";
        EXPECT_EQ(RecordingRows(), rows);
        EXPECT_EQ(FindRecordingByLfdNr(rows + 1), nullptr);
        StopFailing("TVX2-Stw_L0001");
        answers.Answer(mrYes);
        Click(w->BtnNein);
    });
    EXPECT_EQ(NewRecording(dvd, -1, -1, false), nullptr);
    EXPECT_EQ(Last(answers).name, "DlgNein");
    EXPECT_FALSE(log.contains("media added Scheitert"));
    EXPECT_EQ(RecordingRows(), rows);
    EXPECT_EQ(RawTable("TVX2-Stw_L0001")->recordCount(), links);
    for (TAufnInfo *r : RecordingsOf(dvd))
        EXPECT_NE(r->Titel, "Scheitert");

    // Saving once more after a failure writes everything once.
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        PickCategory(w, 1);
        Type(w->EdtTitel, "Klappt");
        Type(w->MELaenge, "90");
        w->SBStichworte[0]->AddItems({ keyword });
        FailOn("TVX2-Stw_L0001", "INSERT");
        EXPECT_THROW(w->BtnOKClick(), std::exception);
        StopFailing("TVX2-Stw_L0001");
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(dvd, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(RecordingRows(), rows + 1);
    EXPECT_EQ(CountRows("TVX2-Stw_L0001", "AufnNr", saved->LfdNr), 1);
    EXPECT_EQ(StwTextsOfRecording(genre, saved->LfdNr), "Krimi");
}

// A category change deletes the links of the old category's groups the new
// one lacks, keeps those of shared groups, and does all of it in the one
// transaction of the save: a failure leaves links, row and memory as they were.
TEST_F(TFrmEingabeSaveTest, CategoryChangeKeepsSharedLinksAndFailsAsAWhole)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *recording = dvd->AufnListe.Item<TAufnInfo>(0);
    TKategorie *spielfilm = CategoryByNumber(1);
    TKategorie *trickfilm = CategoryByNumber(13);
    recording->Kategorie = spielfilm;
    SaveRecording(recording, false);
    const int number = recording->LfdNr;
    // Spielfilm: keywords of group 1, persons of group 1 (functions 1 and 2)
    // and group 2 (function 3); Trickfilm shares group 1 with function 1.
    ASSERT_EQ(trickfilm->PersGrp1, spielfilm->PersGrp1);
    ASSERT_EQ(trickfilm->PersFkt1, spielfilm->PersFkt1);
    TStwInfo *genre = spielfilm->StwGrp1;
    TPersInfo *people = spielfilm->PersGrp1;
    TPersInfo *crew = spielfilm->PersGrp3;
    AddStwToRecording(genre, genre->pool->FindOrAdd("Krimi"), number);
    AddPersToRecording(people, people->pool->FindOrAdd("Fritz", "Lang"), number, spielfilm->PersFkt1->LfdNr);
    AddPersToRecording(people, people->pool->FindOrAdd("Thea", "Harbou"), number, spielfilm->PersFkt2->LfdNr);
    AddPersToRecording(crew, crew->pool->FindOrAdd("Karl", "Freund"), number, spielfilm->PersFkt3->LfdNr);
    const QString peopleTable = people->links->Table()->tableName();
    const QString crewTable = crew->links->Table()->tableName();
    auto linkCounts = [&] {
        return QList<int> { CountRows("TVX2-Stw_L0001", "AufnNr", number),
            CountRows(peopleTable, "AufnNr", number), CountRows(crewTable, "AufnNr", number) };
    };
    ASSERT_EQ(linkCounts(), QList<int>({ 1, 2, 1 }));

    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(w->SBPersonen[0]->Count(), 1) << "Spielfilm shows the director";
        answers.Answer(mrYes);
        PickCategory(w, 13);
        EXPECT_EQ(Last(answers).name, "DlgChangeExistsKat");
        EXPECT_EQ(Last(answers).defaultButton, 2);
        EXPECT_EQ(w->Category(), trickfilm);
        EXPECT_EQ(w->SBPersonen[0]->Count(), 1) << "the shared group shows its links";
        EXPECT_TRUE(w->SBStichworte[0]->isHidden());

        FailOn("TVX2-Aufnahmen", "UPDATE");
        EXPECT_THROW(w->BtnOKClick(), std::exception);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(linkCounts(), QList<int>({ 1, 2, 1 })) << "no link was lost";
        EXPECT_EQ(recording->Kategorie, spielfilm) << "memory agrees with the table";
        StopFailing("TVX2-Aufnahmen");

        Click(w->BtnOK);
    });
    EXPECT_TRUE(EditRecording(recording, false));
    EXPECT_EQ(recording->Kategorie, trickfilm);
    EXPECT_EQ(linkCounts(), QList<int>({ 0, 1, 0 }));
    EXPECT_EQ(PersTextsOfRecording(people, number, trickfilm->PersFkt1, false, false), "Fritz\u00A0Lang");
}

// Choosing "No" keeps the category; a new recording without links changes
// its category without asking.
TEST_F(TFrmEingabeSaveTest, CategoryChangeAsksAsThePartsSay)
{
    DialogAnswers answers;
    TStwInfo *genre = CategoryByNumber(1)->StwGrp1;
    const int keyword = genre->pool->FindOrAdd("Western");
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        PickCategory(w, 1);
        PickCategory(w, 4);
        EXPECT_TRUE(answers.Asked().isEmpty()) << "nothing entered yet";
        PickCategory(w, 1);
        w->SBStichworte[0]->AddItems({ keyword });
        answers.Answer(mrNo);
        PickCategory(w, 4);
        EXPECT_EQ(Last(answers).name, "DlgChangeNewKat");
        EXPECT_EQ(w->Category(), CategoryByNumber(1));
        EXPECT_EQ(w->CBKategorie->GetSelectedData(), CategoryByNumber(1));
        EXPECT_EQ(w->LbTitel->text(), "Filmtitel:");
        w->hide();
    });
    NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false);
}

// Taking over a recording of the same title copies its scenes and music
// titles to the new recording; the source keeps its rows untouched, also
// when an entry is deleted from the lists before saving.
TEST_F(TFrmEingabeSaveTest, SameTitleTakeoverCopiesScenesAndMusic)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *source = dvd->AufnListe.Item<TAufnInfo>(0);
    source->Titel = "Nosferatu";
    source->Laenge = 5400;
    SaveRecording(source, false);
    LoadSzenenList(source);
    for (const char *text : { "Ankunft", "Schiff" }) {
        TSzeneInfo *scene = NewSzeneInfo(source);
        scene->TimeCode = text[0] == 'A' ? 0 : 600;
        scene->Laenge = 300;
        scene->Beschreibung = QString::fromUtf8(text);
        AddSzeneInfo(scene);
    }
    SaveSzenenList();
    LoadMusikList(source);
    TMusikInfo *music = NewMusikInfo(source);
    music->Titel = "Ouvertüre";
    music->Laenge = 120;
    AddMusikInfo(music);
    SaveMusikList();
    const int sourceNumber = source->LfdNr;
    ASSERT_EQ(CountRows("TVX2-Szenen", "AufnNr", sourceNumber), 2);

    DatabaseSettings.TitleCheck = true;
    QList<TAufnInfo *> offered;
    TEntryDialogs dialogs;
    dialogs.sameTitle = [&](QWidget *, const QList<TAufnInfo *> &matches) {
        offered = matches;
        return source;
    };
    SetEntryDialogs(dialogs);
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "nosferatu");
        w->MELaenge->setFocus();
        EXPECT_EQ(offered, QList<TAufnInfo *>({ source }));
        EXPECT_EQ(w->PageControl1->currentWidget(), w->TSAufnahme);
        EXPECT_EQ(w->focusWidget(), w->MELaenge);
        EXPECT_EQ(ParseTimeIndex(w->MELaenge->text(), 0, DatabaseSettings.RecordingLengthFormat), 5400);
        EXPECT_EQ(w->LVSzenen->topLevelItemCount(), 2);
        EXPECT_EQ(w->LVMusik->topLevelItemCount(), 1);
        w->LVSzenen->setCurrentItem(w->LVSzenen->topLevelItem(0));
        answers.Answer(mrYes);
        Click(w->BtnSzeneLoeschen);
        EXPECT_EQ(Last(answers).text, "Soll das Szene\n\"Ankunft\"\nwirklich gelöscht werden?");
        EXPECT_EQ(w->LVSzenen->topLevelItemCount(), 1);
        Click(w->BtnOK);
    });
    TAufnInfo *copy = NewRecording(dvd, -1, -1, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(CountRows("TVX2-Szenen", "AufnNr", sourceNumber), 2) << "the source's scenes stay";
    EXPECT_EQ(CountRows("TVX2-Musik", "AufnNr", sourceNumber), 1) << "the source's music stays";
    EXPECT_EQ(CountRows("TVX2-Szenen", "AufnNr", copy->LfdNr), 1);
    EXPECT_EQ(CountRows("TVX2-Musik", "AufnNr", copy->LfdNr), 1);
    LoadSzenenList(source);
    ASSERT_EQ(SzenenByPosition().Count(), 2);
    EXPECT_EQ(SzenenByPosition().Item<TSzeneInfo>(0)->Beschreibung, "Ankunft");
    LoadSzenenList(copy);
    ASSERT_EQ(SzenenByPosition().Count(), 1);
    EXPECT_EQ(SzenenByPosition().Item<TSzeneInfo>(0)->Beschreibung, "Schiff");
}

// As a user enters a recording: keys typed into the fields, the save button
// clicked; a fresh open of the database reads it back.
TEST_F(TFrmEingabeSaveTest, RecordingEnteredByKeyboardIsReadBackAfterReopening)
{
    cassette->Kassette()->Laenge = 240 * 60;
    ComputeCassetteOccupancy(cassette);
    const int cassetteNumber = cassette->LfdNr;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(w->focusWidget(), w->EdtTitel);
        QTest::keyClicks(w->EdtTitel, "Das Cabinet des Dr. Caligari");
        QTest::keyClick(w->EdtTitel, Qt::Key_Tab);
        w->EdtVonDatum->setFocus();
        QTest::keyClicks(w->EdtVonDatum, "26.02.1920");
        w->MELaenge->setFocus();
        w->MELaenge->selectAll();
        // 118 minutes 20 seconds into the mask "MMM:SS".
        QTest::keyClicks(w->MELaenge, "11820");
        w->EdtExtra[0]->setFocus();
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(cassette, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    const int number = saved->LfdNr;
    const double start = saved->TimeCode;
    Close();
    Open();
    TAufnInfo *r = FindRecordingByLfdNr(number);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Artikel, "Das");
    EXPECT_EQ(r->Titel, "Cabinet des Dr. Caligari");
    EXPECT_EQ(r->VonDatum, MakePartialDate(1920, 2, 26));
    EXPECT_EQ(r->BisDatum, MakePartialDate(1920, 2, 26));
    EXPECT_EQ(r->TimeCode, start);
    EXPECT_EQ(r->Laenge, 7100);
    EXPECT_EQ(r->Medium->LfdNr, cassetteNumber);
    EXPECT_TRUE(r->Medium->AufnListe.IndexOf(r) >= 0);
}

// Typed as a user types: a title of the 90 characters the field takes and
// first a date that cannot be, which is refused (the parser would keep
// only its year) and stays as typed until corrected; after a fresh open the
// title is whole and the date the corrected one.
TEST_F(TFrmEingabeSaveTest, ImpossibleDateIsRefusedAndTheWholeTitleIsStored)
{
    cassette->Kassette()->Laenge = 240 * 60;
    ComputeCassetteOccupancy(cassette);
    const QString title
        = QStringLiteral("Sehr langer Titel ") + QString(71, QLatin1Char('x')) + QLatin1Char('Z');
    ASSERT_EQ(title.size(), 90);
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        QTest::keyClicks(w->EdtTitel, title + QStringLiteral("abc"));
        EXPECT_EQ(w->EdtTitel->text(), title) << "the field takes 90 characters";
        w->EdtVonDatum->setFocus();
        QTest::keyClicks(w->EdtVonDatum, "31.02.2020");
        answers.Answer(mrOk);
        w->MELaenge->setFocus();
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(Last(answers).name, "DlgDatumFehler");
        EXPECT_EQ(Last(answers).text, "\"31.02.2020\" ist kein gültiges Datum!");
        EXPECT_EQ(w->EdtVonDatum->text(), "31.02.2020") << "nothing typed is lost";
        EXPECT_EQ(w->focusWidget(), w->EdtVonDatum);
        answers.Answer(mrOk);
        Click(w->BtnOK);
        EXPECT_TRUE(w->isVisible()) << "an impossible date is never saved";
        EXPECT_EQ(answers.Asked().size(), 2);
        w->EdtVonDatum->selectAll();
        QTest::keyClicks(w->EdtVonDatum, "29.02.2020");
        w->MELaenge->setFocus();
        EXPECT_EQ(answers.Asked().size(), 2) << "a leap day is a date";
        w->MELaenge->selectAll();
        QTest::keyClicks(w->MELaenge, "09000");
        w->EdtExtra[0]->setFocus();
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(cassette, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    const int number = saved->LfdNr;
    Close();
    Open();
    TAufnInfo *r = FindRecordingByLfdNr(number);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Artikel, QString());
    EXPECT_EQ(r->Titel, title);
    EXPECT_EQ(r->VonDatum, MakePartialDate(2020, 2, 29));
}

} // namespace

namespace {

// The dialogs the window opens: a keyword picked (here: added) in the
// keyword dialog, scenes entered one after the other in the scene dialog.
TEST_F(TFrmEingabeSaveTest, KeywordsAndScenesComeFromTheirDialogs)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TStwInfo *genre = CategoryByNumber(1)->StwGrp1;
    double secondStart = -1;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        PickCategory(w, 1);
        Type(w->EdtTitel, "Stummfilm-Abend");
        Type(w->MELaenge, "09000");
        WhenShown<TDlgStichworte>([](TDlgStichworte *d) {
            Type(d->EdtSuchen, "Stummfilm");
            Click(d->BtnHinzufuegen);
        });
        Click(w->SBStichworte[0]->BtnNew());
        EXPECT_EQ(w->SBStichworte[0]->Count(), 1);
        for (const char *text : { "Vorspann", "Erster Akt" }) {
            WhenShown<TDlgSzene>([text](TDlgSzene *d) {
                d->EdtBeschreibung->setText(QString::fromUtf8(text));
                Type(d->MELaenge, "00200");
                d->EdtBeschreibung->setFocus();
                Click(d->BtnUebernehmen);
            });
            Click(w->BtnSzeneNeu);
        }
        EXPECT_EQ(w->LVSzenen->topLevelItemCount(), 2);
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(dvd, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(StwTextsOfRecording(genre, saved->LfdNr), "Stummfilm");
    LoadSzenenList(saved);
    ASSERT_EQ(SzenenByPosition().Count(), 2);
    const auto *first = SzenenByPosition().Item<TSzeneInfo>(0);
    const auto *second = SzenenByPosition().Item<TSzeneInfo>(1);
    EXPECT_EQ(first->Beschreibung, "Vorspann");
    EXPECT_EQ(first->TimeCode, 0) << "the first scene starts at 0";
    EXPECT_EQ(first->Laenge, 120);
    secondStart = second->TimeCode;
    EXPECT_EQ(secondStart, 120) << "the next starts where the last one ends";
}

} // namespace

namespace {

// A free LongPlay area: no title needed, its title fixed, only the first
// page; the next ordinary recording shows every page again.
// A wide window's music list has no column left at a narrow width: the
// title, performer and source share the room, the list has no empty end.
TEST_F(TFrmEingabeTest, TheMusicListsColumnsFillAWideWindow)
{
    bool shown = false;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        shown = true;
        w->resize(1500, w->height());
        w->PageControl1->setCurrentWidget(w->LVMusik->parentWidget());
        QApplication::processEvents();
        const QHeaderView *header = w->LVMusik->header();
        int sum = 0;
        for (int column = 0; column < header->count(); ++column)
            sum += header->sectionSize(column);
        EXPECT_EQ(sum, w->LVMusik->viewport()->width());
        for (const int column : { 2, 3, 4 })
            EXPECT_GT(header->sectionSize(column), 200) << column;
        for (const int column : { 0, 1, 5 })
            EXPECT_LT(header->sectionSize(column), header->sectionSize(2)) << column;
        Click(w->BtnNein);
    });
    NewRecording(cassette, -1, -1, false);
    EXPECT_TRUE(shown);
}

TEST_F(TFrmEingabeTest, FreeLongPlayAreaNeedsOnlyALength)
{
    TAufnInfo *area = AddStored(cassette, 0, 9000, 600, FreeLongPlayAreaTitle());
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_EQ(w->Category(), FreeLongPlayCategory());
        EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TSInhalt)));
        EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TSStwPers)));
        EXPECT_FALSE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(w->TSMusik)));
        EXPECT_TRUE(w->EdtTitel->isHidden());
        EXPECT_TRUE(w->CBLongPlay->isChecked());
        EXPECT_FALSE(w->CBLongPlay->isEnabled());
        EXPECT_EQ(w->focusWidget(), w->MELaenge);
        w->EdtTitel->setText("");
        Type(w->MELaenge, "01500");
        Click(w->BtnOK);
    });
    EXPECT_TRUE(EditRecording(area, false));
    EXPECT_TRUE(answers.Asked().isEmpty());
    EXPECT_EQ(area->Titel, FreeLongPlayAreaTitle());
    EXPECT_EQ(area->Laenge, 900);
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        for (QWidget *page : { w->TSAufnahme, w->TSInhalt, w->TSStwPers, w->TSMusik })
            EXPECT_TRUE(w->PageControl1->isTabVisible(w->PageControl1->indexOf(page)));
        EXPECT_FALSE(w->EdtTitel->isHidden());
        w->hide();
    });
    NewRecording(cassette, -1, -1, false);
}

// A new lookup entry typed in the window: a name that exists asks, "&Neu"
// asks again with the text kept, "&Vorhanden" takes the existing entry.
TEST_F(TFrmEingabeTest, NewLookupEntriesAreNeverDuplicated)
{
    TLookupInfo *existing = AufnGeraeteLookup->Add("Videorekorder");
    const int count = AufnGeraeteLookup->Count();
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        answers.AnswerInput("videorekorder").Answer(1).AnswerInput("Videorekorder").Answer(2);
        w->ECBAufnGeraet->NewEntry();
        ASSERT_EQ(answers.Asked().size(), 4);
        EXPECT_EQ(answers.Asked()[0].title, "Neues Aufnahmegerät");
        EXPECT_EQ(answers.Asked()[0].text, "Geben Sie bitte eine Bezeichnung ein");
        EXPECT_EQ(answers.Asked()[1].name, "DlgDoppelteBezNeu");
        EXPECT_EQ(answers.Asked()[1].buttons, QStringList({ "&Neu", "&Vorhanden", "&Abbruch" }));
        EXPECT_TRUE(answers.Asked()[1].text.startsWith(
            "Bei Aufnahme-Gerät gibt es die Bezeichnung\n\"videorekorder\" bereits!"));
        EXPECT_EQ(answers.Asked()[2].inputText, "videorekorder") << "the text stays in the input";
        EXPECT_EQ(w->ECBAufnGeraet->SelectedData(), existing);
        EXPECT_EQ(AufnGeraeteLookup->Count(), count);

        answers.AnswerInput("Festplattenrekorder");
        w->ECBAufnGeraet->NewEntry();
        auto *added = static_cast<TLookupInfo *>(w->ECBAufnGeraet->SelectedData());
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Name, "Festplattenrekorder");
        EXPECT_EQ(AufnGeraeteLookup->Count(), count + 1);
        answers.Answer(mrYes);
        w->close();
    });
    NewRecording(cassette, -1, -1, false);
}

} // namespace

namespace {

// The file of a recording on an internal medium: chosen in the medium's
// folder as it is; from another folder only after the question.
TEST_F(TFrmEingabeTest, FileOfTheRecordingComesFromTheMediumsFolder)
{
    TMediumInfo *internal = MediumOfKind(MediumKindInternal);
    const QString folder = temp.file("Filme") + "/";
    const QString elsewhere = temp.file("Anderswo") + "/";
    QDir().mkpath(folder);
    QDir().mkpath(elsewhere);
    internal->IntMed()->Verzeichnis = folder;
    for (const QString &path : { folder + "film.mkv", elsewhere + "fremd.mkv" }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1500, 'x'));
    }
    QStringList startFolders;
    QString answer;
    SetRecordingFileQuestion([&](QWidget *, const QString &start) {
        startFolders.append(start);
        return answer;
    });
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "Mit Datei");
        Type(w->MELaenge, "00100");
        answer = folder + "film.mkv";
        Click(w->BtnDatei);
        EXPECT_TRUE(answers.Asked().isEmpty());
        EXPECT_EQ(w->TxtDateiname->text(), "film.mkv");
        EXPECT_EQ(w->TxtDateiGroesse->text(), FormatSizeKB(2)) << "1500 bytes are 2 KB, rounded up";

        answer = elsewhere + "fremd.mkv";
        answers.Answer(mrNo);
        Click(w->BtnDatei);
        EXPECT_EQ(Last(answers).name, "DlgDirChanged");
        EXPECT_EQ(Last(answers).text,
            "Die Datei befindet sich in einem anderen Verzeichnis (" + elsewhere
                + ")\nals beim Medium anngegen (= " + folder
                + ").\n\nSollen die Angaben dennoch übernommen werden?");
        EXPECT_EQ(w->TxtDateiname->text(), "film.mkv") << "No keeps the previous file";

        answer.clear();
        Click(w->BtnDatei);
        EXPECT_EQ(w->TxtDateiname->text(), "film.mkv") << "a cancelled choice changes nothing";
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(internal, -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(startFolders.value(0), folder);
    EXPECT_EQ(saved->Dateiname, "film.mkv");
    EXPECT_EQ(saved->Groesse, 2);
    EXPECT_EQ(CountRows("TVX2-AufnDateien", "AufnNr", saved->LfdNr), 1);
}

} // namespace

namespace {

// A date that reads as no date is refused when the field is left and when
// saving: the text stays, the focus returns, nothing is written.
TEST_F(TFrmEingabeTest, UnreadableDateIsRefused)
{
    const int rows = RecordingRows();
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "Mit Datum");
        Type(w->MELaenge, "00100");
        Type(w->EdtVonDatum, "gestern");
        answers.Answer(mrOk);
        w->MELaenge->setFocus();
        EXPECT_EQ(Last(answers).name, "DlgDatumFehler");
        EXPECT_EQ(Last(answers).text, "\"gestern\" ist kein gültiges Datum!");
        EXPECT_EQ(w->EdtVonDatum->text(), "gestern");
        EXPECT_EQ(w->focusWidget(), w->EdtVonDatum);
        answers.Answer(mrOk);
        Click(w->BtnOK);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(answers.Asked().size(), 2);
        EXPECT_EQ(RecordingRows(), rows);
        Type(w->EdtVonDatum, "Mai 1999");
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->VonDatum, MakePartialDate(1999, 5, 0));
}

// A day that no month has is refused as the date edits refuse it; what is
// a partial date (a month and year, an unknown day, a year) is kept.
TEST_F(TFrmEingabeTest, DatesThatCannotBeAreRefusedAndPartialDatesKept)
{
    struct Case
    {
        const char *typed;
        bool refused;
    };
    const Case cases[] = {
        { "31.02.2020", true },
        { "30.02.2021", true },
        { "12.13.2020", true },
        { "31. Februar 2020", true },
        { "13.1987", true },
        { "29.02.2020", false },
        { "5.1987", false },
        { "00.05.1998", false },
        { "1987", false },
        { "Mai 1999", false },
    };
    DialogAnswers answers;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.typed);
            answers.ClearAsked();
            if (c.refused)
                answers.Answer(mrOk);
            Type(w->EdtVonDatum, QString::fromUtf8(c.typed));
            w->MELaenge->setFocus();
            EXPECT_EQ(answers.Asked().size(), c.refused ? 1 : 0);
            if (c.refused) {
                EXPECT_EQ(w->EdtVonDatum->text(), QString::fromUtf8(c.typed)) << "nothing typed is lost";
                EXPECT_EQ(w->focusWidget(), w->EdtVonDatum);
            }
        }
        answers.Answer(mrYes);
        w->close();
    });
    EXPECT_EQ(NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false), nullptr);
}

} // namespace

namespace {

// A database closed and opened again without freeing the window: the old
// window holds records of the closed one and is not used again.
TEST_F(TFrmEingabeTest, WindowOfAClosedDatabaseIsNotReused)
{
    WhenShown<TFrmEingabe>([](TFrmEingabe *w) { w->hide(); });
    NewRecording(cassette, -1, -1, false);
    TFrmEingabe *first = FrmEingabe();
    EXPECT_TRUE(first->BelongsToOpenDatabase());
    CloseDatabaseFiles();
    Open();
    EXPECT_FALSE(first->BelongsToOpenDatabase());
    cassette = MediumOfKind(MediumKindCassette);
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        EXPECT_TRUE(w->BelongsToOpenDatabase());
        Type(w->EdtTitel, "Nach dem Wiederöffnen");
        Type(w->MELaenge, "00100");
        Click(w->BtnOK);
    });
    EXPECT_NE(NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false), nullptr);
}

} // namespace

namespace {

// NewRecording with the real window: the window's own occupancy update, then
// the hub's order; the automatic backup is checked for moment 3.
TEST_F(TFrmEingabeTest, NewRecordingThroughTheWindowTellsTheViewsInOrder)
{
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    dvd->Titel = "D";
    QList<QSet<int>> backups;
    SetBackupCheck([&](QWidget *, const QSet<int> &moments) { backups.append(moments); });
    const int counted = AutoBackupSettings.NewRecordings;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Type(w->EdtTitel, "Neu");
        Type(w->MELaenge, "00100");
        Click(w->BtnOK);
    });
    ASSERT_NE(NewRecording(dvd, -1, -1, false), nullptr);
    SetBackupCheck({});
    EXPECT_EQ(Joined(log),
        Joined({ "media medium changed D", "organizing medium changed D", "search medium changed D",
            "media added Neu", "organizing added Neu", "search added Neu", "status", "media medium changed D",
            "organizing medium changed D", "search medium changed D", "media medium changed D",
            "organizing medium changed D", "search medium changed D" }));
    EXPECT_EQ(backups, QList<QSet<int>>({ { 3 } }));
    EXPECT_EQ(AutoBackupSettings.NewRecordings, counted + 1);
    EXPECT_TRUE(CatalogueChanged());
}

// The fields among themselves: option locks, the date caption, the end and
// length fields.
TEST_F(TFrmEingabeTest, FieldsFollowEachOther)
{
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        Click(w->CBSW);
        EXPECT_TRUE(w->CBSW->isChecked());
        EXPECT_FALSE(w->CBTeilwSW->isEnabled());
        Click(w->CBSW);
        EXPECT_TRUE(w->CBTeilwSW->isEnabled());
        Click(w->CBStereo);
        EXPECT_FALSE(w->CBZweikanal->isEnabled());
        Click(w->CBStereo);
        EXPECT_FALSE(w->PnTonKanalB->isEnabled());
        Click(w->CBZweikanal);
        EXPECT_FALSE(w->CBStereo->isChecked());
        EXPECT_TRUE(w->PnTonKanalB->isEnabled());

        Type(w->EdtVonDatum, "1.3.1990");
        Type(w->EdtBisDatum, "5.3.1990");
        w->EdtTitel->setFocus();
        EXPECT_EQ(w->LbVonDatum->text(), "Aufnahme-Zeitraum:");
        Type(w->EdtBisDatum, "");
        w->EdtTitel->setFocus();
        EXPECT_EQ(w->EdtVonDatum->text(), "") << "emptying the end empties the start";
        EXPECT_EQ(w->LbVonDatum->text(), "Aufnahme-Datum:");

        // Start 1:00:00 (from NewRecording), end 1:30:00 gives 30 minutes;
        // an end before the start changes nothing else.
        Type(w->MEBisTimeCode, "013000");
        w->EdtTitel->setFocus();
        EXPECT_EQ(ParseTimeIndex(w->MELaenge->text(), 0, 3), 1800);
        Type(w->MEBisTimeCode, "003000");
        w->EdtTitel->setFocus();
        EXPECT_EQ(ParseTimeIndex(w->MELaenge->text(), 0, 3), 1800);
        Type(w->MELaenge, "01000");
        w->EdtTitel->setFocus();
        EXPECT_EQ(w->MEBisTimeCode->text(), FormatTimeIndex(0, 4, 0, 3600 + 600, true));
        w->hide();
    });
    NewRecording(MediumOfKind(MediumKindDvd), 3600, -1, false);
}

// "A-Z" sorts a list by name and is stored when the recording is saved,
// only where it changed.
TEST_F(TFrmEingabeTest, SortBoxesAreStoredWithTheRecording)
{
    AufnGeraeteLookup->Add("Zeta");
    AufnGeraeteLookup->Add("Alpha");
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        TDataComboBox *combo = w->ECBAufnGeraet->ComboBox();
        EXPECT_EQ(combo->itemText(combo->count() - 1), "Alpha") << "by rank, the last added last";
        Click(w->CBAufnGeraetAZ);
        EXPECT_EQ(combo->itemText(combo->count() - 1), "Zeta");
        Type(w->EdtTitel, "Sortiert");
        Type(w->MELaenge, "00100");
        Click(w->BtnOK);
    });
    ASSERT_NE(NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false), nullptr);
    EXPECT_TRUE(DatabaseIni->ReadBool("Anzeige", "AufnGerätAZ", false));
    EXPECT_TRUE(DatabaseSettings.SortByName[lsAufnGeraet]);
    EXPECT_FALSE(DatabaseIni->ValueExists("Anzeige", "TonQAZ"));
}

} // namespace

namespace {

// A person entered through the person dialog of a box: the dialog names the
// box, and the link carries the box's function.
TEST_F(TFrmEingabeSaveTest, PersonsComeFromThePersonDialog)
{
    TKategorie *spielfilm = CategoryByNumber(1);
    TPersInfo *people = spielfilm->PersGrp1;
    QString dialogTitle;
    WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
        PickCategory(w, 1);
        Type(w->EdtTitel, "Metropolis");
        Type(w->MELaenge, "00100");
        WhenShown<TDlgPersonen>([&](TDlgPersonen *d) {
            dialogTitle = d->windowTitle();
            Click(d->BtnHinzufuegen);
            Type(d->EdtNachname, "Lang");
            Type(d->EdtVorname, "Fritz");
            Click(d->BtnNeuOK);
        });
        Click(w->SBPersonen[1]->BtnNew());
        EXPECT_EQ(w->SBPersonen[1]->Count(), 1);
        EXPECT_EQ(w->SBPersonen[0]->Count(), 0);
        Click(w->BtnOK);
    });
    TAufnInfo *saved = NewRecording(MediumOfKind(MediumKindDvd), -1, -1, false);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(dialogTitle, "Auswahl/Eingabe für " + spielfilm->PersFkt2->Name + ": ");
    EXPECT_EQ(
        PersTextsOfRecording(people, saved->LfdNr, spielfilm->PersFkt2, false, false), "Fritz\u00A0Lang");
    EXPECT_EQ(PersTextsOfRecording(people, saved->LfdNr, spielfilm->PersFkt1, false, false), "");
}

} // namespace

namespace {

// Changing: the copy's caption and page, no same-title lookup, and a scene
// deleted in the list goes from the table only when the recording is saved.
TEST_F(TFrmEingabeSaveTest, ChangingACopyAndDeletingScenes)
{
    DatabaseSettings.TitleCheck = true;
    int lookups = 0;
    TEntryDialogs dialogs;
    dialogs.sameTitle = [&](QWidget *, const QList<TAufnInfo *> &) -> TAufnInfo * {
        ++lookups;
        return nullptr;
    };
    SetEntryDialogs(dialogs);
    TMediumInfo *dvd = MediumOfKind(MediumKindDvd);
    TAufnInfo *recording = dvd->AufnListe.Item<TAufnInfo>(0);
    LoadSzenenList(recording);
    TSzeneInfo *scene = NewSzeneInfo(recording);
    scene->Beschreibung = "Weg damit";
    scene->Laenge = 60;
    AddSzeneInfo(scene);
    SaveSzenenList();
    const int number = recording->LfdNr;
    ASSERT_EQ(CountRows("TVX2-Szenen", "AufnNr", number), 1);
    const QString title = JoinTitle(recording->Artikel, recording->Titel, false);

    DialogAnswers answers;
    for (const bool save : { false, true }) {
        WhenShown<TFrmEingabe>([&](TFrmEingabe *w) {
            EXPECT_EQ(w->windowTitle(), "Ändern der Kopie");
            EXPECT_EQ(w->PageControl1->currentWidget(), w->TSAufnahme);
            Type(w->EdtTitel, title);
            w->MELaenge->setFocus();
            w->LVSzenen->setCurrentItem(w->LVSzenen->topLevelItem(0));
            answers.Answer(mrYes);
            Click(w->BtnSzeneLoeschen);
            EXPECT_EQ(w->LVSzenen->topLevelItemCount(), 0);
            EXPECT_EQ(CountRows("TVX2-Szenen", "AufnNr", number), 1) << "not before saving";
            if (save) {
                Click(w->BtnOK);
            } else {
                answers.Answer(mrYes);
                Click(w->BtnNein);
            }
        });
        EXPECT_EQ(EditRecording(recording, true), save);
        EXPECT_EQ(CountRows("TVX2-Szenen", "AufnNr", number), save ? 0 : 1);
    }
    EXPECT_EQ(lookups, 0) << "no same-title lookup for an existing recording";
}

// The entry window as the program shows it on a screen of 1024 x 768,
// with no stored placement: its content grows as it is shown, and it grew
// at its left edge fixed, past the screen's right edge. Prints the frame of
// the first and of the second opening (which comes from the stored place).
class EntryOnScreen : public TFrmEingabeTest
{
public:
    void TestBody() override { }

    int Run()
    {
        SetUp();
        ProgramIni = std::make_unique<TMyMemIniFile>(QString());
        KeepWindowsOnScreen();
        for (int opening = 0; opening < 2; ++opening) {
            WhenShown<TFrmEingabe>([](TFrmEingabe *w) {
                const QRect frame = w->frameGeometry();
                std::printf("%d %d %d %d\n", frame.left(), frame.top(), frame.width(), frame.height());
                Click(w->BtnNein);
            });
            NewRecording(cassette, -1, -1, false);
        }
        ProgramIni.reset();
        TearDown();
        return 0;
    }
};

TVX_CHILD_ROUTINE(entryWindowOpenedTwice)
{
    return EntryOnScreen().Run();
}

// Every recording of the media numbered 1 to 40 of the sample a new user is
// shown (300 media), opened for a change as the program opens it on the
// screen it runs on, every other one from a place kept on a larger screen. Prints one line per window: the
// medium's number, the recording's position and the window's frame, apart by "|".
class FullSampleEntryOnScreen : public TFrmEingabeTest
{
public:
    void TestBody() override { }

    int Run()
    {
        dbFolder = temp.file("Probe") + "/";
        MakeSampleCatalogue(dbFolder, "Probe", 300, 3, SampleContent::Full);
        tablesFolder = CurrentDBTablesFolder;
        Open();
        InstallMediaEntry();
        ProgramIni = std::make_unique<TMyMemIniFile>(QString());
        KeepWindowsOnScreen();
        QList<TAufnInfo *> recordings;
        for (TMediumInfo *medium : AllMedia()) {
            if (medium->Nummer < 1 || medium->Nummer > 40)
                continue;
            for (int i = 0; i < medium->AufnListe.Count(); ++i)
                recordings.append(medium->AufnListe.Item<TAufnInfo>(i));
        }
        bool keptFromALargerScreen = false;
        for (TAufnInfo *recording : recordings) {
            // Every other window opens at the place and size it was left at
            // on a screen of 1600 x 1000.
            keptFromALargerScreen = !keptFromALargerScreen;
            if (keptFromALargerScreen) {
                ProgramIni->WriteInteger("FrmEingabe", "WinState", 0);
                ProgramIni->WriteInteger("FrmEingabe", "WinLeft", 180);
                ProgramIni->WriteInteger("FrmEingabe", "WinTop", 60);
                ProgramIni->WriteInteger("FrmEingabe", "WinWidth", 1380);
                ProgramIni->WriteInteger("FrmEingabe", "WinHeight", 900);
            }
            const QString where
                = MediumNumberText(recording->Medium) + "/" + QString::number(recording->LaufNr);
            WhenShown<TFrmEingabe>([&where](TFrmEingabe *w) {
                const QRect frame = w->frameGeometry();
                std::printf("%s|%d|%d|%d|%d\n", where.toUtf8().constData(), frame.left(), frame.top(),
                    frame.width(), frame.height());
                Click(w->BtnNein);
            });
            EditRecording(recording, false);
        }
        ProgramIni.reset();
        TearDown();
        return 0;
    }
};

TVX_CHILD_ROUTINE(entryWindowsOfTheFullSample)
{
    return FullSampleEntryOnScreen().Run();
}

// The entry window of each of these recordings lies wholly on a screen of
// 1024 x 768: a long value in one of its boxes made it wider than the
// screen, its right edge with "Verwerfen" and the category's button cut.
TEST(TFrmEingabePlacement, EveryRecordingOfTheSampleOpensWhollyOnASmallScreen)
{
    const QSize screen(1024, 768);
    const testsupport::ChildResult child = testsupport::runChildOnScreen(
        screen.width(), screen.height(), "entryWindowsOfTheFullSample", {}, 240000);
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    const QStringList lines = child.output.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 40) << child.output.toStdString();
    int widest = 0;
    for (const QString &line : lines) {
        const QStringList n = line.split('|');
        ASSERT_EQ(n.size(), 5) << line.toStdString();
        const QRect frame(n[1].toInt(), n[2].toInt(), n[3].toInt(), n[4].toInt());
        widest = std::max(widest, frame.width());
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(frame)) << line.toStdString();
    }
    std::printf("%lld windows, the widest %d px\n", static_cast<long long>(lines.size()), widest);
}

TEST(TFrmEingabePlacement, LiesWhollyOnASmallScreenAndCentredOnALargeOne)
{
    for (const QSize screen : { QSize(1024, 768), QSize(1600, 1000) }) {
        SCOPED_TRACE(screen.width());
        const testsupport::ChildResult child
            = testsupport::runChildOnScreen(screen.width(), screen.height(), "entryWindowOpenedTwice");
        ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
        const QStringList lines = child.output.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << child.output.toStdString();
        QList<QRect> frames;
        for (const QString &line : lines) {
            const QStringList n = line.split(' ');
            ASSERT_EQ(n.size(), 4);
            frames << QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
        }
        const QRect first = frames.at(0);
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(first)) << lines.at(0).toStdString();
        EXPECT_NEAR(first.left(), screen.width() - 1 - first.right(), 1) << lines.at(0).toStdString();
        EXPECT_NEAR(first.top(), screen.height() - 1 - first.bottom(), 1) << lines.at(0).toStdString();
        EXPECT_EQ(frames.at(1), first) << "the stored place is the place it was shown at";
    }
}

} // namespace
