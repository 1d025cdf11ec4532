// The main road of the program as a new user walks it on the sample
// catalogue of "scripts/run --sample": the quick search with its hit list
// by every way it opens, the media window's and the lending window's
// context menus, and a delete the read-only catalogue refuses in the
// presets window. The test main fails the test on any failure the guard
// reports that a step did not ask for, so a fault that only shows as a box
// (or as a line on the error output) fails here.
#include "CreateDatabase.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "ImageButtonKinds.h"
#include "InputEvents.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "SampleCatalogue.h"
#include "TExtListView.h"
#include "TFrmMedienVerw.h"
#include "TFrmMenue.h"
#include "TFrmVerleihVerw.h"
#include "TFrmVorgaben.h"
#include "TImgButton.h"
#include "TImgSpeedBtn.h"
#include "TInfoLabel.h"
#include "TMyListBox.h"
#include "TPanels.h"
#include "TPopupListBox.h"
#include "TPopupListBoxWindow.h"
#include "TSortListView.h"
#include "TView.h"
#include "WholeProgram.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MainRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitBasics(QStringList());
        InitSettings();
#ifdef TVX_BITMAPS_DIR
        SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
#endif
        KnownDatabases.clear();
        ProgramOptions.ConfirmExit = false;
        folder = temp.file("S300") + "/";
        MakeSampleCatalogue(folder, "S300", 60, 3, SampleContent::Full);
        SetCurrentDatabase(QString(), QString());
    }

    void TearDown() override
    {
        EndWholeProgram(form);
        SetBitmapFolder(QString());
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
        const QString file = ProgramIni->FileName();
        DoneSettings();
        QFile::remove(file);
    }

    // The program as its body starts it, on the sample, at the smaller
    // screen's size.
    void startProgram()
    {
        form = StartWholeProgram(folder + "S300.tx2db", QSize(1024, 768));
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    // Key by key, as the user types.
    void type(QWidget *into, const QString &text)
    {
        for (const QChar c : text)
            inputevents::typeKey(
                into, c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode()), QString(c));
    }

    // The hit list is up, and its rows paint; the rows drawn as the screen
    // draws them.
    void expectHitListShown(const char *how)
    {
        SCOPED_TRACE(how);
        TPopupListBox *hits = form->PLBSchnellSuche;
        ASSERT_NE(hits->Window(), nullptr);
        EXPECT_TRUE(hits->Window()->isVisible());
        EXPECT_GT(hits->GetItems().Count(), 0);
        EXPECT_FALSE(hits->Window()->grab().toImage().isNull());
        QApplication::processEvents();
    }

    // The menu that popped up, painted, then closed by Escape.
    void expectMenuShownAndClose(const char *name)
    {
        SCOPED_TRACE(name);
        QApplication::processEvents();
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu popped up";
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(name));
        EXPECT_FALSE(menu->grab().toImage().isNull());
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    static QStringList captions(TExtListView *list)
    {
        QStringList texts;
        for (int i = 0; i < list->GetItems()->count(); ++i)
            texts << list->GetItems()->item(i)->text();
        return texts;
    }

    testsupport::TempFolder temp;
    QString folder;
    std::unique_ptr<TFrmMenue> form;
};

} // namespace

