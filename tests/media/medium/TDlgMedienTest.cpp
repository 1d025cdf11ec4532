/*
 * Drives the modal medium dialog against real databases and checks the result, mostly after
 * closing and reopening the database, so that the values come from the files and not from memory.
 * A test hands a callback to the fixture, which starts a timer and enters the dialog's event loop;
 * there the callback sets fields or sends clicks and keys, then accepts or discards. Message and
 * input boxes take answers queued beforehand. Records from before a reopening are looked up again
 * by number, and hooks set by a test are cleared before the next one.
 */
#include "MediumDialogFixture.h"

#include "ApplicationMainForm.h"
#include "CatalogueSchema.h"
#include "Database.h"
#include "DisplayTexts.h"
#include "EngineError.h"
#include "FileRoutines.h"
#include "FullDisk.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "InstallMediaMedium.h"
#include "LookupCaches.h"
#include "MediumDefaults.h"
#include "MediumNumbers.h"
#include "ModelTables.h"
#include "NumEdit.h"
#include "PresetsInvalidation.h"
#include "ProgramSettings.h"
#include "ScreenFit.h"
#include "ShellCommands.h"
#include "Sqlite.h"
#include "TDataComboBox.h"
#include "TDirTreeView.h"
#include "TDlgSelectDirectory.h"
#include "TExtComboBox.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TLayoutInfo.h"
#include "TLookupClass.h"
#include "TPicChoiseBox.h"
#include "TProjektInfo.h"
#include "TStandortInfo.h"
#include "ValueLabel.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using Field = TDlgMedien::TLookupField;

// Looks up an entry the test needs by name. An unknown name gives the lookup's none entry and not
// null, so the check compares with that entry. The check is not fatal, and the caller still gets
// the pointer.
TLookupInfo *Entry(TLookupClass *lookup, const QString &name)
{
    TLookupInfo *entry = lookup->ByName(name);
    EXPECT_NE(entry, lookup->NoneEntry()) << name.toStdString();
    return entry;
}

// The text the box shows at the moment, which lets a test compare names without holding on to
// entry pointers.
QString SelectedName(TDlgMedien &d, int which)
{
    return d.Field(which)->box->GetText();
}

// As the user picks an item from the list.
void Select(TDlgMedien &d, int which, void *data)
{
    // The items carry their record as data, so the search goes by pointer and needs a record of
    // the database that is open now.
    TDataComboBox *combo = d.Field(which)->box->ComboBox();
    const int index = combo->Items().IndexOfObject(data);
    ASSERT_GE(index, 0);
    // QComboBox sends activated for a choice made by the user, not for an index set from code. The
    // signal is therefore emitted by hand, so that what the dialog does on a real choice runs here
    // too.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Fetches the record anew. After Reopen this is the way to get at a medium again, since the
// pointers handed out before belong to the closed database.
TMediumInfo *ByNumber(const QString &prefix, int number)
{
    return MediumByNumber(prefix, number);
}

// Adds nothing to the fixture but the suite name. GoogleTest builds a new object for each test, so
// each starts with its own temporary home and a newly created database "Filme".
class TDlgMedienTest : public MediumDialogFixture
{
};

} // namespace

// ---- the four kinds -----------------------------------------------------------

TEST_F(TDlgMedienTest, ACassetteIsCreatedWithAllItsFieldsAndReadBackAfterReopening)
{
    // The first user info has to be in use before the dialog opens, because the settings decide
    // which of the six fields can be operated.
    DatabaseSettings.MediumInfoInUse[0] = true;
    TProjektInfo *project = AddProjekt("Urlaub");
    TStandortInfo *shelf = AddStandort("Regal");
    TLookupInfo *info = MedAnwInfoLookups[0]->Add("gekauft");
    TLookupInfo *maker = KassHerstellerLookup->Add("BASF");
    TLookupInfo *type = KassTypenLookup->Add("E-240");
    TLookupInfo *norm = Entry(VideonormenLookup, "S-VHS");
    TLookupInfo *pal = Entry(KassSystemeLookup, "PAL");
    TLookupInfo *german = Entry(SprachenLookup, "Deutsch");
    TLookupInfo *original = Entry(SprachenLookup, "Originalsprache");
    TLookupInfo *copy = Entry(GenArtenLookup, "Kopie");
    ASSERT_GT(LabelLayoutsByName().Count(), 0);
    TLayoutInfo *label = LabelLayoutsByName().Item<TLayoutInfo>(0);
    // Kept as a plain number: the label object belongs to the database open now, and the
    // comparison comes after Reopen.
    const int labelNumber = label->LfdNr;

    // The number 1 passed in is a proposal; the callback overwrites it with 7, and the record is
    // later found under 7. Kind 0 leaves the kind to the stored default, so the callback clicks
    // the cassette button to be sure of it.
    TMediumInfo *m = NewMedium(
        [&](TDlgMedien &d) {
            d.RBKassette->click();
            EXPECT_EQ(d.PCArtInfos->currentWidget(), d.TSKassette);
            d.NENummer->SetValue(7);
            d.EdtTitel->setText("Sommer 1999");
            Select(d, mdProjekt, project);
            Select(d, mdGenArt, copy);
            Select(d, mdStandort, shelf);
            Select(d, mdAnwInfoA, info);
            d.MmInfos->setPlainText("zwei Zeilen\nKommentar");
            d.CBGeschuetzt->setChecked(true);
            d.CBLaenge->setCurrentText("180");
            d.FILPFaktor->setValue(3.25);
            Select(d, mdVideonorm, norm);
            Select(d, mdKassSystem, pal);
            Select(d, mdKassHerst, maker);
            Select(d, mdKassTyp, type);
            Select(d, mdTonSpur1, german);
            Select(d, mdTonSpur2, original);
            d.CBEtiketten->SetSelectedData(label);
            d.BtnOK->click();
        },
        QString(), 1, 0);
    ASSERT_NE(m, nullptr);
    // Reopening sends the values through the tables. Without it the checks below would read the
    // object the dialog has just filled, and a field that is not written would go unnoticed.
    Reopen();
    m = ByNumber(QString(), 7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MedienArt, MediumKindCassette);
    EXPECT_EQ(m->Titel, "Sommer 1999");
    EXPECT_EQ(m->Projekt->Bezeichnung, "Urlaub");
    EXPECT_EQ(m->Art->Name, "Kopie");
    EXPECT_EQ(m->Standort->Name, "Regal");
    EXPECT_EQ(m->AnwInfoA->Name, "gekauft");
    EXPECT_EQ(m->Infos, "zwei Zeilen\nKommentar");
    EXPECT_TRUE(m->Geschuetzt);
    const TKassettenInfo *k = m->Kassette();
    ASSERT_NE(k, nullptr);
    // The dialog takes minutes and the record keeps seconds: 180 typed is stored as 10800.
    EXPECT_EQ(k->Laenge, 180 * 60);
    EXPECT_FLOAT_EQ(k->LPFaktor, 3.25f);
    EXPECT_EQ(k->Videonorm->Name, "S-VHS");
    EXPECT_EQ(k->System->Name, "PAL");
    EXPECT_EQ(k->Hersteller->Name, "BASF");
    EXPECT_EQ(k->Typ->Name, "E-240");
    EXPECT_EQ(k->TonSpur1->Name, "Deutsch");
    EXPECT_EQ(k->TonSpur2->Name, "Originalsprache");
    EXPECT_EQ(k->EtikettNr, labelNumber);
    // This number was not touched in the dialog and reads -1, while the label chosen above has its
    // own number.
    EXPECT_EQ(k->EinlegerNr, -1);
}

// Makes an internal medium, a disc and an external medium with the numbers 1, 2 and 3, then
// changes the external one. The folder chooser and the label lookup are stubs, so no removable
// drive is needed; the sizes still come from the storage that holds the temporary folder.
TEST_F(TDlgMedienTest, EveryKindIsCreatedAndChangedWithItsDetails)
{
    const QString folder = home.file("Disk");
    QDir().mkpath(folder + "/Filme/2024");
    SetVolumeLabelLookup([](const QString &) {
        return VolumeLabelAnswer { true, QStringLiteral("URLAUB") };
    });
    // Collects the prompts in the order they come. The stub answers with the same folder each
    // time, so the prompts are what shows that the three buttons ask for different things.
    QList<QString> asked;
    SetMediumFolderChooser([&](QWidget *, const TFolderRequest &request, QString &chosen) {
        asked.append(request.info);
        chosen = folder + "/Filme/2024";
        return true;
    });
    TLookupInfo *dvdr = Entry(DvdSystemeLookup, "DVD+R");
    TLookupInfo *extMaker = ExtHerstellerLookup->Add("WD");

    // Internal: the folder, no location.
    TMediumInfo *internal = NewMedium([&](TDlgMedien &d) {
        d.RBIntern->click();
        EXPECT_TRUE(d.PnStandort->isHidden());
        d.BtnIntVerzeichnis->click();
        d.BtnOK->click();
    });
    // DVD/CD: label and mount point of the chosen disc.
    TMediumInfo *dvd = NewMedium(
        [&](TDlgMedien &d) {
            d.RBDVD->click();
            d.BtnDvdBezeichnung->click();
            EXPECT_EQ(d.TxtDvdBezeichnung->text(), "URLAUB");
            Select(d, mdDvdSystem, dvdr);
            d.BtnOK->click();
        },
        QString(), 2);
    // External: label, folder below the mount point, sizes.
    TMediumInfo *external = NewMedium(
        [&](TDlgMedien &d) {
            d.RBExtern->click();
            d.BtnExtBezeichnung->click();
            Select(d, mdExtHerst, extMaker);
            d.BtnOK->click();
        },
        QString(), 3);
    ASSERT_TRUE(internal && dvd && external);
    EXPECT_EQ(asked,
        (QList<QString> {
            "Verzeichnis auswählen:", "DVD bzw. CD auswählen:", "Externes Medium auswählen:" }));
    const QStorageInfo storage(folder);
    Reopen();
    // TearDown clears the folder chooser but not the label lookup, so the test has to take its own
    // stub out.
    SetVolumeLabelLookup(nullptr);

    internal = ByNumber(QString(), 1);
    ASSERT_EQ(internal->MedienArt, MediumKindInternal);
    EXPECT_EQ(internal->IntMed()->Verzeichnis, folder + "/Filme/2024");
    // The location panel is hidden for this kind, yet the record has a location: the fixed one for
    // internal media.
    EXPECT_EQ(internal->Standort, StandortInternesMedium());
    dvd = ByNumber(QString(), 2);
    ASSERT_EQ(dvd->MedienArt, MediumKindDvd);
    EXPECT_EQ(dvd->ExtMed()->Bezeichnung, "URLAUB");
    EXPECT_EQ(dvd->ExtMed()->System->Name, "DVD+R");
    external = ByNumber(QString(), 3);
    ASSERT_EQ(external->MedienArt, MediumKindExternal);
    const TExtMedInfo *e = external->ExtMed();
    EXPECT_EQ(e->Bezeichnung, "URLAUB");
    // The stored path leaves out the mount point. Where the temporary home is mounted depends on
    // the machine, so the expected value is computed with the same function, and the next line
    // pins down the known end of the path.
    EXPECT_EQ(e->SubDirPath, FolderBelowDrive(folder + "/Filme/2024", storage.rootPath()));
    EXPECT_TRUE(e->SubDirPath.endsWith("/Filme/2024"));
    // Kilobytes in a 32-bit field, cut off at the largest value it holds. A drive of
    // 4,000,000,000,000 bytes has 3,906,250,000 KB, more than 2,147,483,647, so that limit is
    // stored; a plain cast would give a wrong number.
    EXPECT_EQ(e->Kapazitaet, qint32(qMin<qint64>(storage.bytesTotal() / 1024, INT_MAX)));
    // Free space can change between two readings, so an exact comparison could fail at random.
    // That it is above zero can be relied on.
    EXPECT_GT(e->Verfuegbar, 0);
    EXPECT_EQ(e->Hersteller->Name, "WD");

    // Changing: the dialog shows the stored details and keeps what is not touched.
    bool shown = false;
    // The record and its details come from the reopened database, so the callback compares what is
    // shown with what was read from the tables. The title alone is changed; the maker has to come
    // through the second saving untouched.
    ASSERT_TRUE(Run(external, [&](TDlgMedien &d) {
        shown = true;
        EXPECT_TRUE(d.RBExtern->isChecked());
        EXPECT_EQ(d.TxtExtBezeichnung->text(), "URLAUB");
        EXPECT_EQ(SelectedName(d, mdExtHerst), "WD");
        EXPECT_EQ(d.TxtExtKapazitaet->text(), FormatSizeKB(e->Kapazitaet));
        d.EdtTitel->setText("Sicherung");
        d.BtnOK->click();
    }));
    // The flag is set in the callback. Had the callback not run, none of its own checks would have
    // failed, and this line makes that visible.
    EXPECT_TRUE(shown);
    Reopen();
    external = ByNumber(QString(), 3);
    EXPECT_EQ(external->Titel, "Sicherung");
    EXPECT_EQ(external->ExtMed()->Hersteller->Name, "WD");
}

