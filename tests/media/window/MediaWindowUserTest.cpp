// The media window as the user meets it: the real main window starts on a
// database, shows the window as its start view, and what the user does
// there is found again when the database is opened afresh.
#include "CassetteOccupancy.h"
#include "ControlTag.h"
#include "FullDisk.h"
#include "HelpWindow.h"
#include "HtmlHelp.h"
#include "InstallMediaMedium.h"
#include "InstallMediaWindow.h"
#include "MediaEntry.h"
#include "MediaWindowFixture.h"
#include "NumEdit.h"
#include "RecordingEntry.h"
#include "RefusedWrites.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TColorButton.h"
#include "TDMPiktogramme.h"
#include "TDataComboBox.h"
#include "TDlgMedien.h"
#include "TDlgPicEditor.h"
#include "TFrmAufnInfo.h"
#include "TFrmEingabe.h"
#include "TFrmKopierZiel.h"
#include "TFrmMenue.h"
#include "TFrmOptionen.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TMultiSpeedBtn.h"
#include "TMyEdit.h"
#include "TMyListBox.h"
#include "TPanels.h"
#include "TPicChoiseBox.h"
#include "TView.h"
#include "ValueLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>

namespace {

class MediaWindowUserTest : public MediaWindowFixture
{
protected:
    void TearDown() override
    {
        if (form) {
            form->CloseDatabase(true);
            form.reset();
        }
        RegisterView(ViewMedienVerw, {});
        CommandLineDatabaseFile.clear();
        MediaWindowFixture::TearDown();
    }

    void startProgram()
    {
        CommandLineDatabaseFile = folder() + "Test.tx2db";
        InstallMediaWindow();
        form = std::make_unique<TFrmMenue>();
        form->resize(1100, 800);
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        QApplication::processEvents();
    }

    // The program started and shown on its media window.
    TFrmMedienVerw *showProgram()
    {
        startProgram();
        form->show();
        return FrmMedienVerw();
    }

    // The program with its entry window, shown and active on the media
    // window, as keys and clicks into the entry window need.
    void showActiveWithTheEntryWindow()
    {
        InstallMediaEntry();
        startProgram();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
        QApplication::processEvents();
    }

    std::unique_ptr<TFrmMenue> form;
};

} // namespace