TEST_F(MainRoadTest, TheQuickSearchTheContextMenusAndARefusedDeleteWorkAndReportNothingUnasked)
{
    DialogAnswers answers;
    startProgram();
    ASSERT_NE(DatabaseIni, nullptr);
    ASSERT_EQ(form->ShownView, ViewMedienVerw);

    // The quick search: Return in the field, the "Titelsuche:" button and a
    // right click on the hit counter each show the hits.
    QLineEdit *field = form->EdtSchnellSuche;
    field->setFocus();
    type(field, QStringLiteral("Tatort"));
    ASSERT_TRUE(form->BtnSchnellSuche->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    expectHitListShown("Return");
    // Chosen by keys: the arrow moves in the list, Return shows the hit.
    TMyListBox *list = form->PLBSchnellSuche->GetListHandle();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(form->PLBSchnellSuche->Visible()) << "a chosen hit closes the list";

    QTest::mouseClick(form->BtnSchnellSuche, Qt::LeftButton);
    expectHitListShown("the button");
    // Chosen by the mouse: the hit is shown, the list stays for the next.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ItemRect(0).center());
    QApplication::processEvents();
    EXPECT_TRUE(form->TxtSchnellSuche->Caption().startsWith("1/"))
        << form->TxtSchnellSuche->Caption().toStdString();

    // A right click on the counter hides the list, another shows it.
    const auto rightClick = [this] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->TxtSchnellSuche, &release);
    };
    rightClick();
    EXPECT_FALSE(form->PLBSchnellSuche->Visible());
    rightClick();
    expectHitListShown("the counter");
    QTest::keyClick(list, Qt::Key_Escape);
    QApplication::processEvents();

    // The media window's context menu over a recording's panel.
    TFrmMedienVerw *media = FrmMedienVerw();
    ASSERT_NE(media, nullptr);
    TPanels *panels = media->Panels1;
    ASSERT_GT(panels->Count(), 0);
    QTest::mouseClick(panels, Qt::RightButton, {}, panels->PanelRect(0).center());
    expectMenuShownAndClose("PMAufn");

    // The lending window's context menu over a lending.
    form->Action("AcExVerleihVerw")->trigger();
    ASSERT_EQ(form->ShownView, ViewVerleihVerw);
    TFrmVerleihVerw *lending = FrmVerleihVerw();
    ASSERT_NE(lending, nullptr);
    TSortListView *lendings = lending->LVVerlInfos;
    ASSERT_GT(lendings->GetItemCount(), 0) << "the sample lends media";
    QPoint row(20, 0);
    while (row.y() < lendings->viewport()->height() && lendings->ItemAtPos(row.x(), row.y()) < 0)
        row.ry() += 2;
    QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, row, lendings->viewport()->mapToGlobal(row));
    QApplication::sendEvent(lendings->viewport(), &menuAsked);
    expectMenuShownAndClose("PMVerlInfos");

    // A keyword group the read-only catalogue may not delete stays, on the
    // screen and in the table.
    form->Action("AcVorgaben")->trigger();
    ASSERT_NE(FrmVorgaben, nullptr);
    FrmVorgaben->ShowView(TFrmVorgaben::PgPersStwInfos);
    QApplication::processEvents();
    TExtListView *groups = FrmVorgaben->ELVStwGrps;
    const QStringList before = captions(groups);
    const int travel = int(before.indexOf("Reiseziele"));
    ASSERT_GE(travel, 0) << before.join(", ").toStdString();
    groups->GetItems()->setCurrentRow(travel);
    answers.SetAnswerer([](const AskedDialog &asked) {
        return DialogAnswer::Result(asked.results.contains(mrYes) ? mrYes : asked.results.value(0, mrOk));
    });
    {
        const testsupport::ReadOnlyFolder readOnly(CurrentDBFolder + "DB");
        const testsupport::ExpectedReports refused;
        answers.ClearAsked();
        QTest::mouseClick(groups->BtnDelete(), Qt::LeftButton);
        QApplication::processEvents();
        bool said = false;
        for (const AskedDialog &asked : answers.Asked())
            said = said || asked.text.contains("schreibgeschützt");
        EXPECT_TRUE(said) << "the refusal is said";
    }
    EXPECT_EQ(captions(groups), before) << "the refused group stays in the list";

    // A fresh start shows what the table holds.
    EndWholeProgram(form);
    startProgram();
    form->Action("AcVorgaben")->trigger();
    ASSERT_NE(FrmVorgaben, nullptr);
    FrmVorgaben->ShowView(TFrmVorgaben::PgPersStwInfos);
    EXPECT_EQ(captions(FrmVorgaben->ELVStwGrps), before) << "the table keeps the group";
}
