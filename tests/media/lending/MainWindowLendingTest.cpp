// The program as a user meets it: the real main window on a database, a
// cassette made in the medium dialog, lent in the lending window (view 6)
// with keys and clicks, or lent again from the media window, the program
// closed and started again.

#include "CreateDatabase.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "InstallMediaLending.h"
#include "InstallMediaMedium.h"
#include "InstallMediaWindow.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaEntry.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TDataComboBox.h"
#include "TDlgMedien.h"
#include "TDlgVerleih.h"
#include "TFrmEingabe.h"
#include "TFrmMedienVerw.h"
#include "TFrmMenue.h"
#include "TFrmVerleihVerw.h"
#include "TImgButton.h"
#include "TMyEdit.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TSortListView.h"
#include "TView.h"

#include "NumEdit.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class MainWindowLendingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        CommandLineDatabaseFile.clear();
        TFrmMenue::SetTerminateHook([] {});
        SetLendingClock([] { return QDateTime(QDate(2026, 3, 10), QTime(15, 0)); });
        const QString folder = temp.file("Filme") + "/";
        MakeSampleCatalogue(folder, "Filme", 3, 2);
        KnownDatabases.append({ "Filme", folder });
        ProgramIni->WriteString(QStringLiteral("Datenbanken"), "Filme", folder);
        SetCurrentDatabase(folder, "Filme");
        InstallMediaMedium();
        InstallMediaLending();
    }
    void TearDown() override
    {
        stop();
        FreeDlgMedien();
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
        KnownDatabases.clear();
        SetCurrentDatabase(QString(), QString());
        ClearShellCommands();
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        TFrmMenue::SetTerminateHook({});
        SetLendingClock({});
    }
    void start()
    {
        form = std::make_unique<TFrmMenue>();
        form->show();
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        ASSERT_NE(DatabaseIni, nullptr);
    }
    // Ends the program as its exit command does.
    void stop()
    {
        if (!form)
            return;
        FreeDlgMedien();
        form->CloseDatabase(true);
        form.reset();
    }

    // Runs the body once the modal window of the type is up and active; a
    // window the body leaves open is closed (and the test fails).
    template<class Window> static void WhenShown(QTimer &timer, std::function<void(Window *)> body)
    {
        QObject::connect(&timer, &QTimer::timeout, [&timer, body] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            if (!window)
                return;
            timer.stop();
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                ADD_FAILURE() << "the window did not become active";
            body(window);
            if (window->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                window->hide();
            }
        });
        timer.start(5);
    }
    static void Type(QWidget *field, const QString &text)
    {
        field->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->selectAll();
        QTest::keyClicks(field, text);
    }

    // Shows the view of the main window's command; gives the quick-info
    // panel's width beside it.
    int ShowView(const char *action)
    {
        form->Action(QString::fromLatin1(action))->trigger();
        QApplication::processEvents();
        return form->PnLeft->width();
    }
    // The program in a main window of 1000 x 700 on the media window, its
    // quick-info panel shown by the toolbar button.
    void StartWithQuickInfo()
    {
        InstallMediaWindow();
        start();
        form->resize(1000, 700);
        QApplication::processEvents();
        ShowView("AcMedienVerw");
        QTest::mouseClick(form->ToolButton("TBQuickInfo"), Qt::LeftButton);
        QApplication::processEvents();
    }

    testsupport::TempFolder temp;
    std::unique_ptr<TFrmMenue> form;
};

} // namespace