TEST_F(MediaWindowUserTest, TheStartViewShowsTheMediaAndWhatTheUserDoesThereIsKept)
{
    makeDatabase(6, 12);
    DialogAnswers answers;
    startProgram();
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
    TFrmMedienVerw *view = FrmMedienVerw();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(form->windowTitle(), MainWindowTitle() + " - Verwaltung der Video-Medien");
    EXPECT_EQ(MediumNumberText(CurrentMedium), "001");
    EXPECT_EQ(view->Panels1->Count(), 12);

    // To the last medium and one back, as the user would in the number field.
    view->NEMediumNr->setFocus();
    QTest::keyClick(view->NEMediumNr, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(MediumNumberText(CurrentMedium), "006");
    QTest::keyClick(view->NEMediumNr, Qt::Key_Down);
    EXPECT_EQ(MediumNumberText(CurrentMedium), "005");
    EXPECT_EQ(view->NBSpezInfo->currentWidget()->objectName(), "Kassette");

    // The wheel over the panels moves them one panel a notch.
    const QPoint at = view->Panels1->rect().center();
    QWheelEvent down(at, view->Panels1->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->Panels1, &down);
    EXPECT_EQ(view->Panels1->TopIndex(), 2);

    // The cassette is queued for its label and its inlay, each with a note.
    answers.Answer(mrOk);
    QTest::mouseClick(view->BtnKassEtikett, Qt::LeftButton);
    EXPECT_EQ(answers.Last().name, "DlgEinEtiDruck");
    EXPECT_EQ(answers.Last().title, "Etiketten \"drucken\"");
    answers.Answer(mrOk);
    QTest::mouseClick(view->BtnKassEinleger, Qt::LeftButton);
    EXPECT_EQ(answers.Last().title, "Einleger \"drucken\"");
    const qint64 cassette = CurrentMedium->LfdNr;

    answers.Answer(mrYes);
    QTest::mouseClick(view->BtnAlleLoeschen, Qt::LeftButton);
    EXPECT_EQ(answers.Last().text,
        "Wollen Sie wirklich ALLE Titel bzw. Aufnahmen auf \ndem Medium \"005\" löschen?");
    EXPECT_EQ(view->Panels1->Count(), 0);
    EXPECT_EQ(form->StatusPanelText(3), "60") << "the status line counts the titles left";

    // All twelve titles of medium 6 copied onto the emptied cassette in the
    // copy-target dialog; the window then shows the target.
    QTest::keyClick(view->NEMediumNr, Qt::Key_Up);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "006");
    bool chosen = false;
    QTimer::singleShot(0, [&chosen] {
        auto *dialog = qobject_cast<TFrmKopierZiel *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        const QList<QListWidgetItem *> items = dialog->LBZiel->findItems("005", Qt::MatchExactly);
        if (items.size() != 1)
            return dialog->reject();
        QTest::mouseClick(dialog->LBZiel->viewport(), Qt::LeftButton, {},
            dialog->LBZiel->visualItemRect(items.first()).center());
        chosen = dialog->BtnOK->isEnabled();
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
    });
    QTest::mouseClick(view->BtnAlleKopieren, Qt::LeftButton);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(MediumNumberText(CurrentMedium), "005");
    EXPECT_EQ(view->Panels1->Count(), 12);

    // One title of medium 4 through its panel's delete button.
    QTest::keyClick(view->NEMediumNr, Qt::Key_Down);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "004");
    QApplication::processEvents();
    const QString title = view->PanelRecording(1)->Titel;
    answers.Answer(mrYes);
    QTest::mouseClick(view->BtnLoeschAufn->Instances().at(1), Qt::LeftButton);
    EXPECT_EQ(answers.Last().name, "DlgTitelLoeschen");
    EXPECT_EQ(view->Panels1->Count(), 11);

    // Medium 3 with its titles: both questions answered Yes; the medium
    // before it shows.
    QTest::keyClick(view->NEMediumNr, Qt::Key_Down);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "003");
    answers.Answer(mrYes);
    answers.Answer(mrYes);
    QTest::mouseClick(view->BtnMediumLoeschen, Qt::LeftButton);
    EXPECT_EQ(answers.Last().name, "DlgLoescheKassette");
    EXPECT_EQ(MediumNumberText(CurrentMedium), "002");
    EXPECT_EQ(view->NEMediumNr->text(), "002");
    EXPECT_EQ(answers.Pending(), 0);

    form->CloseDatabase(true);
    form.reset();
    const QByteArray queued = QByteArray::number(cassette);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TVX2-Etiketten\" WHERE KassNr = " + queued), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TVX2-Einleger\" WHERE KassNr = " + queued), 1);
    openDatabase();
    EXPECT_EQ(mediumNumber(3), nullptr);
    EXPECT_EQ(mediumNumber(5)->AufnListe.Count(), 12) << "the copies";
    ASSERT_EQ(mediumNumber(4)->AufnListe.Count(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_NE(mediumNumber(4)->AufnListe.Item<TAufnInfo>(i)->Titel, title);
    for (int number : { 1, 2, 6 })
        EXPECT_EQ(mediumNumber(number)->AufnListe.Count(), 12) << number;
}

// Alt+H is the media window's "&hinzufügen" and the menu's "&Hilfe": the
// main window's menu goes first, on the real main window with real keys.
TEST_F(MediaWindowUserTest, AltHOpensTheHelpMenuAndNotTheMediumDialog)
{
    makeDatabase(3, 2);
    DialogAnswers answers;
    startProgram();
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
    form->show();
    QApplication::setActiveWindow(form.get());
    QStringList asked;
    SetMediumDialog([&asked](TMediumInfo *&medium, const QString &, int, quint8) {
        asked << (medium ? "change" : "new medium");
        return false;
    });
    FrmMedienVerw()->NEMediumNr->setFocus();
    QMenu *help = form->findChild<QMenu *>(QStringLiteral("MnHilfe"));
    ASSERT_NE(help, nullptr);
    // Twice: Qt hands an ambiguous key to the menu and the button in turn.
    for (int press = 1; press <= 2; ++press) {
        QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
        EXPECT_EQ(asked, QStringList()) << "press " << press;
        EXPECT_EQ(QApplication::activePopupWidget(), help) << "press " << press;
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    SetMediumDialog({});
}

// A LongPlay title chosen on a cassette, the toolbar's "entfernen" and the
// answer "Nicht löschen": the title stays shown, and with it the toolbar's
// commands for it; the catalogue keeps it.
TEST_F(MediaWindowUserTest, NichtLoeschenKeepsTheShownTitleAndItsToolbarCommands)
{
    makeDatabase(6, 3);
    sql("UPDATE \"TVX2-Aufnahmen\" SET AufnOpts = 1");
    DialogAnswers answers;
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    view->NEMediumNr->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view->NEMediumNr, Qt::Key_Up);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "005");
    ASSERT_EQ(CurrentMedium->MedienArt, MediumKindCassette);
    QApplication::processEvents();
    QTest::mouseClick(view->Panels1, Qt::LeftButton, {}, view->Panels1->PanelRect(1).center());
    TAufnInfo *shown = view->PanelRecording(1);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(form->CurrentRecording, shown);
    const QStringList commands { "TBTitelInfo", "TBTitelAendern", "TBTitelLoeschen" };
    ASSERT_TRUE(form->Action("TBTitelLoeschen")->isEnabled());
    QList<bool> before;
    for (const QString &name : commands)
        before << form->Action(name)->isEnabled();

    answers.Answer(4);
    QTest::mouseClick(form->ToolButton("TBTitelLoeschen"), Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgLoescheLPAufn");
    EXPECT_EQ(form->CurrentRecording, shown);
    for (qsizetype i = 0; i < commands.size(); ++i)
        EXPECT_EQ(form->Action(commands[i])->isEnabled(), before[i])
            << commands[i].toStdString() << " after Nicht löschen";
    EXPECT_EQ(view->Panels1->Count(), 3);

    form->CloseDatabase(true);
    form.reset();
    openDatabase();
    EXPECT_EQ(mediumNumber(5)->AufnListe.Count(), 3);
}

// Four LongPlay titles on each cassette, the first and the third free
// areas that touch the second; the second chosen and the toolbar's
// "entfernen" answered "Markieren": the three areas become one, and the
// status line counts two titles fewer at once, as many as a fresh start
// counts; it kept the count from before.
TEST_F(MediaWindowUserTest, MarkierenThatMergesFreeAreasCountsTheTitlesLeft)
{
    makeDatabase(6, 4);
    sql("UPDATE \"TVX2-Aufnahmen\" SET AufnOpts = 1, Laenge = 1200");
    sql("UPDATE \"TVX2-Aufnahmen\" SET Kategorie = 0, Titel = '[\"freier\" LongPlay-Bereich]' "
        "WHERE \"Index\" IN (0, 2)");
    DialogAnswers answers;
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(form->StatusPanelText(3), "24");
    view->NEMediumNr->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view->NEMediumNr, Qt::Key_Up);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "005");
    QApplication::processEvents();
    QTest::mouseClick(view->Panels1, Qt::LeftButton, {}, view->Panels1->PanelRect(1).center());
    ASSERT_EQ(form->CurrentRecording, view->PanelRecording(1));
    ASSERT_FALSE(IsFreeLongPlayArea(form->CurrentRecording));

    answers.Answer(1);
    QTest::mouseClick(form->ToolButton("TBTitelLoeschen"), Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    ASSERT_EQ(answers.Last().name, "DlgLoescheLPAufn");
    ASSERT_EQ(CurrentMedium->AufnListe.Count(), 2) << "the three areas are one";
    EXPECT_EQ(form->StatusPanelText(3), "22");

    form->CloseDatabase(true);
    form.reset();
    showProgram();
    EXPECT_EQ(form->StatusPanelText(3), "22");
}

