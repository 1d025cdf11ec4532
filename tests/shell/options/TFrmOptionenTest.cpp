/*
 * Tests of the options dialog, opened through the main window's action. A runner set by
 * SetOptionsRunner takes the place of the user: it gets the dialog, changes its controls and
 * returns the dialog result. Afterwards the tests compare the settings files on disk, the settings
 * in memory and the state of the password. Messages are answered from DialogAnswers, whose answers
 * must be queued before the step that asks. The last two tests make the settings files unwritable
 * and check what is said and what is kept.
 */
#include "FocusFrameStyle.h"
#include "ShellFixture.h"

#include "DatabasePassword.h"
#include "DialogSeam.h"
#include "FocusShown.h"
#include "FullDisk.h"
#include "ImageButtonKinds.h"
#include "LookupCaches.h"
#include "TFrmOptionen.h"
#include "TImgButton.h"
#include "TLookupClass.h"
#include "TabChainWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <optional>

namespace {

// Each test calls start() first, because Run and the value readers need the main window and both
// open settings files.
class OptionsTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallOptionsDialog();
    }
    void TearDown() override
    {
        // Run leaves its runner set, and that runner refers to arguments which are gone once Run
        // has returned, so it must not outlast the test.
        SetOptionsRunner({});
        ShellFixture::TearDown();
    }

    // Runs "&Optionen" with the user's steps; the settings files as written.
    void Run(const std::function<void(TFrmOptionen &)> &steps, bool accept = true)
    {
        // With accept, the steps are followed by Accept(), which may refuse; the result is then
        // Rejected, as after BtnNein.
        SetOptionsRunner([&](TFrmOptionen &dialog) {
            steps(dialog);
            if (!accept) {
                dialog.BtnNein->click();
                return int(QDialog::Rejected);
            }
            return dialog.Accept() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        form->Action(QStringLiteral("AcExOptionen"))->trigger();
        // Writes what is still held in memory. This also happens after a rejected dialog, so a
        // value it wrongly put into the settings would reach the file and be noticed.
        DatabaseIni->UpdateFile();
        ProgramIni->UpdateFile();
    }
    QString DbValue(const char *section, const char *key)
    {
        TMyMemIniFile fresh(DatabaseIni->FileName());
        return fresh.ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
    }
    // Compares a file's whole content before and after, so a change under any key shows, not just
    // under those a test reads.
    static QByteArray Md5(const QString &file)
    {
        return QCryptographicHash::hash(testsupport::readBytes(file), QCryptographicHash::Md5).toHex();
    }
    QString ProgValue(const char *section, const char *key)
    {
        TMyMemIniFile fresh(ProgramIni->FileName());
        return fresh.ReadString(QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<none>"));
    }
};

// Changes settings on several pages in one go, then looks up each under its section and key, in
// the catalogue's file or the program's.
TEST_F(OptionsTest, EachPageIsWrittenUnderItsKeys)
{
    start();
    ASSERT_TRUE(form->Action(QStringLiteral("AcExOptionen"))->isEnabled());
    Run([](TFrmOptionen &d) {
        EXPECT_EQ(d.PageControl1->currentIndex(), 4); // "Medien-Nummer" first
        // Takes the next entry, wrapping round at the end, so the choice differs from the present
        // one whatever that is, as long as the box has two entries or more.
        d.CBAufnTimeCode->setCurrentIndex((d.CBAufnTimeCode->currentIndex() + 1) % d.CBAufnTimeCode->count());
        d.CBExtraA->setChecked(true);
        d.EdtExtraA->setText(QStringLiteral("Regisseur"));
        // The stored number is not the index: button 3 is written as "2".
        d.RG_AutoSuch[3]->setChecked(true);
        d.CBTitelSort->setChecked(true);
        // "Vorgabe" stands for no colour of its own and is written as "clNone".
        d.ColorBoxes[0]->setCurrentIndex(16); // "Vorgabe"
        d.CBKapazitaet->setChecked(true);
        d.RBBelegAnzNie->setChecked(true);
        d.CBKassVornullen->setChecked(false);
        d.CBDruckOptionen->setChecked(false);
        d.CBTeilNutzen->setChecked(true);
        // The page shown last is remembered in a static member, so it outlives the dialog; the
        // check at the end expects 6.
        d.PageControl1->setCurrentIndex(6);
    });
    EXPECT_NE(DbValue("Anzeige", "Aufnahme-TimeCode"), QStringLiteral("<none>"));
    // Only the changed format is written.
    EXPECT_EQ(DbValue("Anzeige", "Aufnahme-Länge"), QStringLiteral("<none>"));
    EXPECT_EQ(DbValue("Anzeige", "Extra-LbA"), QStringLiteral("Regisseur"));
    EXPECT_EQ(DbValue("Anzeige", "Extra-ShA"), QStringLiteral("1"));
    EXPECT_EQ(DbValue("Personen", "AutoSuch"), QStringLiteral("2"));
    EXPECT_EQ(DbValue("Optionen", "TitelSort"), QStringLiteral("1"));
    EXPECT_EQ(DbValue("Anzeige", "Kapazität"), QStringLiteral("1"));
    EXPECT_EQ(DbValue("Anzeige", "AnzBelegung"), QStringLiteral("2"));
    EXPECT_EQ(DbValue("Medien-Nummern", "Vornullen"), QStringLiteral("0"));
    EXPECT_EQ(DbValue("Drucken\\Etiketten", "Teilnutzen"), QStringLiteral("1"));
    EXPECT_EQ(ProgValue("Farben", "FuellNormal"), QStringLiteral("clNone"));
    EXPECT_EQ(ProgValue("Optionen", "DlgDruck"), QStringLiteral("0"));
    // The new caption must also be in force in memory at once, not just stored in the file.
    EXPECT_EQ(DatabaseSettings.ExtraCaption[0], QStringLiteral("Regisseur"));
    EXPECT_EQ(TFrmOptionen::RememberedPage, 6);
}

// The last tabs hid behind scroll arrows.
TEST_F(OptionsTest, EveryPagesTabIsInView)
{
    start();
    Run(
        [](TFrmOptionen &d) {
            // The tabs are measured only after the dialog is shown and its events are handled, so
            // that the layout is final.
            d.show();
            QCoreApplication::processEvents();
            const QTabBar *tabs = d.PageControl1->tabBar();
            ASSERT_EQ(tabs->count(), 7);
            for (int i = 0; i < tabs->count(); ++i)
                EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << tabs->tabText(i).toStdString();
            // Keeps the tabs from being brought into view merely by making the window wider than
            // 1024 pixels.
            EXPECT_LE(d.frameGeometry().width(), 1024);
        },
        false);
}

TEST_F(OptionsTest, HilfeOpensTheHelpOfTheShownPage)
{
    start();
    // The help context of each page, indexed by page number.
    const int contexts[] = { 387, 1400, 160, 391, 90, 19, 544 };
    QList<int> opened;
    int first = -1;
    // Collects the requested contexts, so no help window is needed to see them.
    SetHelpContextHandler([&opened](int context) { opened.append(context); });
    Run(
        [&first](TFrmOptionen &d) {
            // The page it opens on (the last one shown), then one chosen.
            first = d.PageControl1->currentIndex();
            d.BtnHilfe->click();
            // The second page must differ from the first or the change would go unnoticed: from
            // page 4 it goes to 3 (context 391), from any other to 4 (context 90).
            d.PageControl1->setCurrentIndex(first == 4 ? 3 : 4);
            d.BtnHilfe->click();
        },
        false);
    // Still -1 if the steps never ran; it is checked here because it serves as an array index
    // next.
    ASSERT_GE(first, 0);
    EXPECT_EQ(opened, QList<int>({ contexts[first], first == 4 ? 391 : 90 }));
    // The handler writes to a local list, so it has to be removed before the test returns.
    SetHelpContextHandler({});
}

TEST_F(OptionsTest, VerwerfenWritesNothing)
{
    start();
    const QString before = DbValue("Anzeige", "Extra-LbA");
    Run([](TFrmOptionen &d) { d.EdtExtraA->setText(QStringLiteral("Neu")); }, false);
    EXPECT_EQ(DbValue("Anzeige", "Extra-LbA"), before);
    EXPECT_NE(DatabaseSettings.ExtraCaption[0], QStringLiteral("Neu"));
}

// Number 123 needs three digits, so choosing two must bring the message and set the box back to
// "3". The separator field is then tried with a letter and with a slash.
TEST_F(OptionsTest, NarrowedDigitsAreRefusedWhileANumberNeedsThem)
{
    start();
    Cassette(123);
    Run([](TFrmOptionen &d) {
        DialogAnswers answers;
        answers.Answer(mrOk);
        d.CBZiffernAnzahl->setCurrentIndex(0); // "2"
        // The handler is called directly, as is SeparatorChanged below, since the value was set by
        // code and not by a user.
        d.DigitsChanged();
        EXPECT_EQ(answers.Last().name, QStringLiteral("MsgZiffern"));
        EXPECT_EQ(answers.Last().text.section(QLatin1Char('\n'), 0, 0),
            QStringLiteral("Es gibt noch Kassetten-Nummer mit mehr als 2 Ziffern!"));
        EXPECT_EQ(d.CBZiffernAnzahl->currentText(), QStringLiteral("3"));
        // A letter as separator gives "-", a slash stays.
        d.EdtPraefixTrenner->setText(QStringLiteral("x"));
        d.SeparatorChanged();
        EXPECT_EQ(d.EdtPraefixTrenner->text(), QStringLiteral("-"));
        d.EdtPraefixTrenner->setText(QStringLiteral("/"));
        d.SeparatorChanged();
        EXPECT_EQ(d.EdtPraefixTrenner->text(), QStringLiteral("/"));
    });
    // Run accepted the dialog after the refusal, so this shows that the refused "2" did not reach
    // the file.
    EXPECT_EQ(DbValue("Medien-Nummern", "Ziffern"), QStringLiteral("3"));
}

// Three runs: entries that are refused, a valid password that is discarded, and the same one
// accepted. Only the last may protect the database.
TEST_F(OptionsTest, APasswordIsWrittenOnlyByUebernehmen)
{
    start();
    // Too short: back to the input, nothing written, the dialog stays.
    Run([](TFrmOptionen &d) {
        d.PageControl1->setCurrentIndex(5);
        d.EdtPwdNeu1->setText(QStringLiteral("abc"));
        d.EdtPwdNeu2->setText(QStringLiteral("abc"));
        d.CBPwdAktiv->setChecked(true);
        DialogAnswers answers;
        // Answer 1 leads back to the input, so Accept() returns false and the same dialog can go
        // on being used below.
        answers.Answer(1);
        EXPECT_FALSE(d.Accept());
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgPassword"));
        // Unequal: leaving the page only checks; "Eingabe verwerfen" drops it.
        d.EdtPwdNeu1->setText(QStringLiteral("geheim1"));
        d.EdtPwdNeu2->setText(QStringLiteral("geheim2"));
        // Answer 2 drops the entries. The Accept() that Run calls after these steps then has no
        // password left to set.
        answers.Answer(2);
        d.PageControl1->setCurrentIndex(0);
    });
    EXPECT_FALSE(DatabasePasswordRequired());
    // Leaving the page with a valid password writes nothing until "&Übernehmen".
    Run(
        [](TFrmOptionen &d) {
            d.PageControl1->setCurrentIndex(5);
            d.EdtPwdNeu1->setText(QStringLiteral("geheim"));
            d.EdtPwdNeu2->setText(QStringLiteral("geheim"));
            // setText does not emit textEdited, so the signal is emitted by hand to make the entry
            // count as typed.
            emit d.EdtPwdNeu1->textEdited(QStringLiteral("geheim"));
            d.CBPwdAktiv->setChecked(true);
            d.PageControl1->setCurrentIndex(0);
            // Checked while the dialog is still open, to tell a write on leaving the page from one
            // at the close.
            EXPECT_FALSE(DatabasePasswordRequired());
        },
        false);
    EXPECT_FALSE(DatabasePasswordRequired());
    // The same entries as in the run before, but accepted, so the acceptance alone makes the
    // difference.
    Run([](TFrmOptionen &d) {
        d.PageControl1->setCurrentIndex(5);
        d.EdtPwdNeu1->setText(QStringLiteral("geheim"));
        d.EdtPwdNeu2->setText(QStringLiteral("geheim"));
        emit d.EdtPwdNeu1->textEdited(QStringLiteral("geheim"));
        d.CBPwdAktiv->setChecked(true);
    });
    EXPECT_TRUE(DatabasePasswordRequired());
    EXPECT_TRUE(PasswordMatches(QStringLiteral("geheim")));
}

// A password set by keyboard alone: Tab through the "Schutz" page as it
// shows, the two entries typed, Space on the switch, Tab onto
// "Übernehmen", which shows its focus (the style marks the default button
// as it marks the focused one), and Return takes the password.
TEST_F(OptionsTest, APasswordIsSetByKeyboardAndUebernehmenShowsItsFocus)
{
    // The program's style, which shows the focus on a default button too.
    InstallFocusFrameStyle();
    start();
    bool ran = false;
    // Run is not used because it would call Accept() itself; here the Return key on the button has
    // to do that, and d.result() reports what came of it.
    SetOptionsRunner([&](TFrmOptionen &d) {
        ran = true;
        d.show();
        d.activateWindow();
        // Key presses and focus need an active window; without it the hasFocus checks below would
        // fail.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        d.PageControl1->setCurrentIndex(5);
        QWidget *page = d.PageControl1->currentWidget();
        const auto expected = tabchain::screenOrder(page);
        // The Tab key must visit the controls in the order in which they stand on the screen.
        EXPECT_EQ(tabchain::names(tabchain::walk(expected.front(), page)), tabchain::names(expected));
        d.EdtPwdNeu1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.EdtPwdNeu1, QStringLiteral("geheim"));
        QTest::keyClick(d.EdtPwdNeu1, Qt::Key_Tab);
        EXPECT_TRUE(d.EdtPwdNeu2->hasFocus());
        QTest::keyClicks(d.EdtPwdNeu2, QStringLiteral("geheim"));
        QTest::keyClick(d.EdtPwdNeu2, Qt::Key_Tab);
        EXPECT_TRUE(d.CBPwdAktiv->hasFocus());
        QTest::keyClick(d.CBPwdAktiv, Qt::Key_Space);
        EXPECT_TRUE(d.CBPwdAktiv->isChecked());
        const focusshown::Look look = focusshown::tabThrough(d.BtnOK);
        EXPECT_TRUE(look.reached);
        // The button must look different once it has the focus, although it is the default button
        // already.
        EXPECT_NE(look.focused, look.before);
        // Puts the focus on the button again, wherever tabThrough left it, so that Return reaches
        // it.
        d.BtnOK->setFocus(Qt::TabFocusReason);
        QTest::keyClick(d.BtnOK, Qt::Key_Return);
        return d.result();
    });
    form->Action(QStringLiteral("AcExOptionen"))->trigger();
    SetOptionsRunner({});
    // If the action never opened the dialog, none of the checks inside the runner would have run.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(DatabasePasswordRequired());
    EXPECT_TRUE(PasswordMatches(QStringLiteral("geheim")));
}

// Of four steps only the last leaves a trace: "Los" is added and deleted again, a duplicate is
// refused, "Gli" is added and kept. The count therefore grows by exactly one.
TEST_F(OptionsTest, ArticlesAddedAndDeletedBeforeUebernehmenAreNotWritten)
{
    start();
    const int before = ArtikelLookup->Count();
    Run([](TFrmOptionen &d) {
        DialogAnswers answers;
        answers.AnswerInput(QStringLiteral("Los"));
        d.NewArticle();
        // An entry is turned into lower case and ends in a blank: "Los" becomes "los ". New
        // articles go to the end of the list.
        ASSERT_EQ(d.ELVArtikel->item(d.ELVArtikel->count() - 1)->text(), QStringLiteral("los "));
        d.ELVArtikel->setCurrentRow(d.ELVArtikel->count() - 1);
        // Deleting asks first, so the yes must be queued beforehand.
        answers.Answer(mrYes);
        d.DeleteArticle();
        // A duplicate is refused.
        const QString first = d.ELVArtikel->item(0)->text().trimmed().toUpper();
        answers.AnswerInput(first);
        answers.Answer(mrCancel);
        d.NewArticle();
        EXPECT_EQ(answers.Last().name, QStringLiteral("DlgDoppelteBezNeu"));
        answers.AnswerInput(QStringLiteral("Gli"));
        d.NewArticle();
    });
    EXPECT_EQ(ArtikelLookup->Count(), before + 1);
    // ByName gives an entry with LfdNr -1 for an unknown name, not a null pointer.
    EXPECT_EQ(ArtikelLookup->ByName(QStringLiteral("los "))->LfdNr, -1);
    EXPECT_GE(ArtikelLookup->ByName(QStringLiteral("gli "))->LfdNr, 0);
}

// A settings file that cannot be written is said, naming it, when
// "&Übernehmen" writes it: the dialog stays open with the user's choices,
// and memory and both files keep what was stored.
TEST_F(OptionsTest, ASettingsFileThatCannotBeWrittenIsSaidAndNothingIsTakenOver)
{
    enum Where { CatalogueFile, CatalogueFolder, ProgramFile, FullDisk };
    // Each case blocks writing in one way. The permission cases need an ordinary user, since such
    // bits do not stop root on Unix.
    const struct
    {
        const char *what;
        Where where;
        bool programNamed; // the message names the program's file, else the catalogue's
        const char *cause;
    } cases[] = {
        { "the catalogue's settings file at 0444", CatalogueFile, false, "sie ist schreibgeschützt" },
        { "a read-only catalogue folder", CatalogueFolder, false, "sie ist schreibgeschützt" },
        { "the program's settings file at 0444", ProgramFile, true, "sie ist schreibgeschützt" },
        { "a full disk", FullDisk, false, "der Datenträger ist voll" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        start();
        // Files and memory alike before the dialog.
        DatabaseIni->UpdateFile();
        ProgramIni->UpdateFile();
        const QString dbFile = DatabaseIni->FileName();
        const QString progFile = ProgramIni->FileName();
        // Taken after both files were brought up to date, so that values still waiting to be
        // written do not count as a change.
        const QByteArray dbBefore = Md5(dbFile);
        const QByteArray progBefore = Md5(progFile);
        const bool zeros = DatabaseSettings.LeadingZeros;
        const bool confirmExit = ProgramOptions.ConfirmExit;
        // The path whose permissions are taken away. For the full disk it is the catalogue's file,
        // but its permissions stay as they are.
        const QString refused = c.where == CatalogueFolder ? databaseFolder
            : c.where == ProgramFile                       ? progFile
                                                           : dbFile;
        const QFileDevice::Permissions permissions = QFile::permissions(refused);
        if (c.where != FullDisk) {
            // The folder keeps its execute bit, so the files in it can still be reached and read.
            ASSERT_TRUE(QFile::setPermissions(refused,
                c.where == CatalogueFolder ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                           : QFileDevice::ReadOwner));
        }

        DialogAnswers answers;
        answers.Answer(mrOk);
        bool ran = false;
        SetOptionsRunner([&](TFrmOptionen &d) {
            ran = true;
            d.show();
            d.PageControl1->setCurrentIndex(4);
            // Clicks at the left edge, where the box itself is, because a check box does not react
            // over the empty space to the right of its text.
            QTest::mouseClick(
                d.CBKassVornullen, Qt::LeftButton, {}, QPoint(6, d.CBKassVornullen->height() / 2));
            EXPECT_NE(d.CBKassVornullen->isChecked(), zeros);
            d.PageControl1->setCurrentIndex(6);
            // The second change belongs to the program's settings, so both files have something to
            // write and one failure must hold back both.
            QTest::mouseClick(d.CBProgEnde, Qt::LeftButton, {}, QPoint(6, d.CBProgEnde->height() / 2));
            {
                // The disk is full only in that case and only during this click; the block ends it
                // before the dialog is closed and files are read again.
                std::optional<testsupport::ScopedFullDisk> full;
                if (c.where == FullDisk)
                    full.emplace(64);
                QTest::mouseClick(d.BtnOK, Qt::LeftButton);
            }
            // Still open, with what the user chose.
            EXPECT_TRUE(d.isVisible());
            EXPECT_NE(d.CBKassVornullen->isChecked(), zeros);
            QTest::mouseClick(d.BtnNein, Qt::LeftButton);
            return d.result();
        });
        form->Action(QStringLiteral("AcExOptionen"))->trigger();
        SetOptionsRunner({});
        // Restored before the ASSERT below, which may leave the test, so that the files can be
        // written and removed again.
        QFile::setPermissions(refused, permissions);
        EXPECT_TRUE(ran);

        // One message only, although both files had changes.
        ASSERT_EQ(answers.Asked().size(), 1u);
        const AskedDialog &asked = answers.Last();
        EXPECT_EQ(asked.name, QStringLiteral("MsgNichtGespeichert"));
        EXPECT_EQ(asked.text,
            QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: %2.\n\n"
                           "Die Änderungen wurden nicht übernommen.")
                .arg(c.programNamed ? progFile : dbFile, QString::fromUtf8(c.cause)));
        EXPECT_EQ(Md5(dbFile), dbBefore);
        EXPECT_EQ(Md5(progFile), progBefore);
        // Memory must not run ahead of the files: after a refusal both settings are what they were
        // before the dialog.
        EXPECT_EQ(DatabaseSettings.LeadingZeros, zeros);
        EXPECT_EQ(ProgramOptions.ConfirmExit, confirmExit);
        EXPECT_EQ(DbValue("Medien-Nummern", "Vornullen"),
            TMyMemIniFile(dbFile).ReadString(
                QStringLiteral("Medien-Nummern"), QStringLiteral("Vornullen"), QStringLiteral("<none>")));
        // The next case needs a fresh start: the database is closed, then the main window
        // destroyed, then the database chosen again for start().
        form->CloseDatabase(false);
        form.reset();
        SetCurrentDatabase(databaseFolder, QStringLiteral("Filme"));
    }
}

// Closing the database and ending the program write the settings files
// too; a file that cannot be written then is said, naming it, and the
// close goes on.
TEST_F(OptionsTest, SettingsFilesNotWrittenAtTheCloseOrTheEndAreSaid)
{
    // The two ways out are tried in turn: closing the database concerns the catalogue's file,
    // ending the program the program's own.
    for (const bool end : { false, true }) {
        SCOPED_TRACE(end ? "program end" : "database closed");
        start();
        // Switches off the question at the program's end, which would otherwise count as a second
        // dialog.
        ProgramOptions.ConfirmExit = false;
        ProgramIni->UpdateFile();
        // Something the file does not hold yet, as a window's state.
        DatabaseIni->WriteString(QStringLiteral("Test"), QStringLiteral("Merker"), QStringLiteral("neu"));
        // The name is kept now because DatabaseIni is null after the close.
        const QString file = end ? ProgramIni->FileName() : DatabaseIni->FileName();
        const QFileDevice::Permissions permissions = QFile::permissions(file);
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner));
        DialogAnswers answers;
        answers.Answer(mrOk);
        if (end)
            EXPECT_TRUE(form->ConfirmExitProgram());
        else
            form->CloseDatabase(false);
        // Comes before the ASSERT, so a failure cannot leave a read-only file behind.
        QFile::setPermissions(file, permissions);
        // Both ways must close the database's settings in spite of the failed write.
        EXPECT_EQ(DatabaseIni, nullptr);
        ASSERT_EQ(answers.Asked().size(), 1u);
        // Unlike in the options dialog, the message does not say that the changes were not taken
        // over; there is no dialog left to return to.
        EXPECT_EQ(answers.Last().name, QStringLiteral("MsgFileError"));
        EXPECT_EQ(answers.Last().text,
            QStringLiteral(
                "Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: sie ist schreibgeschützt.")
                .arg(file));
        form.reset();
        // ProgramOptions is shared by all tests, so the question at the end is switched on again
        // for whatever runs next.
        ProgramOptions.ConfirmExit = true;
        SetCurrentDatabase(databaseFolder, QStringLiteral("Filme"));
    }
}

} // namespace