// The question depends on the kind that is current when another is clicked. The queue is used like
// this: No for cassette to DVD, Yes for the second try, nothing for DVD back to cassette, Yes for
// the last change to DVD. That makes three questions for four clicks.
TEST_F(TDlgMedienTest, ChangingTheKindOfAStoredMediumAsksOnceAndDropsTheOldDetails)
{
    TMediumInfo *m = NewMedium([](TDlgMedien &d) {
        d.RBKassette->click();
        d.CBLaenge->setCurrentText("120");
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    DialogAnswers answers;
    answers.Answer(mrNo).Answer(mrYes).Answer(mrYes);
    ASSERT_TRUE(Run(m, [&](TDlgMedien &d) {
        d.RBDVD->click();
        // In a callback a failed ASSERT returns from the callback and not from the test. The
        // fixture then rejects the dialog if it is still open, so Run returns and the test goes on
        // with its own checks.
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_TRUE(d.RBKassette->isChecked()) << "No restores the cassette";
        EXPECT_EQ(d.CurrentKind, MediumKindCassette);
        d.RBDVD->click();
        EXPECT_EQ(d.CurrentKind, MediumKindDvd);
        d.RBKassette->click(); // back to the initial kind: no question
        d.RBDVD->click(); // the current kind was the initial one: asks again
        d.BtnOK->click();
    }));
    EXPECT_EQ(answers.Pending(), 0);
    const AskedDialog &asked = answers.Asked().at(0);
    EXPECT_EQ(asked.name, "DlgMedienArt");
    EXPECT_EQ(asked.title, "Hinweis!");
    EXPECT_EQ(asked.text,
        "Das nachträgliche Ändern der Medien-Art ist nicht zu empfehlen,\n"
        "da bei \"Übernehmen\" die ursprünglichen, artspezifischen\n"
        "Informationen verloren gehen.\n\n"
        "Soll die Medien-Art dennoch geändert werden?");
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_EQ(answers.Asked().size(), 3);
    Reopen();
    m = ByNumber(QString(), 1);
    EXPECT_EQ(m->MedienArt, MediumKindDvd);
    EXPECT_EQ(m->Kassette(), nullptr);
    EXPECT_NE(m->ExtMed(), nullptr);
    // The record in memory could have lost its cassette part while the row stayed behind. Counting
    // the rows of the cassette table shows that the old details are gone from the file too.
    auto cassetteRows
        = std::unique_ptr<TMyTable>(OpenDBTable("TVX2-Kassetten", QString(), false, false, true));
    cassetteRows->open();
    EXPECT_EQ(cassetteRows->recordCount(), 0);
}

// ---- numbers ------------------------------------------------------------------------

TEST_F(TDlgMedienTest, ANewMediumIsProposedTheFirstFreeNumberAfterTheGivenOne)
{
    // Prefixes are on, and the number need not be unique across them. UpdateDerived follows the
    // changes, so that what is worked out from these settings is current before a number is
    // proposed or shown.
    DatabaseSettings.Prefix = true;
    DatabaseSettings.PrefixNotUnique = false;
    DatabaseSettings.UpdateDerived();
    for (int n : { 12, 13, 14, 20 }) {
        TMediumInfo *m = NewMediumInfo(2);
        m->Praefix = "AB";
        m->Nummer = n;
        InsertMedium(m);
    }
    struct Case
    {
        QString prefix;
        int number;
        int proposed;
    };
    // Taken are 12, 13, 14 and 20. From 12 the search passes 13 and 14 and stops at 15; 16 is free
    // and comes back itself; 20 leads to 21. Zero gives one more than the highest number, 21, even
    // for "CD", which has no medium yet.
    const Case cases[]
        = { { "AB", 12, 15 }, { "AB", 16, 16 }, { "AB", 20, 21 }, { "CD", 0, 21 }, { "AB", 0, 21 } };
    for (const Case &c : cases)
        EXPECT_EQ(ProposeMediumNumber(c.prefix, c.number), c.proposed) << c.prefix.toStdString() << c.number;

    // The dialog opens with the proposal for "AB" and 12, which is 15. A taken number enables the
    // button for a free one; its click searches on from 13, ends at 15 again and so disables the
    // button.
    TMediumInfo *m = NewMedium(
        [&](TDlgMedien &d) {
            EXPECT_EQ(d.NENummer->Value(), 15);
            EXPECT_EQ(d.CBPraefix->currentText(), "AB");
            EXPECT_EQ(d.TxtTrenner->text(), "-");
            EXPECT_FALSE(d.BtnFreieMedNummer->isEnabled());
            d.NENummer->SetValue(13);
            // SetValue does not move the focus, so the handler for leaving the field is called
            // directly. It checks the number and sets the state of the button.
            d.NENummerExit();
            EXPECT_TRUE(d.BtnFreieMedNummer->isEnabled()) << "13 is taken";
            d.BtnFreieMedNummer->click();
            EXPECT_EQ(d.NENummer->Value(), 15);
            EXPECT_FALSE(d.BtnFreieMedNummer->isEnabled());
            d.BtnOK->click();
        },
        "AB", 12, 2);
    ASSERT_NE(m, nullptr);
    // The number is filled up with zeros to three digits here, so 15 reads 015.
    EXPECT_EQ(MediumNumberText(m), "AB-015");
}

// Enters number 12 under different settings, for a new medium and for a stored one, with AB-012 in
// the catalogue each time. A refusal leaves the dialog open, and the callback then types 40 and
// accepts. Run returns true either way, so the stored number tells which path was taken.
TEST_F(TDlgMedienTest, ATakenNumberIsRefusedAsTheNumberingOptionsSay)
{
    struct Case
    {
        const char *what;
        bool prefixes;
        // Goes into PrefixNotUnique. True makes a number unique over all prefixes, so XY-012
        // collides with AB-012; false compares prefix and number together.
        bool eindeutig;
        // True edits the stored medium XY-030, false makes a new one. Both have to meet the same
        // check.
        bool changeExisting;
        QString prefix;
        QString message; // empty: accepted
    };
    // Belongs to the two cases with numbers unique over all prefixes. There the user typed XY-012
    // but the message names AB-012, and the hint explains why the prefix makes no difference.
    const QString hint
        = "\n\nHinweis: Der Präfix hat keine Auswirkung auf\ndie Eindeutigkeit der Medien-Nummer.\n"
          "(Dies kann in \"Extras/Optionen\" geändert werden.)";
    const Case cases[] = {
        { "unique: a new XY-012", true, true, false, "XY",
            "Es gibt bereits ein Medium mit der Nummer \"AB-012\"!" + hint
                + "\n\nBitte geben Sie eine andere Nummer an." },
        { "unique: a changed medium may not take 12 either", true, true, true, "XY",
            "Es gibt bereits ein Medium mit der Nummer \"AB-012\"!" + hint
                + "\n\nBitte geben Sie eine andere Nummer an." },
        { "by prefix: XY-012 beside AB-012", true, false, false, "XY", "" },
        { "by prefix: a second AB-012", true, false, false, "AB",
            "Die Mediennummer \"AB-012\" gibt es schon!\n\nBitte geben Sie eine andere Nummer an." },
        { "by prefix: a changed medium to AB-012", true, false, true, "AB",
            "Die Mediennummer \"AB-012\" gibt es schon!\n\nBitte geben Sie eine andere Nummer an." },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The settings go with the open database, so it is opened first and its settings are
        // changed afterwards.
        Reopen();
        DatabaseSettings.Prefix = c.prefixes;
        DatabaseSettings.PrefixNotUnique = c.eindeutig;
        DatabaseSettings.UpdateDerived();
        // Empties the catalogue for the next case. The rows are deleted while the record is still
        // at hand, then the record is forgotten. Together this shortens the list, so item 0 is
        // another record each round and the loop ends at zero.
        while (MediaByLfdNr().Count() > 0) {
            TMediumInfo *gone = MediaByLfdNr().Item<TMediumInfo>(0);
            DeleteMediumRows(gone);
            ForgetMedium(gone);
        }
        TMediumInfo *ab = NewMediumInfo(2);
        ab->Praefix = "AB";
        ab->Nummer = 12;
        InsertMedium(ab);
        TMediumInfo *other = NewMediumInfo(2);
        // The dialog accepts lengths above four minutes and blocks its OK button otherwise. The
        // medium to be changed therefore gets a valid length, 240 minutes in seconds, so that the
        // number is what decides.
        other->Kassette()->Laenge = 240 * 60;
        other->Praefix = "XY";
        other->Nummer = 30;
        InsertMedium(other);

        DialogAnswers answers;
        // Any message is answered with OK, so that an unexpected one does not hold up the run.
        // What was asked is counted afterwards.
        answers.SetAnswerer([](const AskedDialog &) { return DialogAnswer::Result(mrOk); });
        TMediumInfo *medium = c.changeExisting ? other : nullptr;
        bool stayedOpen = false;
        const bool saved = Run(medium, [&](TDlgMedien &d) {
            d.CBPraefix->setCurrentText(c.prefix);
            d.NENummer->SetValue(12);
            d.BtnOK->click();
            // Read right after the click: an accepted dialog is hidden by then, a refused one
            // still stands with the number in it.
            stayedOpen = d.isVisible();
            if (stayedOpen) {
                // After a refusal the focus belongs in the number field, ready for another number.
                // When no window is active there is no focus widget at all, and the check lets
                // that pass.
                EXPECT_TRUE(d.NENummer->hasFocus() || !QApplication::focusWidget());
                d.NENummer->SetValue(40);
                d.BtnOK->click();
            }
        });
        EXPECT_TRUE(saved);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(answers.Asked().isEmpty());
            EXPECT_FALSE(stayedOpen);
            // The pointer is passed by reference. In the cases that start with null, Run has put
            // the new record there, so it can be read here.
            EXPECT_EQ(medium->Nummer, 12);
        } else {
            ASSERT_EQ(answers.Asked().size(), 1);
            EXPECT_EQ(answers.Last().name, "MsgDoppelteNummer");
            EXPECT_EQ(answers.Last().title, "Doppelte Kassetten-Nummer!");
            EXPECT_EQ(answers.Last().text, c.message);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(medium->Nummer, 40);
        }
    }
}

// Two digits limit the field to 99 and give the text AB-05. Zero is refused with a message on
// leaving the field, before the OK button is touched. The prefix is trimmed and put in capitals on
// leaving its own field, so " ab " becomes "AB".
TEST_F(TDlgMedienTest, NumberZeroPrefixCaseAndTheDigitCount)
{
    DatabaseSettings.Prefix = true;
    DatabaseSettings.Digits = 2;
    DatabaseSettings.PrefixLength = 4;
    DatabaseSettings.UpdateDerived();
    DialogAnswers answers;
    answers.Answer(mrOk);
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        EXPECT_EQ(d.NENummer->MaxValue(), 99);
        d.NENummer->SetValue(0);
        d.NENummerExit();
        ASSERT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(answers.Last().name, "MsgNichtNull");
        EXPECT_EQ(answers.Last().title, "Falsche Kassetten-Nummer!");
        EXPECT_EQ(answers.Last().text, "Die Medien-Nummer darf nicht \"0\" sein!");
        d.NENummer->SetValue(5);
        d.CBPraefix->setCurrentText(" ab ");
        d.CBPraefixExit();
        EXPECT_EQ(d.CBPraefix->currentText(), "AB");
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MediumNumberText(m), "AB-05");
}