// A Reportage title on a LongPlay cassette holds links in a group its
// category names and in groups it named before its groups were changed;
// "entfernen" answered "Markieren" makes it a free area, which has no
// links: a fresh open finds none of them in any group.
TEST_F(MediaWindowUserTest, MarkierenTakesTheLinksOfEveryGroupAlong)
{
    // The full sample has keyword groups.
    MakeSampleCatalogue(folder(), QStringLiteral("Test"), 6, 4, SampleContent::Full);
    SetCurrentDatabase(QString(), QString());
    sql("UPDATE \"TVX2-Aufnahmen\" SET AufnOpts = 1, Laenge = 1200");
    sql("UPDATE \"TVX2-Aufnahmen\" SET Kategorie = 3 WHERE MediumNr = 5 AND \"Index\" = 1");
    const qint64 number = scalar("SELECT LfdNr FROM \"TVX2-Aufnahmen\" WHERE MediumNr = 5 AND \"Index\" = 1");
    // Reportage names person group 3 and no keyword group; the others hold
    // links from before.
    const QStringList tables { "TVX2-Stw_L0001", "TVX2-Stw_L0002", "TVX2-Stw_L0003", "TVX2-Pers_L0001",
        "TVX2-Pers_L0002", "TVX2-Pers_L0003" };
    for (const QString &table : tables) {
        const bool keyword = table.contains("Stw");
        sql(QStringLiteral("INSERT INTO \"%1\" VALUES (%2, 0, %3 9, 1)")
                .arg(table)
                .arg(number)
                .arg(keyword ? "" : "4,")
                .toUtf8()
                .constData());
    }
    const auto linkedTables = [&] {
        QStringList linked;
        for (const QString &table : tables) {
            if (scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE AufnNr = %2")
                           .arg(table)
                           .arg(number)
                           .toUtf8()
                           .constData())
                != 0)
                linked << table;
        }
        return linked;
    };
    ASSERT_EQ(linkedTables().join(", ").toStdString(), tables.join(", ").toStdString());
    DialogAnswers answers;
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    view->NEMediumNr->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view->NEMediumNr, Qt::Key_Up);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "005");
    QApplication::processEvents();
    QTest::mouseClick(view->Panels1, Qt::LeftButton, {}, view->Panels1->PanelRect(1).center());
    ASSERT_EQ(form->CurrentRecording, view->PanelRecording(1));
    ASSERT_EQ(form->CurrentRecording->LfdNr, number);

    answers.Answer(1);
    QTest::mouseClick(form->ToolButton("TBTitelLoeschen"), Qt::LeftButton);
    ASSERT_EQ(answers.Asked().size(), 1);
    ASSERT_EQ(answers.Last().name, "DlgLoescheLPAufn");
    ASSERT_TRUE(IsFreeLongPlayArea(view->PanelRecording(1)));

    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Kategorie FROM \"TVX2-Aufnahmen\" WHERE LfdNr = %1")
                         .arg(number)
                         .toUtf8()
                         .constData()),
        0);
    EXPECT_EQ(linkedTables().join(", ").toStdString(), "");
}

// On a cassette whose second and third titles are free LongPlay areas, a
// new title entered over both of them in the entry window takes their
// place: the status line counts one title fewer at once, as a fresh start
// counts.
TEST_F(MediaWindowUserTest, ANewTitleOverTwoFreeAreasCountsTheTitlesLeft)
{
    makeDatabase(6, 4);
    sql("UPDATE \"TVX2-Aufnahmen\" SET AufnOpts = 1, Laenge = 1200, TimeCode = 1200 * \"Index\"");
    sql("UPDATE \"TVX2-Aufnahmen\" SET Kategorie = 0, AufnOpts = 3, Titel = '[\"freier\" LongPlay-Bereich]' "
        "WHERE MediumNr = 5 AND \"Index\" IN (1, 2)");
    DialogAnswers answers;
    ASSERT_NO_FATAL_FAILURE(showActiveWithTheEntryWindow());
    TFrmMedienVerw *view = FrmMedienVerw();
    ASSERT_EQ(form->StatusPanelText(3), "24");
    view->NEMediumNr->setFocus();
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(view->NEMediumNr, Qt::Key_Up);
    ASSERT_EQ(MediumNumberText(CurrentMedium), "005");
    ASSERT_EQ(CurrentMedium->AufnListe.Count(), 4);
    QTimer::singleShot(0, [] {
        auto *entry = qobject_cast<TFrmEingabe *>(QApplication::activeModalWidget());
        if (!entry)
            return;
        entry->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(entry));
        QTest::keyClicks(entry->EdtTitel, "Metropolis im Neuen Saal");
        // From 00:20:00 for 40 minutes: over both areas.
        entry->MEVonTimeCode->setFocus();
        entry->MEVonTimeCode->selectAll();
        QTest::keyClicks(entry->MEVonTimeCode, "002000");
        entry->MELaenge->setFocus();
        entry->MELaenge->selectAll();
        QTest::keyClicks(entry->MELaenge, "04000");
        entry->EdtTitel->setFocus();
        QTest::mouseClick(entry->BtnOK, Qt::LeftButton);
        EXPECT_FALSE(entry->isVisible());
    });
    QTest::mouseClick(view->BtnAufnahmeNeu, Qt::LeftButton);
    EXPECT_TRUE(answers.Asked().isEmpty()) << answers.Last().name.toStdString();
    ASSERT_EQ(CurrentMedium->AufnListe.Count(), 3) << "the new title in place of both areas";
    EXPECT_EQ(form->StatusPanelText(3), "23");

    form->CloseDatabase(true);
    form.reset();
    showProgram();
    EXPECT_EQ(form->StatusPanelText(3), "23");
    EXPECT_EQ(mediumNumber(5)->AufnListe.Count(), 3);
    SetRecordingEntryWindows({});
}