TEST_F(MainWindowLendingTest, ACassetteMadeInTheMediumDialogIsLentAndFoundAgainAfterARestart)
{
    start();
    const int mediaBefore = MediaByLfdNr().Count();

    // The main window's "new medium" asks the medium dialog through its seam.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        TDlgMedien *d = DlgMedien();
        if (!d || QApplication::activeModalWidget() != d)
            return;
        timer.stop();
        QTest::mouseClick(d->RBKassette, Qt::LeftButton, {}, QPoint(6, d->RBKassette->height() / 2));
        d->NENummer->selectAll();
        QTest::keyClicks(d->NENummer, "77");
        QTest::mouseClick(d->EdtTitel, Qt::LeftButton);
        QTest::keyClicks(d->EdtTitel, "Geburtstage");
        QTest::mouseClick(d->BtnOK, Qt::LeftButton);
        if (d->isVisible())
            d->reject();
    });
    timer.start(5);
    TMediumInfo *cassette = nullptr;
    ASSERT_TRUE(RunMediumDialog(cassette, QString(), 1, 0));
    ASSERT_NE(cassette, nullptr);
    EXPECT_EQ(MediaByLfdNr().Count(), mediaBefore + 1);
    const QString number = MediumNumberText(cassette);

    // The lending window, through the main window's action.
    form->Action("AcExVerleihVerw")->trigger();
    ASSERT_EQ(form->ShownView, ViewVerleihVerw);
    TFrmVerleihVerw *w = FrmVerleihVerw();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    QTest::mouseClick(w->BtnAuslNew, Qt::LeftButton);
    EXPECT_FALSE(form->Action("AcExVerleihVerw")->isEnabled())
        << "editing switches the main window's actions off";
    QTest::keyClicks(w->EdtVorname, "Erik");
    QTest::mouseClick(w->EdtNachname, Qt::LeftButton);
    QTest::keyClicks(w->EdtNachname, "Engel");
    QTest::mouseClick(w->BtnAuslUebernehmen, Qt::LeftButton);
    EXPECT_TRUE(form->Action("AcExVerleihVerw")->isEnabled());
    QTest::mouseClick(w->BtnInfoNew, Qt::LeftButton);
    QTest::keyClicks(w->EdtInfoMedium, number);
    QTest::mouseClick(w->BtnInfoUebernehmen, Qt::LeftButton);
    ASSERT_NE(cassette->Ausleihe, nullptr);
    // The selected lending's medium is shown in the quick-info panel.
    w->LVVerlInfos->ClearSelection();
    w->LVVerlInfos->SetSelectedItem(cassette->Ausleihe);
    EXPECT_FALSE(form->PCQuickInfo->isHidden());

    stop();
    start();
    TMediumInfo *found = MediumByNumber(QString(), 77);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Titel, "Geburtstage");
    EXPECT_EQ(found->MedienArt, MediumKindCassette);
    EXPECT_EQ(MediumBorrowerText(found, false), "Engel, Erik");
    EXPECT_EQ(MediumLentUntilText(found), "17.03.2026");
}