// ---- lookups, new entries, defaults ----------------------------------------------------

TEST_F(TDlgMedienTest, ATypedInNewEntryIsStoredAndSelectedAndADuplicateIsAskedAbout)
{
    // Answers are taken in the order queued, so the queue has to match the clicks below. An input
    // box takes a text; a duplicate message takes the number of a button counted from one, as in
    // &Neu, &Vorhanden, &Abbruch. That nothing is pending at the end shows that each answer was
    // asked for.
    DialogAnswers answers;
    answers.AnswerInput("  Sony"); // kept with its blanks
    answers.AnswerInput("BASF").Answer(1).AnswerInput("TDK"); // BASF exists: "&Neu", then TDK
    answers.AnswerInput("tdk").Answer(2); // "&Vorhanden"
    answers.AnswerInput("Regal"); // a new location
    answers.AnswerInput("regal").Answer(3); // duplicate, "&Abbruch"
    answers.CancelInput(); // cancelled: nothing
    // The presets window rebuilds its lists after each new lookup entry.
    int invalidated = 0;
    SetPresetsInvalidation([&] { ++invalidated; });
    // Added straight to the lookup, which does not call the hook, so the counter stays with the
    // entries made in the dialog.
    KassHerstellerLookup->Add("BASF");
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        d.RBKassette->click();
        Field *maker = d.Field(mdKassHerst);
        maker->box->NewButton()->Click();
        EXPECT_EQ(maker->box->GetText(), "  Sony");
        maker->box->NewButton()->Click();
        EXPECT_EQ(maker->box->GetText(), "TDK");
        // "tdk" differs from "TDK" in case alone and still counts as a duplicate. With &Vorhanden
        // the existing entry is selected and keeps its spelling.
        maker->box->NewButton()->Click();
        EXPECT_EQ(maker->box->GetText(), "TDK");
        Field *location = d.Field(mdStandort);
        location->box->NewButton()->Click();
        EXPECT_EQ(location->box->GetText(), "Regal");
        // &Abbruch drops the typed text and leaves the selection as it was.
        location->box->NewButton()->Click();
        EXPECT_EQ(location->box->GetText(), "Regal");
        // Taken before the cancelled input, so the comparison after it shows that no entry was
        // added.
        const int count = maker->box->ComboBox()->count();
        maker->box->NewButton()->Click();
        EXPECT_EQ(maker->box->ComboBox()->count(), count);
        Select(d, mdKassHerst, KassHerstellerLookup->ByName("TDK"));
        d.BtnOK->click();
    });
    // The hook holds a reference to the local counter, and the fixture does not clear it, so it
    // has to go before the test returns. Two calls are expected, for the makers "  Sony" and
    // "TDK"; the new location does not count.
    SetPresetsInvalidation({});
    EXPECT_EQ(invalidated, 2);
    EXPECT_EQ(answers.Pending(), 0);
    ASSERT_NE(m, nullptr);
    const AskedDialog *duplicate = nullptr;
    const AskedDialog *input = nullptr;
    // Picks the first input box and the first duplicate message. Both belong to the maker, and the
    // texts compared below name it.
    for (const AskedDialog &a : answers.Asked()) {
        if (a.name == "DlgDoppelteBezNeu" && !duplicate)
            duplicate = &a;
        if (a.kind == AskedDialog::InputBox && !input)
            input = &a;
    }
    ASSERT_TRUE(duplicate && input);
    EXPECT_EQ(input->title, "Neuer Hersteller");
    EXPECT_EQ(input->text, "Geben Sie bitte eine Bezeichnung ein");
    EXPECT_EQ(duplicate->title, "Doppelte Bezeichnung!");
    EXPECT_EQ(duplicate->text,
        "Bei Hersteller gibt es die Bezeichnung\n\"BASF\" bereits!\n\n"
        "Die Bezeichnungen müssen sich unterscheiden.\n\n"
        "Wollen Sie eine andere (neue) Bezeichnung\neingeben oder wollen Sie die vorhandenen\n"
        "Bezeichnung verwenden?");
    EXPECT_EQ(duplicate->buttons, (QStringList { "&Neu", "&Vorhanden", "&Abbruch" }));
    // The last three boxes are the input of "regal", its duplicate message and the cancelled input
    // of a maker, so the third from the end is an input box for the location.
    EXPECT_EQ(answers.Asked().at(answers.Asked().size() - 3).title, "Neuer Standort");
    Reopen();
    m = ByNumber(QString(), 1);
    EXPECT_EQ(m->Kassette()->Hersteller->Name, "TDK");
    EXPECT_EQ(m->Standort->Name, "Regal");
    // The leading blanks are part of the stored name. If they were trimmed on the way to the
    // table, this lookup would give the none entry.
    EXPECT_NE(KassHerstellerLookup->ByName("  Sony"), KassHerstellerLookup->NoneEntry());
    // One location was there from the start and "Regal" came once; the duplicate that was broken
    // off has not made a second one.
    EXPECT_EQ(StandorteByNr.Count(), 2);
}

// The sound tracks share one list of languages, but their boxes are ordered separately. Track 1
// sorts by name, so "Albanisch" lands at place 1, before "Deutsch"; track 4 goes by rank, so it
// comes last, at place 3. "Deutsch" stays selected in track 1 although it moves down a place.
TEST_F(TDlgMedienTest, ANewLanguageRefillsTheOtherSoundTracksInTheirOwnOrdersKeepingTheirSelections)
{
    DatabaseSettings.SortByName[lsMedTonSpur1] = true;
    DialogAnswers answers;
    answers.AnswerInput("Albanisch");
    NewMedium([&](TDlgMedien &d) {
        d.RBKassette->click();
        TLookupInfo *german = SprachenLookup->ByName("Deutsch");
        Select(d, mdTonSpur1, german);
        d.Field(mdTonSpur4)->box->NewButton()->Click();
        EXPECT_EQ(SelectedName(d, mdTonSpur4), "Albanisch");
        EXPECT_EQ(SelectedName(d, mdTonSpur1), "Deutsch");
        TDataComboBox *one = d.Field(mdTonSpur1)->box->ComboBox();
        TDataComboBox *four = d.Field(mdTonSpur4)->box->ComboBox();
        ASSERT_EQ(one->count(), 4);
        ASSERT_EQ(four->count(), 4);
        EXPECT_EQ(one->itemText(1), "Albanisch") << "track 1 by name";
        EXPECT_EQ(four->itemText(3), "Albanisch") << "track 4 by rank";
    });
}

// Opens two databases in turn. Defaults are kept as entry numbers in the settings of a database,
// so a number from "Serien" could mean another entry in "Filme". The test sets defaults in
// "Serien", looks at "Filme", returns to "Serien" and uses them, and finally deletes the entry
// that a default points to.
TEST_F(TDlgMedienTest, DefaultsAreNumbersOfTheOpenDatabaseAndNeverLeakIntoAnother)
{
    // A database without "Vorgaben": internal media, 240 minutes, 2.0, the kind
    // of copy numbered 1, the location numbered 1 made the default.
    Create("Serien");
    Open("Serien");
    NewMedium([&](TDlgMedien &d) {
        EXPECT_TRUE(d.RBIntern->isChecked());
        EXPECT_TRUE(d.CBMedienArtVorgabe->isChecked());
        EXPECT_EQ(d.CBLaenge->currentText(), "240");
        EXPECT_DOUBLE_EQ(d.FILPFaktor->value(), 2.0);
        EXPECT_EQ(SelectedName(d, mdProjekt), "(Ohne Projekt)");
        EXPECT_EQ(SelectedName(d, mdGenArt), GenArtenLookup->ByNumber(1)->Name);
        // The location falls back to entry 1, shown as "<keine Zuordnung>". It counts as the
        // default at once: its box is checked, and the number 1 is found in the settings later on.
        EXPECT_EQ(SelectedName(d, mdStandort), "<keine Zuordnung>");
        EXPECT_TRUE(d.Field(mdStandort)->vorgabe->isChecked());
        // Defaults set here, then discarded: they are kept all the same.
        d.RBKassette->click();
        // A click on a "Vorgabe" box takes the value shown at that moment as the default. The
        // value therefore has to be set before the box is clicked, as in the pairs below.
        d.CBMedienArtVorgabe->click();
        Select(d, mdVideonorm, VideonormenLookup->ByName("Hi8"));
        EXPECT_FALSE(d.Field(mdVideonorm)->vorgabe->isChecked());
        d.Field(mdVideonorm)->vorgabe->click();
        d.CBLaenge->setCurrentText("300");
        d.CBLaengenVorgabe->click();
        d.FILPFaktor->setValue(2.5);
        d.CBLPFaktorVorgabe->click();
        d.reject();
    });
    // Read while "Serien" is still open, because the lookup is filled from the open database and
    // "Filme" has its own entries.
    const int hi8 = VideonormenLookup->ByName("Hi8")->LfdNr;
    Open("Filme");
    // Asks whether the key exists and not for its value, so that a default written as "no entry"
    // would be noticed as well.
    EXPECT_FALSE(DatabaseIni->ValueExists("Vorgaben", "MedVideonorm"));
    NewMedium([&](TDlgMedien &d) {
        EXPECT_TRUE(d.RBIntern->isChecked()) << "Serien's kind stays in Serien";
        EXPECT_EQ(d.CBLaenge->currentText(), "240");
        EXPECT_EQ(d.Field(mdVideonorm)->box->SelectedData(), VideonormenLookup->NoneEntry());
        d.reject();
    });
    Open("Serien");
    // -5 is what comes back for a missing key. As it is neither the expected 1 nor the -1 that
    // stands for no entry, a missing key cannot pass for a stored one.
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedStandort", -5), 1);
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedMedienArt", 0), 2);
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedVideonorm", 0), hi8);
    // The settings keep the length in minutes and the factor as text with a decimal comma. The
    // cassette made from these defaults further down has 300 times 60, that is 18000 seconds, and
    // 2.5 as a float.
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedLaengen", 0), 300);
    EXPECT_EQ(DatabaseIni->ReadString("Vorgaben", "MedLPFaktor", ""), "2,5");
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        EXPECT_TRUE(d.RBKassette->isChecked());
        EXPECT_EQ(SelectedName(d, mdVideonorm), "Hi8");
        EXPECT_TRUE(d.Field(mdVideonorm)->vorgabe->isChecked());
        EXPECT_TRUE(d.CBLaengenVorgabe->isChecked());
        EXPECT_TRUE(d.CBLPFaktorVorgabe->isChecked());
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Kassette()->Laenge, 300 * 60);
    EXPECT_FLOAT_EQ(m->Kassette()->LPFaktor, 2.5f);

    // The default entry deleted meanwhile: the fallback, "Vorgabe" checked, and
    // the fallback becomes the stored default.
    VideonormenLookup->Delete(VideonormenLookup->ByName("Hi8"));
    NewMedium([&](TDlgMedien &d) {
        EXPECT_EQ(d.Field(mdVideonorm)->box->SelectedData(), VideonormenLookup->NoneEntry());
        EXPECT_TRUE(d.Field(mdVideonorm)->vorgabe->isChecked());
        d.reject();
    });
    Reopen();
    // -1 stands for the none entry. It is read after Reopen, so it comes from the stored settings:
    // the number of the deleted entry has been replaced for good.
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedVideonorm", 0), -1);
}