// The pointer resting on the erase mark of a title to be erased gives the
// mark's hint; at the same place on a title without the mark there is none.
TEST_F(MediaWindowUserTest, TheEraseMarkGivesItsHint)
{
    makeDatabase(2, 3);
    sql("UPDATE \"TVX2-Aufnahmen\" SET AufnOpts = 2 WHERE \"Index\" = 1");
    DialogAnswers answers;
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(RecordingIsErasable(view->PanelRecording(1)));
    ASSERT_FALSE(RecordingIsErasable(view->PanelRecording(0)));
    const struct
    {
        int slot;
        QString hint;
    } cases[] = { { 1, QStringLiteral("Aufnahme ist zum Löschen vorgesehen!") }, { 0, QString() } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        const QPoint mark
            = view->ImgGeloescht->geometry().translated(view->Panels1->PanelRect(c.slot).topLeft()).center();
        QTest::mouseMove(view->Panels1, mark);
        QApplication::processEvents();
        EXPECT_EQ(view->Panels1->toolTip(), c.hint);
        if (c.hint.isEmpty())
            continue;
        QHelpEvent help(QEvent::ToolTip, mark, view->Panels1->mapToGlobal(mark));
        QApplication::sendEvent(view->Panels1, &help);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), c.hint);
        QToolTip::hideText();
    }
}

// A prefix first given in the medium dialog, to a changed medium and to a
// new one, is offered and shown by the prefix box at once, and is kept.
TEST_F(MediaWindowUserTest, APrefixGivenInTheMediumDialogShowsInThePrefixBox)
{
    makeDatabase(3, 1);
    DialogAnswers answers;
    InstallMediaMedium();
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->CBMediumPraefix->isEnabled());
    // Types the prefix as a user does and accepts the dialog, once it shows
    // (the main window works through pending events before it opens it).
    QTimer poll;
    const char *prefix = nullptr;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TDlgMedien *>(QApplication::activeModalWidget());
        if (!dialog || !prefix)
            return;
        QLineEdit *edit = dialog->CBPraefix->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QLatin1String(prefix));
        prefix = nullptr;
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    poll.start(20);
    auto givePrefix = [&](const char *text) { prefix = text; };
    givePrefix("qq");
    QTest::mouseClick(view->BtnMediumAendern, Qt::LeftButton);
    EXPECT_EQ(CurrentMedium->Praefix, "QQ");
    EXPECT_EQ(view->CBMediumPraefix->currentText(), "QQ");
    givePrefix("zz");
    QTest::mouseClick(view->BtnMediumNeu, Qt::LeftButton);
    ASSERT_EQ(MediaByLfdNr().Count(), 4);
    EXPECT_EQ(CurrentMedium->Praefix, "ZZ");
    EXPECT_EQ(view->CBMediumPraefix->currentText(), "ZZ");
    EXPECT_GE(view->CBMediumPraefix->findText("QQ"), 0);
    const QString number = view->NEMediumNr->text();

    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TVX2-Medien\" WHERE Praefix IN ('QQ', 'ZZ')"), 2);
    startProgram();
    view = FrmMedienVerw();
    view->NEMediumNr->setFocus();
    QTest::keyClick(view->NEMediumNr, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(view->CBMediumPraefix->currentText(), "ZZ");
    EXPECT_EQ(view->NEMediumNr->text(), number);
    SetMediumDialog({});
}

// "Neues Piktogramm erzeugen" beside "Eigenes Piktogramm:" opens the
// pictogram editor; the pictogram drawn there becomes the medium's own.
TEST_F(MediaWindowUserTest, AMediumsOwnPictogramIsDrawnInTheEditorAndStoredWithIt)
{
    makeDatabase(3, 1);
    const qint64 rows = scalar("SELECT COUNT(*) FROM \"TVX2-Piktogramme\"");
    DialogAnswers answers;
    InstallMediaMedium();
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(DMPiktogramme, nullptr);
    const int count = DMPiktogramme->PictogramCount();
    const qint32 medium = CurrentMedium->LfdNr;
    int editors = 0;
    int chosen = -1;
    QColor drawn;
    bool asked = false;
    QTimer poll;
    // The editor opens inside the poll's own call, which Qt does not call again meanwhile.
    const auto drawInEditor = [&editors] {
        auto *editor = qobject_cast<TDlgPicEditor *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        ++editors;
        QTest::mouseClick(editor->findChild<TColorButton *>(QStringLiteral("BtnCRed")), Qt::LeftButton);
        QTest::mouseClick(editor->PBBild, Qt::LeftButton, {}, QPoint(2 + 5 * 8 + 4, 2 + 7 * 8 + 4));
        QTest::mouseClick(editor->BtnOK, Qt::LeftButton);
    };
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TDlgMedien *>(QApplication::activeModalWidget());
        if (!dialog || asked)
            return;
        asked = true;
        QTabBar *tabs = dialog->PCMedienInfos->tabBar();
        const int page
            = dialog->PCMedienInfos->indexOf(dialog->findChild<QWidget *>(QStringLiteral("TSZusaetzlich")));
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
        QRadioButton *own = dialog->RBPicEigenes;
        QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(6, own->height() / 2));
        QTimer::singleShot(0, drawInEditor);
        QTest::mouseClick(dialog->CBKassPic->NewButton(), Qt::LeftButton);
        chosen = dialog->CBKassPic->GetPicNr();
        drawn = DMPiktogramme->Pictogram(chosen).pixelColor(5, 7);
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    poll.start(20);
    QTest::mouseClick(view->BtnMediumAendern, Qt::LeftButton);
    poll.stop();
    EXPECT_TRUE(asked);
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(chosen, count);
    EXPECT_EQ(drawn, QColor(Qt::red));

    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TVX2-Piktogramme\""), rows + 1);
    const QByteArray symbol
        = QStringLiteral("SELECT SymbolNr FROM \"TVX2-Medien\" WHERE LfdNr = %1").arg(medium).toUtf8();
    EXPECT_EQ(scalar(symbol.constData()), count);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SymbolQu FROM \"TVX2-Medien\" WHERE LfdNr = %1")
                         .arg(medium)
                         .toUtf8()
                         .constData()),
        0);
}

