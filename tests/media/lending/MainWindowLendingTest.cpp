// The program as a user meets it: the real main window on a database, a
// cassette made in the medium dialog, lent in the lending window (view 6)
// with keys and clicks, the program closed and started again.

#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "InstallMediaLending.h"
#include "InstallMediaMedium.h"
#include "LendingData.h"
#include "LendingSupport.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "ShellCommands.h"
#include "TDataComboBox.h"
#include "TDlgMedien.h"
#include "TFrmMenue.h"
#include "TFrmVerleihVerw.h"
#include "TImgButton.h"
#include "TMyMemIniFile.h"
#include "TView.h"

#include "NumEdit.h"

#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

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

    stop();
    start();
    TMediumInfo *found = MediumByNumber(QString(), 77);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Titel, "Geburtstage");
    EXPECT_EQ(found->MedienArt, MediumKindCassette);
    EXPECT_EQ(MediumBorrowerText(found, false), "Engel, Erik");
    EXPECT_EQ(MediumLentUntilText(found), "17.03.2026");
}