// The length box can be edited, so any text can get in. The limit lies between 4 and 5, and blanks
// around a number are accepted. A wrong text cannot become the default either: a message comes and
// the 240 minutes stay.
TEST_F(TDlgMedienTest, ALengthThatIsNoNumberAboveFourBlocksTheButtonAndCannotBecomeTheDefault)
{
    NewMedium([&](TDlgMedien &d) {
        d.RBKassette->click();
        struct Case
        {
            const char *text;
            bool valid;
        };
        for (const Case c :
            { Case { "abc", false }, Case { "4", false }, Case { "5", true }, Case { " 90 ", true } }) {
            d.CBLaenge->setCurrentText(c.text);
            EXPECT_EQ(d.BtnOK->isEnabled(), c.valid) << c.text;
            // The disabled button and the field say why.
            const QString why = c.valid ? QString() : "Die Länge (in Min.) muss eine ganze Zahl über 4 sein.";
            EXPECT_EQ(d.BtnOK->toolTip(), why) << c.text;
            EXPECT_EQ(d.CBLaenge->toolTip(), why) << c.text;
        }
        // setValue does not send editingFinished, which a spin box sends on Enter or when the
        // focus leaves, so it is sent by hand. 2.13 times 4 is 8.52, rounded 9, and a quarter of
        // that is 2.25.
        d.FILPFaktor->setValue(2.13);
        emit d.FILPFaktor->editingFinished();
        EXPECT_DOUBLE_EQ(d.FILPFaktor->value(), 2.25) << "quarter steps";
        d.CBLaenge->setCurrentText("abc");
        DialogAnswers answers;
        answers.Answer(mrOk);
        d.CBLaengenVorgabe->click();
        EXPECT_EQ(answers.Last().title, "Falsche Eingabe!");
        EXPECT_EQ(answers.Last().text,
            "Bei der Eingabe ist folgender Fehler aufgetreten:\n'abc' ist kein gültiger Integerwert");
        // The click itself sets the check mark, so the dialog has to take it back when the text
        // cannot be read as a number.
        EXPECT_FALSE(d.CBLaengenVorgabe->isChecked());
        EXPECT_EQ(MediumDialogDefaults().Length, 240);
        d.reject();
    });
}

// ---- pictograms, title display ---------------------------------------------------------

TEST_F(TDlgMedienTest, ANewPictogramIsAddedAndSelectedAndTheSourceSwitchesTheChoice)
{
    // Stands in for the pictogram editor and hands over a finished red picture, so no further
    // window opens during the test.
    SetPictogramEditor([](QImage &bitmap) {
        bitmap = QImage(20, 20, QImage::Format_RGB32);
        bitmap.fill(Qt::red);
        return true;
    });
    // Pictogram numbers start at zero, so the count before the addition is the number the new one
    // gets: with 12 pictograms, numbered 0 to 11, the new one is 12.
    const int before = DMPiktogramme->PictogramCount();
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        d.PCMedienInfos->setCurrentIndex(2);
        EXPECT_EQ(d.CBKassPic->Items().Count(), before);
        d.CBKassPic->NewButton()->Click();
        EXPECT_EQ(d.CBKassPic->GetPicNr(), before);
        // One source switches the picture box off, the other switches it on again. The last click
        // decides what is stored, here a SymbolQu of 0 along with the number of the new pictogram.
        d.RBPicKat->click();
        EXPECT_FALSE(d.CBKassPic->Enabled());
        d.RBPicEigenes->click();
        EXPECT_TRUE(d.CBKassPic->Enabled());
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    Reopen();
    EXPECT_EQ(ByNumber(QString(), 1)->SymbolNr, before);
    EXPECT_EQ(ByNumber(QString(), 1)->SymbolQu, 0);
}

// ---- the seam --------------------------------------------------------------------------

TEST_F(TDlgMedienTest, TheMainWindowReachesTheDialogThroughItsSeam)
{
    // Begins without registered commands, so the first check does not depend on what ran before.
    // After InstallMediaMedium the dialog can be reached through RunMediumDialog, without the
    // caller touching the dialog's class.
    ClearShellCommands();
    EXPECT_FALSE(MediumDialogInstalled());
    InstallMediaMedium();
    ASSERT_TRUE(MediumDialogInstalled());
    TMediumInfo *medium = nullptr;
    // RunMediumDialog does not go through the fixture's Run and does not return before the dialog
    // closes. The timer that will act on the dialog therefore has to be started first.
    QTimer timer;
    WhenShown(timer, [](TDlgMedien &d) { d.BtnOK->click(); });
    EXPECT_TRUE(RunMediumDialog(medium, QString(), 1, 2));
    ASSERT_NE(medium, nullptr);
    EXPECT_EQ(medium->MedienArt, MediumKindCassette);
    EXPECT_EQ(DlgMedien()->EditedMedium, nullptr) << "no hold on a record others may free";
    // Takes the registration back, which the fixture's TearDown does not do.
    ClearShellCommands();
}

// ---- as a user ------------------------------------------------------------------------

TEST_F(TDlgMedienTest, AUserTypesAndClicksACassetteIntoTheCatalogue)
{
    DialogAnswers answers;
    answers.AnswerInput("Wohnzimmer");
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        // Qt takes a click on a radio button at its mark and its text, and the widget can be wider
        // than both. The click therefore goes 6 pixels from the left edge, onto the mark, and not
        // to the middle. The check box below is clicked the same way.
        QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
        QTest::mouseClick(d.NENummer, Qt::LeftButton);
        // The field already holds the proposed number. With all of it selected, the typed 42
        // replaces it and is not added to its digits.
        d.NENummer->selectAll();
        QTest::keyClicks(d.NENummer, "42");
        QTest::mouseClick(d.EdtTitel, Qt::LeftButton);
        QTest::keyClicks(d.EdtTitel, "Kassette von Oma");
        QTest::mouseClick(d.Field(mdStandort)->box->NewButton(), Qt::LeftButton);
        d.CBLaenge->lineEdit()->selectAll();
        QTest::keyClicks(d.CBLaenge->lineEdit(), "195");
        QTest::mouseClick(d.CBGeschuetzt, Qt::LeftButton, {}, QPoint(6, d.CBGeschuetzt->height() / 2));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(answers.Pending(), 0);
    Reopen();
    m = ByNumber(QString(), 42);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Titel, "Kassette von Oma");
    EXPECT_EQ(m->Standort->Name, "Wohnzimmer");
    EXPECT_EQ(m->Kassette()->Laenge, 195 * 60);
    EXPECT_TRUE(m->Geschuetzt);
}

// "Verwerfen" discards without checking what it discards: a number typed
// as 0 and a changed title, on a new medium and on a stored one, go with
// one click, no question asked, and the stored medium is as it was.
TEST_F(TDlgMedienTest, VerwerfenDiscardsANumberZeroWithoutAskingAboutIt)
{
    // Gives the second round its stored medium. The first round begins a new medium from a null
    // pointer. After either round this record has to be the one medium in the catalogue, with its
    // title unchanged.
    TMediumInfo *stored = NewMedium([](TDlgMedien &d) {
        d.NENummer->SetValue(3);
        d.EdtTitel->setText("Urlaub");
        d.BtnOK->click();
    });
    ASSERT_NE(stored, nullptr);
    for (const bool change : { false, true }) {
        SCOPED_TRACE(change ? "stored medium" : "new medium");
        DialogAnswers answers;
        TMediumInfo *medium = change ? ByNumber(QString(), 3) : nullptr;
        bool stillOpen = true;
        const bool result = Run(medium, [&](TDlgMedien &d) {
            QTest::mouseClick(d.EdtTitel, Qt::LeftButton);
            d.EdtTitel->selectAll();
            QTest::keyClicks(d.EdtTitel, "Anders");
            QTest::mouseClick(d.NENummer, Qt::LeftButton);
            d.NENummer->selectAll();
            QTest::keyClicks(d.NENummer, "0");
            QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
            // Read inside the callback, because the fixture rejects a dialog that is still open
            // afterwards. From outside, a click that did nothing would look like one that closed
            // it.
            stillOpen = d.isVisible();
        });
        EXPECT_FALSE(stillOpen) << "one click closes the dialog";
        EXPECT_FALSE(result);
        EXPECT_EQ(answers.Asked().size(), 0) << "discarding asks nothing";
        Reopen();
        EXPECT_EQ(MediaByLfdNr().Count(), 1);
        ASSERT_NE(ByNumber(QString(), 3), nullptr);
        EXPECT_EQ(ByNumber(QString(), 3)->Titel, "Urlaub");
    }
}