TEST_F(MainWindowLendingTest, ANewDatabaseGetsACassetteTwoRecordingsAndALendingThatSurviveARestart)
{
    const QString folder = temp.file("Neu") + "/";
    SetCurrentDatabase(folder, "Neu");
    QDir().mkpath(CurrentDBTablesFolder);
    CreateDatabaseTables(CurrentDBTablesFolder);
    CloseAllTables();
    KnownDatabases.prepend({ "Neu", folder });
    InstallMediaEntry();
    InstallMediaWindow();
    start();
    ASSERT_EQ(CurrentDBName, "Neu");
    ASSERT_EQ(MediaByLfdNr().Count(), 0);
    // The title buttons work in the view that shows titles: the media window.
    EXPECT_FALSE(form->Action("TBTitelNeu")->isEnabled()) << "no view shown yet";
    form->Action("AcMedienVerw")->trigger();
    ASSERT_EQ(form->ShownView, int(ViewMedienVerw));

    // "Neues Medium" from the toolbar: the medium dialog.
    {
        QTimer timer;
        WhenShown<TDlgMedien>(timer, [](TDlgMedien *d) {
            QTest::mouseClick(d->RBKassette, Qt::LeftButton, {}, QPoint(6, d->RBKassette->height() / 2));
            Type(d->EdtTitel, "Ferien");
            QTest::mouseClick(d->BtnOK, Qt::LeftButton);
        });
        ASSERT_TRUE(form->Action("TBMediumNeu")->isEnabled());
        form->Action("TBMediumNeu")->trigger();
    }
    ASSERT_NE(CurrentMedium, nullptr);
    TMediumInfo *cassette = CurrentMedium;
    EXPECT_EQ(cassette->Titel, "Ferien");

    // Two recordings from the toolbar: the entry window.
    for (const char *title : { "Strand", "Berge" }) {
        QTimer timer;
        WhenShown<TFrmEingabe>(timer, [title](TFrmEingabe *w) {
            Type(w->EdtTitel, QString::fromUtf8(title));
            Type(w->MELaenge, "06000");
            w->EdtTitel->setFocus();
            QTest::mouseClick(w->BtnOK, Qt::LeftButton);
        });
        ASSERT_TRUE(form->Action("TBTitelNeu")->isEnabled());
        form->Action("TBTitelNeu")->trigger();
    }
    EXPECT_EQ(cassette->AufnListe.Count(), 2);

    // Lent in the lending window.
    form->Action("AcExVerleihVerw")->trigger();
    TFrmVerleihVerw *w = FrmVerleihVerw();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->BtnAuslNew, Qt::LeftButton);
    QTest::keyClicks(w->EdtVorname, "Frida");
    QTest::mouseClick(w->EdtNachname, Qt::LeftButton);
    QTest::keyClicks(w->EdtNachname, "Fuchs");
    QTest::mouseClick(w->BtnAuslUebernehmen, Qt::LeftButton);
    QTest::mouseClick(w->BtnInfoNew, Qt::LeftButton);
    QTest::keyClicks(w->EdtInfoMedium, MediumNumberText(cassette));
    QTest::mouseClick(w->BtnInfoUebernehmen, Qt::LeftButton);
    ASSERT_NE(cassette->Ausleihe, nullptr);

    stop();
    CloseMediaEntryWindows();
    start();
    ASSERT_EQ(CurrentDBName, "Neu");
    ASSERT_EQ(MediaByLfdNr().Count(), 1);
    TMediumInfo *found = MediaByLfdNr().Item<TMediumInfo>(0);
    EXPECT_EQ(found->Titel, "Ferien");
    EXPECT_EQ(found->MedienArt, MediumKindCassette);
    ASSERT_EQ(found->AufnListe.Count(), 2);
    EXPECT_EQ(found->AufnListe.Item<TAufnInfo>(0)->Titel, "Strand");
    EXPECT_EQ(found->AufnListe.Item<TAufnInfo>(1)->Titel, "Berge");
    EXPECT_EQ(found->AufnListe.Item<TAufnInfo>(1)->Laenge, 3600);
    EXPECT_EQ(MediumBorrowerText(found, false), "Fuchs, Frida");
}