// A title change in the medium dialog that the catalogue refuses, then
// "Verwerfen": the media window shows the stored title, not the refused
// one, and the dialog accepted unchanged afterwards stores nothing of it.
TEST_F(MediaWindowUserTest, ARefusedTitleChangeInTheMediumDialogNeverShowsInTheMediaWindow)
{
    makeDatabase(3, 1);
    DialogAnswers answers;
    InstallMediaMedium();
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    testsupport::CaughtReports reports;
    const QString stored = view->TxtMediumTitel->text();
    const testsupport::WriteRefusal *refusal = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TDlgMedien *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (refusal) {
            QTest::mouseClick(dialog->EdtTitel, Qt::LeftButton);
            QTest::keyClick(dialog->EdtTitel, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(dialog->EdtTitel, "Abgelehnt");
            {
                const std::shared_ptr<void> fault = refusal->refuse();
                QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
            }
            EXPECT_TRUE(dialog->isVisible()) << "the refused change stays in the open dialog";
            EXPECT_EQ(view->TxtMediumTitel->text(), stored) << "while the dialog is open";
            QTest::mouseClick(dialog->BtnCancel, Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        }
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    poll.start(20);
    for (const testsupport::WriteRefusal &each : testsupport::WriteRefusals()) {
        SCOPED_TRACE(each.what);
        refusal = &each;
        QTest::mouseClick(view->BtnMediumAendern, Qt::LeftButton);
        const QStringList said = reports.Take();
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].contains(each.said)) << said[0].toStdString();
        EXPECT_EQ(view->TxtMediumTitel->text(), stored);
        EXPECT_EQ(CurrentMedium->Titel, stored);

        refusal = nullptr;
        QTest::mouseClick(view->BtnMediumAendern, Qt::LeftButton);
        EXPECT_TRUE(reports.Take().isEmpty());
        EXPECT_EQ(view->TxtMediumTitel->text(), stored);
    }
    poll.stop();
    form->CloseDatabase(true);
    form.reset();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"TVX2-Medien\" WHERE Titel = 'Abgelehnt'"), 0);
}

// A new medium with the longest value each of its fields takes, entered in
// the dialog on a 1024 x 768 screen: every value reads back whole after the
// program starts again, and a field too narrow for its value shows it
// whole in its tooltip.
TEST_F(MediaWindowUserTest, TheLongestValuesOfANewMediumReadBackWholeAndShowWhole)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    InstallMediaMedium();
    startProgram();
    form->resize(1024, 740);
    form->show();
    const QString title = QString(48, QLatin1Char('W')) + QStringLiteral("En");
    const QString folder = QLatin1Char('/') + QString(235, QLatin1Char('v')) + QStringLiteral("Ende");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TDlgMedien *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        auto type = [](QWidget *field, const QString &text) {
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        };
        type(dialog->CBPraefix->lineEdit(), QStringLiteral("WWWW"));
        type(dialog->NENummer, QStringLiteral("999"));
        type(dialog->EdtTitel, title + QStringLiteral("de"));
        type(dialog->EdtIntVerzeichnis, folder + QStringLiteral("x"));
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->reject();
        }
    });
    poll.start(20);
    QTest::mouseClick(FrmMedienVerw()->BtnMediumNeu, Qt::LeftButton);
    ASSERT_EQ(MediaByLfdNr().Count(), 3);

    form->CloseDatabase(true);
    form.reset();
    startProgram();
    form->resize(1024, 740);
    form->show();
    TFrmMedienVerw *view = FrmMedienVerw();
    view->NEMediumNr->setFocus();
    QTest::keyClick(view->NEMediumNr, Qt::Key_Up, Qt::ShiftModifier);
    QApplication::processEvents();
    const QString prefix = QStringLiteral("WWWW").left(DatabaseSettings.PrefixLength);
    EXPECT_EQ(CurrentMedium->Praefix, prefix);
    EXPECT_EQ(CurrentMedium->Nummer, 999);
    EXPECT_EQ(view->CBMediumPraefix->currentText(), prefix);
    EXPECT_EQ(view->NEMediumNr->text(), "999");
    struct Field
    {
        QLabel *label;
        QString value;
    };
    for (const Field &field :
        { Field { view->TxtMediumTitel, title }, Field { view->TxtIntVerzeichnis, folder } }) {
        SCOPED_TRACE(field.label->objectName().toStdString());
        auto *value = dynamic_cast<ValueLabel *>(field.label);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->text(), field.value);
        if (!value->IsCut())
            continue;
        EXPECT_TRUE(value->ShownText().endsWith(QChar(0x2026)));
        QHelpEvent help(QEvent::ToolTip, value->rect().center(), value->mapToGlobal(value->rect().center()));
        QApplication::sendEvent(value, &help);
        EXPECT_EQ(QToolTip::text(), field.value);
        QToolTip::hideText();
    }
    EXPECT_TRUE(dynamic_cast<ValueLabel *>(view->TxtIntVerzeichnis)->IsCut())
        << "240 characters at 1024 pixels";
    SetMediumDialog({});
}