// The folder dialog's "Computer" chosen for a disc or an external medium
// (a machine without such drives offers nothing else): the root file
// system's mount point, label and sizes are stored, as for any mount point.
TEST_F(TDlgMedienTest, ComputerChosenAsTheDriveGivesTheRootFileSystemsSizes)
{
    // Gives a label for the root alone, so "SYSTEM" in the record shows that "/" itself was looked
    // up and not some other mount point.
    SetVolumeLabelLookup([](const QString &path) {
        return VolumeLabelAnswer { path == "/", path == "/" ? QStringLiteral("SYSTEM") : QString() };
    });
    // The user clicks "Computer" in the real folder dialog and takes it.
    auto chooseComputer = [](QTimer &timer, int &chosen) {
        // The click on the folder button does not return before the folder dialog closes, so a
        // timer is started first and fires inside that dialog's event loop. As long as another
        // window is the active modal one, the slot returns and tries again 5 ms later. Timer and
        // counter are held by reference and live in the test body.
        QObject::connect(&timer, &QTimer::timeout, [&timer, &chosen] {
            auto *dialog = qobject_cast<TDlgSelectDirectory *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            TDirTreeView *tree = dialog->DirTreeView1;
            // The rectangle of a tree item is given in viewport coordinates, so the click goes to
            // the viewport and not to the tree itself.
            const QRect computer = tree->visualItemRect(tree->RootNode());
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, computer.center());
            QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
            ++chosen;
        });
        timer.start(5);
    };
    int chosen = 0;
    QTimer dvdTimer;
    QTimer extTimer;
    TMediumInfo *dvd = NewMedium(
        [&](TDlgMedien &d) {
            d.RBDVD->click();
            chooseComputer(dvdTimer, chosen);
            QTest::mouseClick(d.BtnDvdBezeichnung, Qt::LeftButton);
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        },
        QString(), 1);
    TMediumInfo *external = NewMedium(
        [&](TDlgMedien &d) {
            d.RBExtern->click();
            chooseComputer(extTimer, chosen);
            QTest::mouseClick(d.BtnExtBezeichnung, Qt::LeftButton);
            EXPECT_FALSE(d.TxtExtKapazitaet->text().isEmpty());
            EXPECT_FALSE(d.TxtExtVerfuegbar->text().isEmpty());
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        },
        QString(), 2);
    SetVolumeLabelLookup(nullptr);
    // Both folders were picked in the real folder dialog. A lower count would mean that a button
    // went on without it.
    ASSERT_EQ(chosen, 2);
    ASSERT_TRUE(dvd && external);

    const QStorageInfo root(QStringLiteral("/"));
    Reopen();
    dvd = ByNumber(QString(), 1);
    ASSERT_EQ(dvd->MedienArt, MediumKindDvd);
    EXPECT_EQ(dvd->ExtMed()->LastDrive, "/");
    EXPECT_EQ(dvd->ExtMed()->Bezeichnung, "SYSTEM");
    external = ByNumber(QString(), 2);
    ASSERT_EQ(external->MedienArt, MediumKindExternal);
    const TExtMedInfo *e = external->ExtMed();
    EXPECT_EQ(e->LastDrive, "/");
    EXPECT_EQ(e->Bezeichnung, "SYSTEM");
    // For the mount point itself the folder below it is "/" and not an empty text.
    EXPECT_EQ(e->SubDirPath, "/");
    EXPECT_EQ(e->Kapazitaet, qint32(qMin<qint64>(root.bytesTotal() / 1024, INT_MAX)));
    EXPECT_GT(e->Verfuegbar, 0);
}

// A paste longer than the 50-character title: the field takes what fits,
// as every other field does, and the catalogue keeps it whole.
TEST_F(TDlgMedienTest, APasteLongerThanTheTitleTakesWhatFits)
{
    // 45 letters and 10 digits make 55 characters, so the 50 that fit are the letters and "01234".
    // In UTF-8 these take 95 bytes, so a limit that counted bytes instead of characters, in the
    // field or in the table, would show up here.
    const QString pasted = QString(45, QChar(u'ä')) + QStringLiteral("0123456789");
    QGuiApplication::clipboard()->setText(pasted);
    QString shown;
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        QTest::mouseClick(d.EdtTitel, Qt::LeftButton);
        QTest::keyClick(d.EdtTitel, Qt::Key_V, Qt::ControlModifier);
        // Read while the dialog is open, which tells a text cut in the field from one cut later at
        // storing.
        shown = d.EdtTitel->text();
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(shown, pasted.left(50));
    Reopen();
    EXPECT_EQ(ByNumber(QString(), 1)->Titel, pasted.left(50));
}

// Saves a picture of the dialog for the four kinds, and for the cassette also the other two pages,
// in a folder set at build time. What it checks is that the dialog at its preferred size is not
// narrower than its own minimum. The dialogs are discarded, so the catalogue stays empty.
TEST_F(TDlgMedienTest, RenderEachKindPage)
{
    QDir().mkpath(TVX_SHOTS_DIR);
    DatabaseSettings.MediumInfoInUse = { true, true, false, false, false, false };
    const char *names[] = { "intern", "kassette", "dvd", "extern" };
    // Kinds count from 1 and the names from 0, hence names[kind - 1] below.
    for (int kind = 1; kind <= 4; ++kind) {
        NewMedium(
            [&](TDlgMedien &d) {
                d.resize(d.sizeHint());
                // Layout changes are carried out when events are handled, so this comes before
                // measuring and before taking the picture.
                QApplication::processEvents();
                EXPECT_GE(d.width(), d.minimumSizeHint().width());
                d.grab().save(QStringLiteral(TVX_SHOTS_DIR "/medium-%1.png").arg(names[kind - 1]));
                if (kind == 2) {
                    d.PCMedienInfos->setCurrentIndex(1);
                    d.grab().save(QStringLiteral(TVX_SHOTS_DIR "/medium-infos.png"));
                    d.PCMedienInfos->setCurrentIndex(2);
                    d.grab().save(QStringLiteral(TVX_SHOTS_DIR "/medium-extra.png"));
                }
                d.reject();
            },
            QString(), 1, quint8(kind));
    }
}

// The smallest screen the program supports is 1024 x 768: the dialog's
// smallest size leaves room there for its frame and the desktop's panel,
// whichever kind it shows and with every user info in use.
TEST_F(TDlgMedienTest, EveryKindFitsA1024By768Screen)
{
    DatabaseSettings.MediumInfoInUse = { true, true, true, true, true, true };
    for (int kind = 1; kind <= 4; ++kind) {
        NewMedium(
            [&](TDlgMedien &d) {
                // Goes through the pages one by one and handles events after each switch, so that
                // a page which needs more room than the others is measured while it is in front.
                for (int page = 0; page < d.PCMedienInfos->count(); ++page) {
                    d.PCMedienInfos->setCurrentIndex(page);
                    QApplication::processEvents();
                    // Takes the larger of the layout's minimum and the one set on the window,
                    // separately for width and height. The limits of 1000 and 700 leave 24 and 68
                    // pixels of the 1024 x 768 screen.
                    const QSize least = d.minimumSizeHint().expandedTo(d.minimumSize());
                    EXPECT_LE(least.width(), 1000) << "kind " << kind << ", page " << page;
                    EXPECT_LE(least.height(), 700) << "kind " << kind << ", page " << page;
                }
                d.reject();
            },
            QString(), 1, quint8(kind));
    }
}

// The cassette's "Videonorm:", "System:", "Hersteller:" and "Typ:" show a
// whole entry of the longest length their lists take, chosen by a click in
// the real dialog, and the dialog still fits a 1024 x 768 screen.
TEST_F(TDlgMedienTest, TheCassetteBoxesShowTheirLongestEntriesWhole)
{
    struct Case
    {
        int which;
        TLookupClass *lookup;
    };
    const Case cases[] = { { mdVideonorm, VideonormenLookup }, { mdKassSystem, KassSystemeLookup },
        { mdKassHerst, KassHerstellerLookup }, { mdKassTyp, KassTypenLookup } };
    QStringList longest;
    for (const Case &c : cases) {
        ASSERT_NE(c.lookup, nullptr);
        // The base text has 22 characters, so with the final "Z" it covers lists that take up to
        // 23. For a longer limit the assertion below fails, and the test does not go on with a
        // name that is too short.
        const QString name
            = QStringLiteral("Kassette Langname Ende").left(c.lookup->NameSize() - 1) + QStringLiteral("Z");
        ASSERT_EQ(name.size(), c.lookup->NameSize());
        c.lookup->Add(name);
        longest << name;
    }
    NewMedium([&](TDlgMedien &d) {
        QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
        QApplication::processEvents();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(longest[int(i)].toStdString());
            TDataComboBox *combo = d.Field(cases[i].which)->box->ComboBox();
            const int index = combo->findText(longest[int(i)]);
            ASSERT_GE(index, 0);
            // Opens the list and clicks the item where it is drawn, so the choice takes a user's
            // way through the box, without an index set from code.
            combo->showPopup();
            QAbstractItemView *list = combo->view();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                list->visualRect(list->model()->index(index, 0)).center());
            ASSERT_EQ(combo->currentText(), longest[int(i)]);
            // The text has less room than the box, because the arrow and the frame take their
            // share. The style is asked for the rectangle of the edit field, and the entry's width
            // in the box's own font has to fit into it.
            QStyleOptionComboBox option;
            option.initFrom(combo);
            const QRect field = combo->style()->subControlRect(
                QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
            EXPECT_GE(field.width(), combo->fontMetrics().horizontalAdvance(longest[int(i)]))
                << "the box is " << combo->width() << " pixels wide";
        }
        const QSize least = d.minimumSizeHint().expandedTo(d.minimumSize());
        EXPECT_LE(least.width(), 1000);
        d.reject();
    });
}

// Entries of the widest letters, one of them made in the dialog with its
// new-entry button: the cassette's boxes widened the dialog past a screen
// of 1024 pixels (its help button and its frame's close box out of view).
// The dialog keeps within that room; the entry is stored whole.
TEST_F(TDlgMedienTest, LongEntriesKeepTheDialogWithinA1024PixelScreen)
{
    // Three lists get their long entry before the dialog opens, the fourth through the new-entry
    // button. This covers both the first layout and a change in the open dialog.
    for (TLookupClass *lookup : { VideonormenLookup, KassSystemeLookup, KassTypenLookup })
        lookup->Add(QString(lookup->NameSize(), QLatin1Char('W')));
    const QString maker(KassHerstellerLookup->NameSize(), QLatin1Char('W'));
    DialogAnswers answers;
    answers.AnswerInput(maker);
    int least = 0;
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
        QTest::mouseClick(d.Field(mdKassHerst)->box->NewButton(), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(d.Field(mdKassHerst)->box->GetText(), maker);
        // Measured with the dialog open and after events were handled, so the entry just made is
        // included.
        least = d.minimumSizeHint().expandedTo(d.minimumSize()).width();
        d.BtnOK->click();
    });
    EXPECT_LE(least, 1000);
    ASSERT_NE(m, nullptr);
    Reopen();
    EXPECT_EQ(ByNumber(QString(), 1)->Kassette()->Hersteller->Name, maker);
}