namespace {

// "verleihen" in the media window on a medium that is still lent: the lend
// dialog says to whom and since when before OK hands the medium on, and
// after a restart the medium is with the new borrower, the old lending
// closed with the return today.
TEST_F(MainWindowLendingTest, ALentMediumLentAgainFromTheMediaWindowSaysToWhomItIsLent)
{
    InstallMediaWindow();
    start();
    TMediumInfo *medium = nullptr;
    for (int i = 0; i < MediaByLfdNr().Count() && !medium; ++i) {
        TMediumInfo *m = MediaByLfdNr().Item<TMediumInfo>(i);
        if (m->MedienArt != MediumKindInternal)
            medium = m;
    }
    ASSERT_NE(medium, nullptr);
    const int number = medium->LfdNr;
    const QString shown = MediumNumberText(medium);
    auto borrower = [](const char *last, const char *first) {
        TVerlPerson *b = NewBorrower();
        b->Nachname = QString::fromUtf8(last);
        b->Vorname = QString::fromUtf8(first);
        SaveBorrower(b);
        return b;
    };
    TVerlPerson *anna = borrower("Meier", "Anna");
    TVerlPerson *bert = borrower("Berger", "Bert");
    TVerlInfo *old = NewLending();
    old->Medium = medium;
    old->Ausleiher = anna;
    old->Von = LendingDays(QDate(2026, 2, 18));
    old->Bis = LendingDays(QDate(2026, 2, 25));
    old->Status = LendingLent;
    SaveLending(old);
    medium->Ausleihe = old;
    const int oldNumber = old->LfdNr;

    form->Action("AcMedienVerw")->trigger();
    TFrmMedienVerw *view = FrmMedienVerw();
    ASSERT_NE(view, nullptr);
    view->ShowMedium(medium);
    EXPECT_EQ(view->TxtVerliehenAn->text(), "Meier, Anna");
    ASSERT_TRUE(view->BtnMediumVerleihen->isEnabled());
    QString message;
    {
        QTimer timer;
        WhenShown<TDlgVerleih>(timer, [&](TDlgVerleih *d) {
            message = d->LbMsg->text();
            d->CBAusleiher->SetSelectedData(bert);
            QTest::mouseClick(d->BtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(view->BtnMediumVerleihen, Qt::LeftButton);
    }
    EXPECT_EQ(message,
        QStringLiteral("Das Medium \"%1\" ist noch an Meier, Anna verliehen (seit dem 18.02.2026).\n"
                       "Mit \"OK\" wird diese Ausleihe mit der Rückgabe heute abgeschlossen.\n\n"
                       "Das ausgewählte Medium \"%1\" wird verliehen an:")
            .arg(shown));
    EXPECT_EQ(view->TxtVerliehenAn->text(), "Berger, Bert");

    stop();
    start();
    TMediumInfo *found = nullptr;
    for (int i = 0; i < MediaByLfdNr().Count(); ++i) {
        if (MediaByLfdNr().Item<TMediumInfo>(i)->LfdNr == number)
            found = MediaByLfdNr().Item<TMediumInfo>(i);
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(MediumBorrowerText(found, false), "Berger, Bert");
    TVerlInfo *closed = nullptr;
    for (int i = 0; i < LendingsByNumber().Count(); ++i) {
        if (LendingsByNumber().Item<TVerlInfo>(i)->LfdNr == oldNumber)
            closed = LendingsByNumber().Item<TVerlInfo>(i);
    }
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->Status, LendingReturned);
    EXPECT_EQ(LendingDate(closed->Rueckgabe), QDate(2026, 3, 10));
}

// The quick-info panel in a main window on a screen of 1024 x 768: the
// lending window narrows it while it is shown, the media window shown
// next finds it at the user's width again (the panel stayed at 122 pixels,
// its values cut behind a sideways scroll bar), and only the user's drag
// of the splitter changes that width, which the program settings keep.
// Prints the panel's width in the media window, beside the lending
// window, in the media window again, after the drag, after the lending
// window once more, and the width the settings hold after the end.
class PanelAfterLending : public MainWindowLendingTest
{
public:
    void TestBody() override { }

    int Run()
    {
        SetUp();
        StartWithQuickInfo();
        const int media = form->PnLeft->width();
        const int lending = ShowView("AcExVerleihVerw");
        const int back = ShowView("AcMedienVerw");
        // The user drags the splitter 40 pixels to the left.
        QWidget *handle = form->SpLeft->handle(1);
        const QPoint from = handle->rect().center();
        const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(
                type, QPointF(at), QPointF(handle->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from - QPoint(40, 0), Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from - QPoint(40, 0), Qt::NoButton);
        QApplication::processEvents();
        const int dragged = form->PnLeft->width();
        ShowView("AcExVerleihVerw");
        const int again = ShowView("AcMedienVerw");
        stop();
        const int stored = ProgramIni->ReadInteger(QStringLiteral("Status"), QStringLiteral("PnLeft"), -1);
        std::printf("result %d %d %d %d %d %d\n", media, lending, back, dragged, again, stored);
        TearDown();
        return 0;
    }
};

TVX_CHILD_ROUTINE(panelAfterLending)
{
    return PanelAfterLending().Run();
}

// Runs the child routine on a screen of 1024 x 768 and gives the numbers of
// its "result" line, the word "result" first.
QStringList ResultOfChildOnScreen(const char *routine)
{
    const testsupport::ChildResult child = testsupport::runChildOnScreen(1024, 768, routine);
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    const qsizetype at = child.output.indexOf("result ");
    EXPECT_GE(at, 0) << child.output.toStdString();
    return at < 0 ? QStringList() : child.output.mid(at).section('\n', 0, 0).split(' ');
}

TEST(LendingWindowOnScreen, TheQuickInfoPanelKeepsTheUsersWidthAfterTheLendingWindow)
{
    const QStringList n = ResultOfChildOnScreen("panelAfterLending");
    ASSERT_EQ(n.size(), 7);
    EXPECT_EQ(n[1].toInt(), 260) << "the media window";
    EXPECT_LT(n[2].toInt(), 260) << "beside the lending window";
    EXPECT_EQ(n[3].toInt(), 260) << "the media window after the lending window";
    EXPECT_EQ(n[4].toInt(), 220) << "after the drag";
    EXPECT_EQ(n[5].toInt(), 220) << "the media window after the lending window again";
    EXPECT_EQ(n[6].toInt(), 220) << "the program settings";
}

// The program ended while the lending window is shown beside the
// quick-info panel on a screen of 1024 x 768, the panel narrowed for the
// list: the settings keep the user's width, not the narrowed one. Prints
// the panel's width beside the lending window and the width the settings
// hold after the end.
class EndBesideLending : public MainWindowLendingTest
{
public:
    void TestBody() override { }

    int Run()
    {
        SetUp();
        StartWithQuickInfo();
        const int lending = ShowView("AcExVerleihVerw");
        stop();
        const int stored = ProgramIni->ReadInteger(QStringLiteral("Status"), QStringLiteral("PnLeft"), -1);
        std::printf("result %d %d\n", lending, stored);
        TearDown();
        return 0;
    }
};

TVX_CHILD_ROUTINE(endBesideLending)
{
    return EndBesideLending().Run();
}

TEST(LendingWindowOnScreen, TheEndBesideTheLendingWindowKeepsTheUsersPanelWidth)
{
    const QStringList n = ResultOfChildOnScreen("endBesideLending");
    ASSERT_EQ(n.size(), 3);
    EXPECT_LT(n[1].toInt(), 260) << "beside the lending window";
    EXPECT_EQ(n[2].toInt(), 260) << "the program settings";
}

} // namespace

// The lending window in the main window of a first start on a 1024 x 768
// screen (900 pixels wide), with so many returned lendings that the list
// scrolls up and down, and in a wide window: every shown column of the list
// lies within it, so nothing needs a sideways scroll; a wide list gives the
// text columns at least their designed room.
TEST_F(MainWindowLendingTest, TheLendingListShowsEveryColumnWithoutScrollingSideways)
{
    start();
    TVerlPerson *borrower = NewBorrower();
    borrower->Nachname = QStringLiteral("Meier");
    borrower->Vorname = QStringLiteral("Anna");
    SaveBorrower(borrower);
    TMediumInfo *medium = MediaByLfdNr().Item<TMediumInfo>(0);
    for (int i = 0; i < 40; ++i) {
        TVerlInfo *l = NewLending();
        l->Medium = medium;
        l->Ausleiher = borrower;
        l->Von = LendingDays(QDate(2025, 1, 1).addDays(7 * i));
        l->Bis = LendingDays(QDate(2025, 1, 1).addDays(7 * i + 5));
        l->Rueckgabe = l->Bis;
        l->Status = LendingReturned;
        SaveLending(l);
    }
    form->Action("AcExVerleihVerw")->trigger();
    TFrmVerleihVerw *w = FrmVerleihVerw();
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w->TCUebersicht, Qt::LeftButton, {}, w->TCUebersicht->tabRect(1).center());
    ASSERT_EQ(w->ListedCount(), 40);
    TSortListView *list = w->LVVerlInfos;
    const struct
    {
        QSize window;
        bool scrollsDown;
    } cases[] = { { QSize(900, 640), true }, { QSize(1600, 1000), false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window.width());
        form->resize(c.window);
        QApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        if (c.scrollsDown) {
            EXPECT_TRUE(list->verticalScrollBar()->isVisible());
        }
        int right = 0;
        for (int i = 0; i < list->Columns().Count(); ++i)
            right += list->Columns()[i]->Width();
        EXPECT_LE(right, list->viewport()->width());
        EXPECT_GE(w->GBAusleiher->width(), w->GBAusleiher->minimumSizeHint().width());
    }
    EXPECT_GE(list->Columns()[list->ColumnPosition(0)]->Width(), 100);
    EXPECT_GE(list->Columns()[list->ColumnPosition(2)]->Width(), 150);
}

// The quick-info panel beside the lending window in the window of a first
// start (900 pixels wide) on a screen of 1024 x 768, opened there or opened
// in the media window before the lending window is shown: the window
// widens within the screen and the panel narrows, so that the list still
// shows every column without a sideways scroll bar. Prints whether the
// list scrolls sideways, its columns' width against its own, and the
// window frame's right edge.
class LendingBesideQuickInfo : public MainWindowLendingTest
{
public:
    void TestBody() override { }

    int Run(bool openedInTheMediaWindow)
    {
        SetUp();
        InstallMediaWindow();
        start();
        form->resize(900, 640);
        if (openedInTheMediaWindow) {
            form->Action("AcMedienVerw")->trigger();
            QApplication::processEvents();
            QTest::mouseClick(form->ToolButton("TBQuickInfo"), Qt::LeftButton);
            QApplication::processEvents();
        }
        form->Action("AcExVerleihVerw")->trigger();
        QApplication::processEvents();
        if (!openedInTheMediaWindow)
            QTest::mouseClick(form->ToolButton("TBQuickInfo"), Qt::LeftButton);
        QApplication::processEvents();
        TSortListView *list = FrmVerleihVerw()->LVVerlInfos;
        int columns = 0;
        for (int i = 0; i < list->Columns().Count(); ++i)
            columns += list->Columns()[i]->Width();
        std::printf("result %d %d %d %d %d\n", int(form->PnLeft->isVisible()),
            int(list->horizontalScrollBar()->isVisible()), columns, list->viewport()->width(),
            form->frameGeometry().right());
        TearDown();
        return 0;
    }
};

TVX_CHILD_ROUTINE(lendingBesideQuickInfo)
{
    return LendingBesideQuickInfo().Run(args.value(0) == "media");
}

TEST(LendingWindowOnScreen, TheQuickInfoPanelLeavesTheListEveryColumn)
{
    for (const QString &opened : { QString(), QStringLiteral("media") }) {
        SCOPED_TRACE(opened.toStdString());
        const testsupport::ChildResult child
            = testsupport::runChildOnScreen(1024, 768, "lendingBesideQuickInfo", { opened });
        ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
        const qsizetype at = child.output.indexOf("result ");
        ASSERT_GE(at, 0) << child.output.toStdString();
        const QStringList n = child.output.mid(at).section('\n', 0, 0).split(' ');
        ASSERT_EQ(n.size(), 6) << child.output.toStdString();
        EXPECT_EQ(n[1].toInt(), 1) << "the panel is shown";
        EXPECT_EQ(n[2].toInt(), 0) << "the list scrolls sideways";
        EXPECT_LE(n[3].toInt(), n[4].toInt()) << "columns against the list";
        EXPECT_LT(n[5].toInt(), 1024) << "the window's right edge";
    }
}