// "Vornullen anzeigen/ausdrucken" unticked in the real options dialog and
// "&Übernehmen": the shown medium's number drops its zeros at once, and the
// option is kept.
TEST_F(MediaWindowUserTest, UebernehmenShowsTheNumberWithoutLeadingZerosAtOnce)
{
    makeDatabase(12, 1);
    DialogAnswers answers;
    InstallOptionsDialog();
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    view->NEMediumNr->setFocus();
    QTest::keyClick(view->NEMediumNr, Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_EQ(view->NEMediumNr->text(), "012");
    bool unticked = false;
    QTimer::singleShot(0, [&unticked] {
        auto *dialog = qobject_cast<TFrmOptionen *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->PageControl1->setCurrentIndex(4);
        QTest::mouseClick(
            dialog->CBKassVornullen, Qt::LeftButton, {}, QPoint(6, dialog->CBKassVornullen->height() / 2));
        unticked = !dialog->CBKassVornullen->isChecked();
        QTest::mouseClick(dialog->BtnOK, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    form->Action(QStringLiteral("AcExOptionen"))->trigger();
    ASSERT_TRUE(unticked);
    EXPECT_EQ(view->NEMediumNr->text(), "12");
    QTest::keyClick(view->NEMediumNr, Qt::Key_Down);
    EXPECT_EQ(view->NEMediumNr->text(), "11");

    form->CloseDatabase(true);
    form.reset();
    openDatabase();
    EXPECT_FALSE(DatabaseSettings.LeadingZeros);
}

// F1 and "Direkte &Hilfe" while the media window is shown open the help
// page of the media.
TEST_F(MediaWindowUserTest, FOneAndDirectHelpOpenTheMediaPage)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    startProgram();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));
    FrmMedienVerw()->NEMediumNr->setFocus();
    QTest::keyClick(FrmMedienVerw()->NEMediumNr, Qt::Key_F1);
    EXPECT_TRUE(HtmlHelpShownPage().endsWith("::html/medien.html")) << HtmlHelpShownPage().toStdString();
    UnloadHtmlHelp();
    form->Action("MIHilfeDirekt")->trigger();
    EXPECT_TRUE(HtmlHelpShownPage().endsWith("::html/medien.html")) << HtmlHelpShownPage().toStdString();
    UnloadHtmlHelp();
}

// "Hilfe" in the entry window opened on a recording of the media window
// shows the page on entering recordings, whichever page of the window is
// shown (each page has its own help context).
TEST_F(MediaWindowUserTest, HelpOnEveryPageOfTheEntryWindowShowsTheRecordingsPage)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    ASSERT_NO_FATAL_FAILURE(showActiveWithTheEntryWindow());
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto *entry = qobject_cast<TFrmEingabe *>(QApplication::activeModalWidget());
        if (!entry)
            return;
        QTabBar *tabs = entry->PageControl1->tabBar();
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabVisible(page))
                continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            UnloadHtmlHelp();
            QTest::mouseClick(entry->BtnHelp, Qt::LeftButton);
            shown << tabs->tabText(page) + " -> " + HtmlHelpShownPage().section("::", 1);
        }
        UnloadHtmlHelp();
        QTest::mouseClick(entry->BtnNein, Qt::LeftButton);
    });
    QTest::mouseClick(FrmMedienVerw()->BtnAendern->Instances().at(0), Qt::LeftButton);
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "&Aufnahme-Informationen -> html/aufnahmen.html | &Inhalt / Szenen / Techn. Infos / Kommentar -> "
        "html/aufnahmen.html | &Stichworte / Personen -> html/aufnahmen.html | Musik -> html/aufnahmen.html");
    form->CloseDatabase(true);
    SetRecordingEntryWindows({});
}

// F1 in the entry window, with the focus on its page tabs or on a field of
// the page, opens the page on entering recordings above the window, which
// stays open; the main window's own F1 does not reach a window that keeps
// it from every other one.
TEST_F(MediaWindowUserTest, FOneOnEveryPageOfTheEntryWindowShowsTheRecordingsPageAboveIt)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    ASSERT_NO_FATAL_FAILURE(showActiveWithTheEntryWindow());
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto *entry = qobject_cast<TFrmEingabe *>(QApplication::activeModalWidget());
        if (!entry)
            return;
        entry->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(entry));
        auto press = [&](QWidget *focus, const QString &what) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_F1);
            HelpWindow *help = HelpWindow::existing();
            shown << what + " -> " + HtmlHelpShownPage().section("::", 1)
                    + (help && help->isVisible() && help->parentWidget() == entry ? " above" : "")
                    + (entry->isVisible() ? "" : " closed");
            UnloadHtmlHelp();
            entry->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(entry));
        };
        QTabBar *tabs = entry->PageControl1->tabBar();
        for (int page = 0; page < tabs->count(); ++page) {
            if (!tabs->isTabVisible(page))
                continue;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            press(tabs, QStringLiteral("Reiter %1").arg(page));
            QWidget *field = nullptr;
            for (QWidget *w : entry->PageControl1->widget(page)->findChildren<QWidget *>()) {
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)
                    && !qobject_cast<QAbstractButton *>(w)) {
                    field = w;
                    break;
                }
            }
            if (!field) {
                ADD_FAILURE() << "no field on page " << page;
                continue;
            }
            press(field, QStringLiteral("Feld %1").arg(page));
        }
        QTest::mouseClick(entry->BtnNein, Qt::LeftButton);
    });
    QTest::mouseClick(FrmMedienVerw()->BtnAendern->Instances().at(0), Qt::LeftButton);
    QStringList expected;
    for (int page : { 0, 1, 2, 3 })
        expected << QStringLiteral("Reiter %1 -> html/aufnahmen.html above").arg(page)
                 << QStringLiteral("Feld %1 -> html/aufnahmen.html above").arg(page);
    EXPECT_EQ(shown.join(" | ").toStdString(), expected.join(" | ").toStdString());
    form->CloseDatabase(true);
    SetRecordingEntryWindows({});
}