// Entries of a letter wider than W (the Latin capital DŽ), the longest the
// lists take: without the screen's room as the limit the cassette's boxes
// made the dialog's least width far more than 1000 pixels. The dialog
// keeps to that room, and each box to its own least width.
TEST_F(TDlgMedienTest, EntriesWiderThanTheScreenKeepTheDialogWithinItsRoom)
{
    // U+01C4 is a single character drawn as two letters. An entry made of it keeps to the list's
    // length in characters and still takes more room on the screen.
    const QChar wide(0x01C4);
    for (TLookupClass *lookup :
        { VideonormenLookup, KassSystemeLookup, KassHerstellerLookup, KassTypenLookup })
        lookup->Add(QString(lookup->NameSize(), wide));
    NewMedium([&](TDlgMedien &d) {
        QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
        QApplication::processEvents();
        const QFontMetrics metrics(d.Field(mdKassHerst)->box->ComboBox()->font());
        // This depends on the font. If the character were not wider than W, the test would show
        // nothing beyond the one before, so it stops here.
        ASSERT_GT(metrics.horizontalAdvance(wide), metrics.horizontalAdvance(QLatin1Char('W')));
        // The two limits pull against each other: the dialog may not grow past the room, and the
        // boxes may not be squeezed below their least width to achieve that.
        EXPECT_LE(d.minimumSizeHint().expandedTo(d.minimumSize()).width(), TDlgMedien::LeastScreenRoom);
        for (int which : { mdVideonorm, mdKassSystem, mdKassHerst, mdKassTyp })
            EXPECT_GE(d.Field(which)->box->minimumWidth(), TDlgMedien::MinimumFieldWidth) << which;
        d.reject();
    });
}

// A disc's label of many characters and an external medium's deep folder:
// shown whole, they widened the dialog past the screen. They end in "…"
// within their fields, leave the dialog no wider than a short value does,
// and are stored whole.
static QString LongLabel()
{
    // The text has 33 characters with its final blank, so five times make 165, and trimming leaves
    // 164. Without the trimming the comparison with the stored label would hang on how a blank at
    // the end is kept.
    return QStringLiteral("URLAUB IN DEN BERGEN UND AM MEER ").repeated(5).trimmed();
}

// A label of 164 characters and a folder five levels deep are chosen for a disc and for an
// external medium. Least width and actual width are taken before the choice and compared after it,
// so the limit is the dialog with its short values and not a fixed number.
TEST_F(TDlgMedienTest, LongShownValuesEndInAnEllipsisAndLeaveTheDialogNoWider)
{
    const QString label = LongLabel();
    QString folder = home.file("Disk");
    for (int i = 0; i < 5; ++i)
        folder += QStringLiteral("/Ein recht langer Ordnername %1").arg(i);
    QDir().mkpath(folder);
    SetVolumeLabelLookup([](const QString &) { return VolumeLabelAnswer { true, LongLabel() }; });
    SetMediumFolderChooser([&](QWidget *, const TFolderRequest &, QString &chosen) {
        chosen = folder;
        return true;
    });
    // Events are handled first, so that a pending change of the layout is part of the figure.
    const auto least = [](TDlgMedien &d) {
        QApplication::processEvents();
        return d.minimumSizeHint().expandedTo(d.minimumSize()).width();
    };
    // Checks one field whose value is too long for it. text() still gives the whole value while
    // ShownText ends in the ellipsis, so code that reads the field gets the full text. The field's
    // right edge has to lie within the dialog.
    const auto cut = [&](TDlgMedien &d, QLabel *field, const QString &value) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->text(), value);
        EXPECT_LE(field->geometry().right(), d.width());
        // The whole value shows when the pointer rests on the field.
        const QPoint centre = field->rect().center();
        // Sends the event that Qt would send after the pointer has rested, which saves waiting for
        // the delay. The tooltip is hidden afterwards, so the next call cannot read the old text.
        QHelpEvent help(QEvent::ToolTip, centre, field->mapToGlobal(centre));
        QApplication::sendEvent(field, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), value.toStdString());
        QToolTip::hideText();
        auto *shown = dynamic_cast<ValueLabel *>(field);
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->ShownText().endsWith(QChar(0x2026))) << shown->ShownText().toStdString();
    };
    TMediumInfo *dvd = NewMedium(
        [&](TDlgMedien &d) {
            d.RBDVD->click();
            const int before = least(d);
            const int width = d.width();
            d.BtnDvdBezeichnung->click();
            EXPECT_LE(least(d), before);
            EXPECT_EQ(d.width(), width);
            cut(d, d.TxtDvdBezeichnung, label);
            d.BtnOK->click();
        },
        QString(), 1);
    TMediumInfo *external = NewMedium(
        [&](TDlgMedien &d) {
            d.RBExtern->click();
            const int before = least(d);
            const int width = d.width();
            d.BtnExtBezeichnung->click();
            EXPECT_LE(least(d), before);
            EXPECT_EQ(d.width(), width);
            cut(d, d.TxtExtBezeichnung, label);
            // How much of the path is the mount point depends on the machine. The shown folder is
            // therefore checked as the end of the full path, and its own text then serves as the
            // value to compare the tooltip with.
            EXPECT_TRUE(folder.endsWith(d.TxtExtSubDirPath->text()));
            cut(d, d.TxtExtSubDirPath, d.TxtExtSubDirPath->text());
            d.BtnOK->click();
        },
        QString(), 2);
    SetVolumeLabelLookup(nullptr);
    ASSERT_TRUE(dvd && external);
    Reopen();
    EXPECT_EQ(ByNumber(QString(), 1)->ExtMed()->Bezeichnung, label);
    EXPECT_EQ(ByNumber(QString(), 2)->ExtMed()->Bezeichnung, label);
    EXPECT_TRUE(folder.endsWith(ByNumber(QString(), 2)->ExtMed()->SubDirPath));
}

// The same long maker, made while the dialog is shown on a screen of
// 1024 x 768: the dialog grew with its left edge fixed, its right side with
// "Hilfe" and the frame's close box past the screen's edge. Prints the
// dialog's frame before and after the entry, and the screen's room.
class MediumDialogOnScreen : public TDlgMedienTest
{
public:
    // GoogleTest does not run this class. It is built by hand in a child process, and the base
    // class needs this function before an object can be made.
    void TestBody() override { }

    // Does what GoogleTest would do, SetUp first and TearDown last, with the dialog in between. It
    // hides the fixture's Run; NewMedium still calls the fixture's own, because that call is bound
    // in the base class.
    int Run()
    {
        SetUp();
        KeepWindowsOnScreen();
        // The program's main window fills the screen; the dialog is
        // centred on it.
        QWidget main;
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main.show();
        SetApplicationMainForm(&main);
        // The other boxes' entries are shorter: the dialog opens as wide as
        // they need, and the maker made while it is shown widens it.
        for (TLookupClass *lookup : { VideonormenLookup, KassSystemeLookup, KassTypenLookup })
            lookup->Add(QString(lookup->NameSize() / 2, QLatin1Char('W')));
        DialogAnswers answers;
        answers.AnswerInput(QString(KassHerstellerLookup->NameSize(), QLatin1Char('W')));
        // Writes a rectangle as left, top, width and height on one line, which the test in the
        // parent process reads back. The lines come in a fixed order: the frame before the entry,
        // the frame after it, the free area of the screen.
        auto print
            = [](const QRect &r) { std::printf("%d %d %d %d\n", r.left(), r.top(), r.width(), r.height()); };
        NewMedium([&](TDlgMedien &d) {
            print(d.frameGeometry());
            QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
            QTest::mouseClick(d.Field(mdKassHerst)->box->NewButton(), Qt::LeftButton);
            // The layouts grow one level a round, from the box up.
            QTest::qWait(100);
            print(d.frameGeometry());
            print(d.screen()->availableGeometry());
            d.reject();
        });
        // The dialog and the database are closed while the main window still exists. The pointer
        // to it is cleared next, because the window is a local object and is gone once the
        // function returns.
        TearDown();
        SetApplicationMainForm(nullptr);
        return 0;
    }
};

// Makes the routine known under the name by which the test below starts it in the child process.
TVX_CHILD_ROUTINE(mediumDialogWithALongEntry)
{
    return MediumDialogOnScreen().Run();
}

// The child process gets a screen of 1024 x 768. Its output is turned back into rectangles. The
// frame has to become wider, as otherwise the entry would not have tested anything, and it has to
// lie within the free area both before and after.
TEST(TDlgMedienPlacement, ALongEntryMadeInTheShownDialogKeepsItsFrameOnA1024By768Screen)
{
    const testsupport::ChildResult child
        = testsupport::runChildOnScreen(1024, 768, "mediumDialogWithALongEntry");
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    const QStringList lines = child.output.split('\n', Qt::SkipEmptyParts);
    // An extra line from the child would shift the order the lines are read in, so their number is
    // checked first, and a failure shows the whole output.
    ASSERT_EQ(lines.size(), 3) << child.output.toStdString();
    QList<QRect> rects;
    for (const QString &line : lines) {
        const QStringList n = line.split(' ');
        ASSERT_EQ(n.size(), 4) << line.toStdString();
        rects << QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    }
    const QRect before = rects.at(0);
    const QRect after = rects.at(1);
    const QRect room = rects.at(2);
    EXPECT_GT(after.width(), before.width()) << "the entry widens the dialog";
    EXPECT_TRUE(room.contains(before)) << lines.at(0).toStdString();
    EXPECT_TRUE(room.contains(after)) << lines.at(1).toStdString() << " on " << lines.at(2).toStdString();
}

// A click on an order switch sorts the box at once, but the setting changes when the dialog is
// accepted. This differs from the "Vorgabe" boxes, whose defaults are kept even when the dialog is
// discarded. The first and third user infos are in use, so panels 0 and 2 are enabled and panel 1
// is not.
TEST_F(TDlgMedienTest, TheOrderSwitchesAreStoredOnlyWhenConfirmedAndTheUserInfosFollowTheirSettings)
{
    DatabaseSettings.MediumInfoInUse = { true, false, true, false, false, false };
    DatabaseSettings.MediumInfoName[0] = "Herkunft";
    // "Zebra" gets rank 1 and "Affe" rank 2, the reverse of their order by name, so the switch has
    // a visible effect.
    MedAnwInfoLookups[0]->Add("Zebra", 1);
    MedAnwInfoLookups[0]->Add("Affe", 2);
    auto order = [](TDlgMedien &d) {
        TDataComboBox *combo = d.Field(mdAnwInfoA)->box->ComboBox();
        QStringList names;
        // Starts at 1 and leaves out the first item, which is not one of the two names added
        // above.
        for (int i = 1; i < combo->count(); ++i)
            names << combo->itemText(i);
        return names;
    };
    NewMedium([&](TDlgMedien &d) {
        EXPECT_EQ(d.Field(mdAnwInfoA)->box->Caption(), "Herkunft:");
        // No name was set for this one, so the caption falls back to a general text with its
        // letter.
        EXPECT_EQ(d.Field(mdAnwInfoB)->box->Caption(), "Zus. Info B:");
        EXPECT_TRUE(d.PnAnwInfo[0]->isEnabled());
        EXPECT_FALSE(d.PnAnwInfo[1]->isEnabled());
        EXPECT_TRUE(d.PnAnwInfo[2]->isEnabled());
        EXPECT_EQ(order(d), (QStringList { "Zebra", "Affe" }));
        Select(d, mdAnwInfoA, MedAnwInfoLookups[0]->ByName("Zebra"));
        d.Field(mdAnwInfoA)->az->click();
        EXPECT_EQ(order(d), (QStringList { "Affe", "Zebra" }));
        EXPECT_EQ(SelectedName(d, mdAnwInfoA), "Zebra") << "the selection is kept";
        d.reject();
    });
    EXPECT_FALSE(DatabaseSettings.SortByName[lsMedAnwInfosA]) << "discarded: not stored";
    NewMedium([&](TDlgMedien &d) {
        // The dialog object outlives a run, so a switch left on by the discarded run would show
        // here. It is off, and the next click therefore turns it on.
        EXPECT_FALSE(d.Field(mdAnwInfoA)->az->isChecked());
        d.Field(mdAnwInfoA)->az->click();
        d.BtnOK->click();
    });
    EXPECT_TRUE(DatabaseSettings.SortByName[lsMedAnwInfosA]);
    Reopen();
    EXPECT_TRUE(DatabaseSettings.SortByName[lsMedAnwInfosA]) << "written to the settings";
}

