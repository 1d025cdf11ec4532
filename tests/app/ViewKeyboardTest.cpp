// The main window as a keyboard user meets it with a view shown: Tab from
// the toolbar's last button goes into the view, to a control that shows
// where the focus is, not to the view's scroll box.
#include "SampleDatabaseFixture.h"
#include "WholeProgram.h"

#include <QAction>
#include <QTest>
#include <QToolBar>

namespace {

// The fixture's database is handed to a whole program run in this process and taken back
// afterwards. The window is a member, not a local, so that TearDown still ends it when an ASSERT
// leaves the test early.
class ViewKeyboardTest : public SampleDatabaseFixture
{
protected:
    void SetUp() override
    {
        SampleDatabaseFixture::SetUp();
        // StartWholeProgram opens the same database by its file name, so the fixture's own files
        // are closed first.
        CloseDatabaseFiles();
    }
    void TearDown() override
    {
        // This must come before the base class's TearDown, as it closes the window's database. A
        // null form is accepted, so a test that failed before making its window is ended the same
        // way.
        EndWholeProgram(form);
        // The base class gets an open database back, as its SetUp left it.
        if (!DatabaseIni)
            Open();
        SampleDatabaseFixture::TearDown();
    }

    std::unique_ptr<TFrmMenue> form;
};

} // namespace

TEST_F(ViewKeyboardTest, TabFromTheToolbarsLastButtonGoesIntoAControlOfTheView)
{
    form = StartWholeProgram(databaseFolder + "Filme.tx2db", QSize(1024, 768));
    QApplication::setActiveWindow(form.get());
    const struct
    {
        const char *view;
        const char *action;
    } views[] {
        { "FrmMedienVerw", "AcMedienVerw" },
        { "FrmOrganisieren", "AcOrgaMedien" },
        { "FrmSuchen", "AcSuchFilter" },
        { "FrmDrucken", "AcDrucken" },
        { "FrmStatistik", "AcStatistik" },
        { "FrmVerleihVerw", "AcExVerleihVerw" },
        { "FrmVorgaben", "AcVorgaben" },
    };
    for (const auto &v : views) {
        SCOPED_TRACE(v.view);
        form->findChild<QAction *>(QString::fromLatin1(v.action))->trigger();
        QApplication::processEvents();
        QWidget *view = form->findChild<QWidget *>(QString::fromLatin1(v.view));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        QWidget *last = nullptr;
        // Each match overwrites the one before, so the last visible, enabled child that takes Tab
        // focus remains. Hidden or disabled buttons would not take the focus.
        for (QWidget *w : form->TBMain->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                last = w;
        ASSERT_NE(last, nullptr);
        last->setFocus(Qt::TabFocusReason);
        QTest::keyClick(last, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget *next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        // Being anywhere below the view is enough; which control comes first is left to each view.
        EXPECT_TRUE(view->isAncestorOf(next))
            << next->metaObject()->className() << " " << next->objectName().toStdString();
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea *>(next) && next->objectName() == "SCMain")
            << "the view's scroll box is no stop of its own";
    }
}