// "Hilfe" and F1 in the medium dialog open the page on media above it.
TEST_F(MediaWindowUserTest, HelpAndFOneInTheMediumDialogShowTheMediaPageAboveIt)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    InstallMediaMedium();
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    QApplication::setActiveWindow(form.get());
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<TDlgMedien *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll.stop();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        auto note = [&](const char *what) {
            HelpWindow *help = HelpWindow::existing();
            shown << QString::fromLatin1(what) + " -> " + HtmlHelpShownPage().section("::", 1)
                    + (help && help->isVisible() && help->parentWidget() == dialog ? " above" : "")
                    + (dialog->isVisible() ? "" : " closed");
            UnloadHtmlHelp();
            dialog->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        };
        QTest::mouseClick(dialog->BtnHilfe, Qt::LeftButton);
        note("Hilfe");
        QLineEdit *prefix = dialog->CBPraefix->lineEdit();
        prefix->setFocus();
        QTest::keyClick(prefix, Qt::Key_F1);
        note("F1");
        QTest::mouseClick(dialog->BtnCancel, Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    QTest::mouseClick(view->BtnMediumAendern, Qt::LeftButton);
    EXPECT_EQ(
        shown.join(" | ").toStdString(), "Hilfe -> html/medien.html above | F1 -> html/medien.html above");
    form->CloseDatabase(true);
}

// The recording info view is a window of its own above the main window:
// F1 and "Direkte Hilfe" there opened the page of the view below it (or,
// from the search window, nothing); they open what its "Hilfe" opens.
TEST_F(MediaWindowUserTest, HelpFOneAndDirectHelpInTheRecordingInfoViewOpenItsPage)
{
    makeDatabase(2, 1);
    DialogAnswers answers;
    showActiveWithTheEntryWindow();
    TAufnInfo *recording = mediumNumber(1)->AufnListe.Item<TAufnInfo>(0);
    ASSERT_NE(recording, nullptr);
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TFrmAufnInfo *info = FrmAufnInfo();
        if (!info || !info->isVisible())
            return;
        poll.stop();
        const auto activate = [info] {
            info->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(info));
        };
        const auto note = [&](const char *what) {
            shown << QString::fromLatin1(what) + " -> " + HtmlHelpShownPage().section("::", 1);
            UnloadHtmlHelp();
            activate();
        };
        activate();
        QTest::mouseClick(info->BtnHilfe, Qt::LeftButton);
        note("Hilfe");
        info->BtnClose->setFocus();
        QTest::keyClick(info->BtnClose, Qt::Key_F1);
        note("F1");
        info->BtnClose->setFocus();
        form->Action("MIHilfeDirekt")->trigger();
        note("Direkte Hilfe");
        QTest::mouseClick(info->BtnClose, Qt::LeftButton);
    });
    poll.start(20);
    FrmAufnInfo()->ShowRecording(recording);
    EXPECT_EQ(shown.join(" | ").toStdString(),
        "Hilfe -> html/aufnahmen.html | F1 -> html/aufnahmen.html | Direkte Hilfe -> html/aufnahmen.html");
    form->CloseDatabase(true);
}