// A user info's name may take its 20 characters in the presets: on the
// page of the user infos its caption stood cut after about 16 of them.
TEST_F(TDlgMedienTest, AUserInfoNameOfTwentyCharactersShowsWholeBeforeItsBox)
{
    DatabaseSettings.MediumInfoInUse = { true, true, false, false, false, false };
    // W is among the widest letters, so 20 of them ask for about as much room as a name of that
    // length can.
    DatabaseSettings.MediumInfoName[0] = QString(20, QLatin1Char('W'));
    NewMedium([&](TDlgMedien &d) {
        QTabBar *tabs = d.PCMedienInfos->tabBar();
        // The page is brought to the front and events are handled before measuring, because the
        // labels of a page not yet shown need not have their final sizes.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QApplication::processEvents();
        QLabel *caption = d.Field(mdAnwInfoA)->box->CaptionLabel();
        ASSERT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->text(), QString(20, QLatin1Char('W')) + QLatin1Char(':'));
        EXPECT_GE(caption->contentsRect().width(), caption->fontMetrics().horizontalAdvance(caption->text()));
        // The six boxes still begin one below the other.
        const int left = d.Field(mdAnwInfoA)->box->ComboBox()->geometry().left();
        // The six fields are numbered one after the other, so mdAnwInfoA + i walks through them.
        // The long caption may move the boxes to the right, but it has to move them together.
        for (int i = 1; i < 6; ++i)
            EXPECT_EQ(d.Field(mdAnwInfoA + i)->box->ComboBox()->geometry().left(), left) << i;
        d.reject();
    });
}

// Makes the project "Familie" with the new-entry button and later sets the medium back to no
// project. The last check looks from the other side: after reopening, the project's own list of
// media is empty. The folder of the internal medium is typed by hand and has to survive being
// stored, shown and changed.
TEST_F(TDlgMedienTest, ANewProjectIsMadeFromTheDialogAndAnInternalMediumKeepsItsFolder)
{
    DialogAnswers answers;
    answers.AnswerInput("Familie");
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        d.RBIntern->click();
        d.Field(mdProjekt)->box->NewButton()->Click();
        EXPECT_EQ(SelectedName(d, mdProjekt), "Familie");
        d.EdtIntVerzeichnis->setText("/srv/filme/familie");
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(answers.Last().title, "Neues Projekt");
    Reopen();
    m = ByNumber(QString(), 1);
    EXPECT_EQ(m->Projekt->Bezeichnung, "Familie");
    ASSERT_TRUE(Run(m, [&](TDlgMedien &d) {
        EXPECT_TRUE(d.RBIntern->isChecked());
        EXPECT_EQ(d.EdtIntVerzeichnis->text(), "/srv/filme/familie");
        EXPECT_EQ(SelectedName(d, mdProjekt), "Familie");
        d.EdtIntVerzeichnis->setText("/srv/filme/neu");
        Select(d, mdProjekt, OhneProjekt());
        d.BtnOK->click();
    }));
    Reopen();
    m = ByNumber(QString(), 1);
    EXPECT_EQ(m->IntMed()->Verzeichnis, "/srv/filme/neu");
    EXPECT_EQ(m->Projekt, OhneProjekt());
    EXPECT_EQ(FindProjektByName("Familie")->Medien.Count(), 0);
}

// Begins with number 1 under "AB" and number 2 under "CD", then changes "AB" to "ZZ". By prefix,
// "CD" comes before "ZZ" and the changed medium moves to place 1. Where numbers are unique over
// prefixes, 1 still comes before 2 and it stays at place 0.
TEST_F(TDlgMedienTest, AChangedPrefixResortsTheMediaOnlyWhenPrefixesCount)
{
    for (bool unique : { false, true }) {
        SCOPED_TRACE(unique ? "unique over prefixes" : "by prefix");
        Reopen();
        DatabaseSettings.Prefix = true;
        DatabaseSettings.PrefixNotUnique = unique;
        DatabaseSettings.PrefixLength = 2;
        DatabaseSettings.UpdateDerived();
        // Removes what the round before left, rows as well as records, so that exactly two media
        // are sorted below.
        while (MediaByLfdNr().Count() > 0) {
            TMediumInfo *gone = MediaByLfdNr().Item<TMediumInfo>(0);
            DeleteMediumRows(gone);
            ForgetMedium(gone);
        }
        TMediumInfo *ab = NewMediumInfo(MediumKindInternal);
        ab->Praefix = "AB";
        ab->Nummer = 1;
        InsertMedium(ab);
        TMediumInfo *cd = NewMediumInfo(MediumKindInternal);
        cd->Praefix = "CD";
        cd->Nummer = 2;
        InsertMedium(cd);
        ASSERT_TRUE(Run(ab, [](TDlgMedien &d) {
            d.CBPraefix->setCurrentText("ZZ");
            d.BtnOK->click();
        }));
        EXPECT_EQ(ab->Praefix, "ZZ");
        const TSortList &order = MediaInNumberOrder();
        EXPECT_EQ(order.Item<TMediumInfo>(unique ? 0 : 1), ab);
    }
}

// Loads and changes a default without the dialog and switches the database before anything is
// saved. The saving after that must not carry the 300 over into "Filme". The last part shows that
// loading, changing and saving within one database still stores it.
TEST_F(TDlgMedienTest, DefaultsChangedForOneDatabaseAreNeverSavedIntoTheNextOne)
{
    // Changed while "Serien" was open, still unsaved when "Filme" opens (the
    // database commands close it without the dialog).
    Create("Serien");
    Open("Serien");
    LoadMediumDefaults();
    SetMediumDefaultLength(300);
    Open("Filme");
    SaveMediumDefaults();
    EXPECT_FALSE(DatabaseIni->ValueExists("Vorgaben", "MedLaengen"));
    // The dialog's next run starts from Filme's own defaults.
    NewMedium([&](TDlgMedien &d) {
        EXPECT_EQ(d.CBLaenge->currentText(), "240");
        d.reject();
    });
    // The dialog's run and the closing of the database might each have written the defaults, so
    // the key is looked for once more after both.
    Reopen();
    EXPECT_FALSE(DatabaseIni->ValueExists("Vorgaben", "MedLaengen"));
    // Within one database a changed default is saved.
    LoadMediumDefaults();
    SetMediumDefaultLength(300);
    SaveMediumDefaults();
    EXPECT_EQ(DatabaseIni->ReadInteger("Vorgaben", "MedLaengen", 0), 300);
}

// Tab in "Infos/Kommentare" goes on to the next field, as in the entry
// window's memos: no tab character is typed, none is stored.
TEST_F(TDlgMedienTest, TabLeavesTheInfosMemoAndTypesNoTabIntoIt)
{
    int number = 0;
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        d.activateWindow();
        // Keyboard focus belongs to the active window. Until the dialog is active, hasFocus and
        // focusWidget would not tell where a key goes.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.RBKassette, Qt::LeftButton, {}, QPoint(6, d.RBKassette->height() / 2));
        // The test types no number of its own, so it notes the proposed one to find the record
        // after Reopen.
        number = d.NENummer->Value();
        QTabBar *tabs = d.PCMedienInfos->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        ASSERT_EQ(d.PCMedienInfos->currentIndex(), 2);
        // The memo is a scroll area, and its mouse events arrive at the viewport, so the click
        // goes there. Focus and keys belong to the memo itself.
        QTest::mouseClick(d.MmInfos->viewport(), Qt::LeftButton);
        ASSERT_TRUE(d.MmInfos->hasFocus());
        QTest::keyClicks(d.MmInfos, "Geschenk von Oma");
        QTest::keyClick(d.MmInfos, Qt::Key_Tab);
        EXPECT_FALSE(d.MmInfos->hasFocus()) << "Tab goes on to the next field";
        // The second Tab goes to whatever has the focus by now. The text is compared after it, so
        // a tab character from either key press would show.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.MmInfos->toPlainText(), "Geschenk von Oma");
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    ASSERT_NE(m, nullptr);
    Reopen();
    m = ByNumber(QString(), number);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Infos, "Geschenk von Oma");
}

// Shift+Tab from "Vorgabe" enters the kinds at the one the medium has, and
// the arrows then choose another, as a click would; the kind chosen so is
// the one stored.
TEST_F(TDlgMedienTest, ShiftTabEntersTheKindsAtTheMediumsOwnAndTheArrowsChooseAnother)
{
    int number = 0;
    TMediumInfo *m = NewMedium(
        [&](TDlgMedien &d) {
            d.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            number = d.NENummer->Value();
            // The cassette is passed in as the kind, so the checked button is not the first in the
            // row. Were it the first, a focus that simply went to the first button would look
            // right as well.
            ASSERT_TRUE(d.RBKassette->isChecked());
            d.CBMedienArtVorgabe->setFocus(Qt::TabFocusReason);
            // Qt reports Shift+Tab as a key of its own, Key_Backtab, so that key is sent and not
            // Key_Tab with Shift.
            QTest::keyClick(d.CBMedienArtVorgabe, Qt::Key_Backtab, Qt::ShiftModifier);
            EXPECT_EQ(QApplication::focusWidget(), d.RBKassette);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            EXPECT_EQ(QApplication::focusWidget(), d.RBDVD);
            EXPECT_TRUE(d.RBDVD->isChecked());
            // Kinds count from 1 and the pages from 0, so the page of a kind has an index one
            // lower.
            EXPECT_EQ(d.PCArtInfos->currentIndex(), MediumKindDvd - 1);
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        },
        QString(), 1, MediumKindCassette);
    ASSERT_NE(m, nullptr);
    Reopen();
    m = ByNumber(QString(), number);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MedienArt, MediumKindDvd);
}