// The quick-info panel opened by its toolbar button beside the media
// window in the window of a first start: the window widens within the
// screen and the panel narrows, so that every button of the media window
// stays in view without a sideways scroll bar.
TEST_F(MediaWindowUserTest, TheQuickInfoPanelLeavesTheMediaWindowItsWholeWidth)
{
    makeDatabase(3, 2);
    DialogAnswers answers;
    startProgram();
    form->resize(900, 640);
    form->show();
    QApplication::processEvents();
    TFrmMedienVerw *view = FrmMedienVerw();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(form->PnLeft->isHidden());
    QTest::mouseClick(form->ToolButton("TBQuickInfo"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(form->PnLeft->isVisible());
    EXPECT_FALSE(view->SCMain->horizontalScrollBar()->isVisible());
    for (QWidget *button : std::initializer_list<QWidget *> {
             view->BtnMediumVerleihen, view->BtnAlleLoeschen, view->BtnKassEtikett, view->BtnKassEinleger }) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QRect shown(button->mapTo(view, QPoint(0, 0)), button->size());
        EXPECT_LE(shown.right(), view->rect().right());
    }
    EXPECT_GE(form->PnLeft->width(), form->PnLeft->minimumWidth());
}

// A title deleted through its panel's button while the catalogue refuses
// the write (its files made read-only while open, a full disk): the click
// asks, the refusal reaches the program's error message from the click
// itself (nothing travels through Qt's event delivery, so the sanitizer
// build sees no event or pointer guard left behind) and the title stays.
// The window takes clicks afterwards: the same button asks again, and once
// the files may be written the title goes, read back from a fresh open.
TEST_F(MediaWindowUserTest, ADeleteRefusedFromAClickIsReportedAndTheWindowTakesTheNextClicks)
{
    makeDatabase(3, 3);
    DialogAnswers answers;
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    ASSERT_EQ(MediumNumberText(CurrentMedium), "001");
    const auto deleteButton = [&] { return view->BtnLoeschAufn->Instances().value(0); };
    ASSERT_NE(deleteButton(), nullptr);
    const int titles = mediumNumber(1)->AufnListe.Count();

    struct Case
    {
        const char *what;
        std::function<std::shared_ptr<void>()> refuse;
        const char *said;
    };
    const Case cases[] {
        { "read-only", [&] { return std::make_shared<testsupport::ReadOnlyFolder>(CurrentDBFolder + "DB"); },
            "schreibgeschützt" },
        { "full disk", [] { return std::make_shared<testsupport::ScopedFullDisk>(0); }, "voll" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answers.ClearAsked();
        answers.Answer(mrYes); // "Titel löschen?"
        answers.Answer(mrOk); // the error message's only button
        {
            const std::shared_ptr<void> fault = c.refuse();
            const testsupport::ExpectedReports refused;
            EXPECT_NO_THROW(QTest::mouseClick(deleteButton(), Qt::LeftButton));
            ASSERT_EQ(refused.count(), 1);
            EXPECT_TRUE(refused.messages()[0].contains(c.said));
        }
        ASSERT_EQ(answers.Asked().size(), 2);
        EXPECT_EQ(answers.Asked()[0].name, "DlgTitelLoeschen");
        EXPECT_TRUE(answers.Asked()[1].text.contains(c.said)) << answers.Asked()[1].text.toStdString();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(mediumNumber(1)->AufnListe.Count(), titles);

        // The same button takes the next click: it asks again.
        answers.Answer(mrNo);
        QTest::mouseClick(deleteButton(), Qt::LeftButton);
        ASSERT_EQ(answers.Asked().size(), 3) << "the next click is delivered";
        EXPECT_EQ(answers.Last().name, "DlgTitelLoeschen");
    }

    answers.Answer(mrYes);
    QTest::mouseClick(deleteButton(), Qt::LeftButton);
    EXPECT_EQ(answers.Last().name, "DlgTitelLoeschen");
    EXPECT_EQ(mediumNumber(1)->AufnListe.Count(), titles - 1);
    form->CloseDatabase(true);
    form.reset();
    openDatabase();
    EXPECT_EQ(mediumNumber(1)->AufnListe.Count(), titles - 1);
}

// Keys only: Tab reaches the recordings' panels, the arrow keys choose one
// as a click would, and the toolbar's "ändern" and the chosen panel's own
// delete button, reached with Tab and pressed with Space, work on that
// recording and not on the medium's last one, which a fill chooses.
TEST_F(MediaWindowUserTest, TheKeyboardChoosesARecordingThatTheToolbarAndThePanelButtonsWorkOn)
{
    makeDatabase(3, 4);
    DialogAnswers answers;
    QList<TAufnInfo *> edited;
    TRecordingEntryWindows entry;
    entry.changeRecording = [&edited](TAufnInfo *recording, bool) {
        edited << recording;
        return false;
    };
    SetRecordingEntryWindows(entry);
    TFrmMedienVerw *view = showProgram();
    ASSERT_NE(view, nullptr);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    ASSERT_EQ(MediumNumberText(CurrentMedium), "001");
    ASSERT_EQ(view->Panels1->Count(), 4);

    view->NEMediumNr->setFocus(Qt::TabFocusReason);
    for (int press = 0; press < 40 && QApplication::focusWidget() != view->Panels1; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view->Panels1) << "Tab never reached the recordings";
    EXPECT_EQ(view->Panels1->Current(), 0) << "Tab marks the first panel shown";
    EXPECT_EQ(form->CurrentRecording, view->PanelRecording(0));

    const struct
    {
        Qt::Key key;
        int panel;
    } moves[] = { { Qt::Key_End, 3 }, { Qt::Key_Home, 0 }, { Qt::Key_PageDown, 3 }, { Qt::Key_Up, 2 },
        { Qt::Key_Up, 1 } };
    for (const auto &move : moves) {
        QTest::keyClick(view->Panels1, move.key);
        EXPECT_EQ(view->Panels1->Current(), move.panel) << QTest::toString(move.key);
        EXPECT_EQ(view->SelectedRecording, view->PanelRecording(move.panel)) << QTest::toString(move.key);
        EXPECT_EQ(form->CurrentRecording, view->PanelRecording(move.panel)) << QTest::toString(move.key);
    }
    TAufnInfo *second = view->PanelRecording(1);
    ASSERT_NE(second, nullptr);
    const QString title = second->Titel;

    form->Action("TBTitelAendern")->trigger();
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.first(), second);

    // On to the chosen panel's buttons, in the order they show.
    QStringList reached;
    for (int press = 0; press < 4; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->parentWidget(), view->Panels1) << "press " << press;
        reached << QString::number(ControlTag(focus)) + ":" + focus->toolTip().section('\n', 0, 0);
    }
    EXPECT_EQ(reached.join(" | ").toStdString(),
        "1:#106 | 1:Kopiert die Informationen dieser | 1:#Ändern | 1:#Löschen");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(edited.size(), 2);
    EXPECT_EQ(edited.last(), second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    answers.Answer(mrYes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "DlgTitelLoeschen");
    EXPECT_EQ(view->Panels1->Count(), 3);
    QWidget *focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == view->Panels1 || (focus && focus->parentWidget() == view->Panels1))
        << "the focus stays with the recordings";

    form->CloseDatabase(true);
    form.reset();
    SetRecordingEntryWindows({});
    openDatabase();
    TMediumInfo *medium = mediumNumber(1);
    ASSERT_NE(medium, nullptr);
    ASSERT_EQ(medium->AufnListe.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(medium->AufnListe.Item<TAufnInfo>(i)->Titel, title) << i;
}