// "Hilfe" in the modal dialog: the help stands above the dialog (it is the
// dialog's own window) and takes the user's clicks, so a link clicked in it
// is followed; when the dialog closes the help stays open.
TEST_F(TDlgMedienTest, HelpAskedFromTheDialogStandsAboveItAndCanBeUsed)
{
    // Set in the callback once the help is visible. A failed ASSERT in there ends the callback
    // alone; the flag then stays false and stops the test after the dialog.
    bool asked = false;
    NewMedium([&](TDlgMedien &d) {
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::mouseClick(d.BtnHilfe, Qt::LeftButton);
        HelpWindow *help = HelpWindow::existing();
        ASSERT_NE(help, nullptr);
        ASSERT_TRUE(help->isVisible());
        asked = true;
        EXPECT_EQ(help->shownPage(), "html/medien.html");
        ASSERT_NE(help->windowHandle(), nullptr);
        // Window systems keep a window above its transient parent, so this link is what puts the
        // help in front of the modal dialog.
        EXPECT_EQ(help->windowHandle()->transientParent(), d.windowHandle());
        QTextBrowser *browser = help->browser();
        // Finds the word in the page and sets a cursor three characters into it, so that the click
        // lands inside the link and not at its edge. The page is scrolled before the position is
        // read, because cursorRect counts from the visible area and a place out of view cannot be
        // clicked.
        QTextCursor link = browser->document()->find("Drucken");
        ASSERT_FALSE(link.isNull());
        QTextCursor inLink(browser->document());
        inLink.setPosition(link.selectionStart() + 3);
        browser->setTextCursor(inLink);
        browser->ensureCursorVisible();
        const QPoint at = browser->cursorRect(inLink).center();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(help->shownPage(), "html/drucken.html") << "the link is followed";
        QTest::mouseClick(d.BtnCancel, Qt::LeftButton);
    });
    ASSERT_TRUE(asked);
    ASSERT_NE(HelpWindow::existing(), nullptr);
    EXPECT_TRUE(HelpWindow::existing()->isVisible());
    // Qt destroys child widgets along with their parent. Without a parent widget the help does not
    // go down with the dialog.
    EXPECT_EQ(HelpWindow::existing()->parentWidget(), nullptr);
    UnloadHtmlHelp();
}

// ---- refused writes -----------------------------------------------------------

namespace {

// "Übernehmen" as its click runs it. What it raises is what the program's
// exception handler would show: its German message, empty when nothing was
// raised. The handler is called directly, as the entry window's tests do:
// an exception through Qt's own event delivery leaves its bookkeeping
// behind. A click that raises nothing is a real click.
QString AcceptRaising(TDlgMedien &d)
{
    // An engine error gives its text through message(), any other standard exception through
    // what(), read as UTF-8. An empty result means that BtnOKClick returned in the ordinary way.
    try {
        d.BtnOKClick();
    } catch (const engine::DatabaseError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

// Types the number and the title of a new internal medium, as a user does.
void TypeNewMedium(TDlgMedien &d, const char *number, const char *title)
{
    // The number field holds a proposal, so its content is selected before typing. The title of a
    // new medium is empty and is typed straight in.
    QTest::mouseClick(d.RBIntern, Qt::LeftButton, {}, QPoint(6, d.RBIntern->height() / 2));
    QTest::mouseClick(d.NENummer, Qt::LeftButton);
    d.NENummer->selectAll();
    QTest::keyClicks(d.NENummer, number);
    QTest::mouseClick(d.EdtTitel, Qt::LeftButton);
    QTest::keyClicks(d.EdtTitel, title);
}

// Counts rows in the table itself, past the lists in memory, over the connection the program has
// open. -1 keeps a query that gave no row apart from a count of zero. SQLite numbers its
// parameters from 1.
qint64 MediaRowsTitled(const QString &title)
{
    engine::sqlite::Statement count(ModelTable(TableNames::Medien)->database()->connection(),
        QStringLiteral("SELECT COUNT(*) FROM \"TVX2-Medien\" WHERE \"Titel\" = ?"));
    count.bind(1, title.toUtf8(), false);
    return count.step() ? count.columnInt(0) : -1;
}

// Every later write of the kind on the table fails inside the engine, as a
// file refuses it.
void FailOn(const QString &table, const char *operation)
{
    // A temporary trigger lives in this connection and not in the database file, so a reopened
    // database does not have it. RAISE(ABORT) ends the statement with an error and undoes what
    // that statement had done. The name is fixed, so StopFailing has to run before another one can
    // be set.
    ModelTable(TableNames::Medien)
        ->database()
        ->connection()
        .exec(QStringLiteral("CREATE TEMP TRIGGER \"fail\" BEFORE %1 ON main.\"%2\" BEGIN "
                             "SELECT RAISE(ABORT, 'injected failure'); END")
                  .arg(QLatin1String(operation), table));
}
// Drops the trigger over the connection that made it, because a temporary trigger is known there
// alone.
void StopFailing()
{
    ModelTable(TableNames::Medien)
        ->database()
        ->connection()
        .exec(QStringLiteral("DROP TRIGGER temp.\"fail\""));
}

} // namespace

// A full disk refuses the new medium: the message comes, the dialog stays
// open with what was typed and nothing is stored; once there is room, the
// same "Übernehmen" stores it, read back from a fresh open.
TEST_F(TDlgMedienTest, ANewMediumRefusedByAFullDiskStaysInTheOpenDialogAndIsStoredOnceThereIsRoom)
{
    // A full disk, and a catalogue whose write permission goes while it is
    // open: both refuse the row, and both give it back.
    struct Case
    {
        const char *what;
        // Calling the function starts the fault, and letting go of the result ends it. A
        // shared_ptr<void> remembers how to destroy what it was made with, so two unrelated
        // classes fit into one column.
        std::function<std::shared_ptr<void>()> refuse;
        // When empty, the message is not compared as a whole but searched for "schreibgeschützt".
        QString message;
    };
    const Case cases[] {
        { "full disk", [] { return std::make_shared<testsupport::ScopedFullDisk>(0); },
            "Tabelle \"TVX2-Medien.DB\" kann nicht geschrieben werden: der Datenträger ist voll." },
        { "read-only", [] { return std::make_shared<testsupport::ReadOnlyFolder>(CurrentDBFolder); },
            QString() },
    };
    // Goes up by one per case, because the medium stored by the first case stays in the catalogue
    // and its number is taken.
    int number = 5;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("Neu nach chmod %1").arg(number);
        const int media = MediaByLfdNr().Count();
        QString refused;
        QStringList shown;
        qint64 rows = -1;
        bool closed = false;
        TMediumInfo *medium = nullptr;
        const bool stored = Run(medium, [&](TDlgMedien &d) {
            TypeNewMedium(d, QByteArray::number(number).constData(), title.toLatin1().constData());
            {
                // The block ends the fault before the rows are counted and before the second
                // click, which has to find the files writable again.
                const std::shared_ptr<void> fault = c.refuse();
                refused = AcceptRaising(d);
            }
            // Puts the state of the window, the title, the number and the growth of the list in
            // memory into one value. In the first case "offen", the title, 5 and 0 are expected:
            // the input is kept and no half-made medium is listed.
            shown = QStringList { d.isVisible() ? "offen" : "zu", d.EdtTitel->text(),
                QString::number(d.NENummer->Value()), QString::number(MediaByLfdNr().Count() - media) };
            rows = MediaRowsTitled(title);
            // Accepts the same dialog again without typing anything, so whatever the refused
            // attempt left behind must not get in the way.
            QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            closed = !d.isVisible();
        });
        if (c.message.isEmpty())
            EXPECT_TRUE(refused.contains("schreibgeschützt")) << refused.toStdString();
        else
            EXPECT_EQ(refused, c.message);
        EXPECT_EQ(shown, (QStringList { "offen", title, QString::number(number), "0" }));
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(stored);
        ASSERT_NE(medium, nullptr);
        EXPECT_EQ(medium->Titel, title);
        Reopen();
        ASSERT_NE(ByNumber(QString(), number), nullptr);
        EXPECT_EQ(ByNumber(QString(), number)->Titel, title);
        EXPECT_EQ(MediaByLfdNr().Count(), media + 1);
        ++number;
    }
}

// A stored cassette changed into a DVD whose new details row is refused:
// the message comes, the dialog stays open with the change, and the
// cassette is as before in memory (kind, title, details, location) and in
// the file (its details row kept). Once the file takes rows again, the
// same "Übernehmen" stores the change.
TEST_F(TDlgMedienTest, AChangedMediumWhoseRowsAreRefusedStaysAsItWasAndIsStoredOnTheNextClick)
{
    // Two locations are needed because a location keeps a list of its media. After the refusal
    // both lists have to be as before, the old one with the medium and the new one without it.
    TStandortInfo *shelf = AddStandort("Regal");
    TStandortInfo *cellar = AddStandort("Keller");
    TMediumInfo *m = NewMedium([&](TDlgMedien &d) {
        d.RBKassette->click();
        d.NENummer->SetValue(3);
        d.EdtTitel->setText("Alt");
        d.CBLaenge->setCurrentText("120");
        Select(d, mdStandort, shelf);
        d.BtnOK->click();
    });
    ASSERT_NE(m, nullptr);
    DialogAnswers answers;
    // A single Yes, for the question about changing the kind of a stored medium.
    answers.Answer(mrYes);
    QString refused;
    bool openAfterRefusal = false;
    bool closedAfterRetry = false;
    QString typedTitle;
    QStringList memory;
    qint64 cassetteRows = -1;
    qint64 oldTitleRows = -1;
    ASSERT_TRUE(Run(m, [&](TDlgMedien &d) {
        d.RBDVD->click();
        QTest::mouseClick(d.EdtTitel, Qt::LeftButton);
        d.EdtTitel->selectAll();
        QTest::keyClicks(d.EdtTitel, "Neu");
        Select(d, mdStandort, cellar);
        // The details of a DVD are a new row in this table, so that one insert fails while other
        // writes still go through. The change touches several tables, and nothing of it may remain
        // after the refusal.
        FailOn("TVX2-ExtMedien", "INSERT");
        refused = AcceptRaising(d);
        openAfterRefusal = d.isVisible();
        typedTitle = d.EdtTitel->text();
        TMediumInfo *now = ByNumber(QString(), 3);
        // Expected are kind 2, the title "Alt", 120 minutes as 7200 seconds and "Regal", then 1
        // because the shelf's list still has the medium and 0 because the cellar's does not.
        memory = QStringList { QString::number(now->MedienArt), now->Titel,
            now->Kassette() ? QString::number(now->Kassette()->Laenge) : QStringLiteral("keine Kassette"),
            now->Standort->Name, QString::number(shelf->Medien.IndexOf(now) >= 0),
            QString::number(cellar->Medien.IndexOf(now) >= 0) };
        engine::sqlite::Statement rows(ModelTable(TableNames::Medien)->database()->connection(),
            QStringLiteral("SELECT COUNT(*) FROM \"TVX2-Kassetten\""));
        cassetteRows = rows.step() ? rows.columnInt(0) : -1;
        oldTitleRows = MediaRowsTitled("Alt");
        // Has to come before the second click, which would otherwise meet the same refusal.
        StopFailing();
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        closedAfterRetry = !d.isVisible();
    }));
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(typedTitle, "Neu");
    EXPECT_EQ(memory, (QStringList { "2", "Alt", QString::number(120 * 60), "Regal", "1", "0" }));
    EXPECT_EQ(cassetteRows, 1) << "the cassette's details row stays";
    EXPECT_EQ(oldTitleRows, 1);
    EXPECT_TRUE(closedAfterRetry);
    Reopen();
    m = ByNumber(QString(), 3);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->MedienArt, MediumKindDvd);
    EXPECT_EQ(m->Titel, "Neu");
    EXPECT_EQ(m->Standort->Name, "Keller");
    EXPECT_NE(m->ExtMed(), nullptr);
    // No row has the old title any more, so the stored row was changed and not joined by a second
    // one.
    EXPECT_EQ(MediaRowsTitled("Alt"), 0);
}
