// The help contexts of the program as a user meets them: the main window
// with every view of the program, each view on each of its pages, and the
// program's dialogs as they are made. Every context found on a window, a
// page, a control or a menu entry opens a page of its own, not the contents.
#include "DatabaseSettings.h"
#include "HtmlHelp.h"
#include "RecordingEntry.h"
#include "SampleDatabaseFixture.h"
#include "ShellCommands.h"
#include "TDlgBackup.h"
#include "TDlgDBSearch.h"
#include "TDlgDBVerzeichnis.h"
#include "TDlgMedien.h"
#include "TDlgMusik.h"
#include "TDlgPersonen.h"
#include "TDlgPersonenAendern.h"
#include "TDlgPicEditor.h"
#include "TDlgStichworte.h"
#include "TDlgSzene.h"
#include "TFrmAufnInfo.h"
#include "TFrmEingabe.h"
#include "TFrmEtikettenStart.h"
#include "TFrmFreieKapazitaet.h"
#include "TFrmLayoutDefDlg.h"
#include "TFrmLuecken.h"
#include "TFrmMenue.h"
#include "TFrmMerkliste.h"
#include "TFrmOptionen.h"
#include "TFrmPersonenSuchen.h"
#include "TFrmPrintOptions.h"
#include "TImgButton.h"
#include "TView.h"
#include "WholeProgram.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>

#include <map>

namespace {

class HelpContextsTest : public SampleDatabaseFixture
{
protected:
    void SetUp() override
    {
        SampleDatabaseFixture::SetUp();
        CloseDatabaseFiles();
    }

    void TearDown() override
    {
        EndWholeProgram(form);
        UnloadHtmlHelp();
        if (!DatabaseIni)
            Open();
        SampleDatabaseFixture::TearDown();
    }

    // The program as its body starts it, on the sample database.
    void startProgram() { form = StartWholeProgram(databaseFolder + "Filme.tx2db", QSize(1100, 800)); }

    void note(int context, const QString &where)
    {
        if (context > 0)
            seen[context].append(where);
    }

    // The window's controls, menus and entries, and the window's context
    // with each page of each of its page controls shown.
    void walk(QWidget *window)
    {
        const QString name = window->objectName();
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : widgets)
            note(HelpContextOf(w), name + "/" + w->objectName());
        for (QAction *action : window->findChildren<QAction *>())
            note(action->property("HelpContext").toInt(),
                name + "/" + action->objectName() + " " + action->text());
        for (QTabWidget *pages : window->findChildren<QTabWidget *>()) {
            for (int page = 0; page < pages->count(); ++page) {
                pages->setCurrentIndex(page);
                QApplication::processEvents();
                note(HelpContextOf(window), name + " " + pages->tabText(page));
            }
        }
    }

    std::unique_ptr<TFrmMenue> form;
    std::map<int, QStringList> seen;
};

TEST_F(HelpContextsTest, EveryContextOfAWindowAPageOrAMenuEntryOpensAPageOfItsOwn)
{
    startProgram();
    ASSERT_NE(DatabaseIni, nullptr);
    walk(form.get());
    // Every view, through its menu entry, as the user shows it. The
    // statistics window takes its contexts from its menu entries, walked
    // above; shown here, it leaves objects of its charts behind at the end.
    for (const char *view :
        { "AcMedienVerw", "AcOrganisieren", "AcSuchen", "AcDrucken", "AcExVerleihVerw", "AcVorgaben" }) {
        SCOPED_TRACE(view);
        QAction *action = form->Action(QString::fromLatin1(view));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        QApplication::processEvents();
        ASSERT_NE(form->ShownViewForm, nullptr);
        walk(form->ShownViewForm);
    }
    {
        TDlgStichworte keywords;
        walk(&keywords);
        TDlgPersonen persons;
        walk(&persons);
        TDlgPersonenAendern rename;
        walk(&rename);
        TFrmPersonenSuchen personSearch;
        walk(&personSearch);
        TDlgMedien medium;
        walk(&medium);
        TFrmEingabe entry;
        walk(&entry);
        TFrmAufnInfo info;
        walk(&info);
        TDlgMusik music;
        walk(&music);
        TDlgSzene scene;
        walk(&scene);
        TFrmFreieKapazitaet freeCapacity;
        walk(&freeCapacity);
        TFrmLuecken gaps;
        walk(&gaps);
        TFrmOptionen options;
        walk(&options);
        TDlgBackup backup;
        walk(&backup);
        TDlgDBVerzeichnis folders;
        walk(&folders);
        TDlgDBSearch search;
        walk(&search);
        TFrmPrintOptions printOptions;
        walk(&printOptions);
        TFrmLayoutDefDlg layout;
        walk(&layout);
        TFrmMerkliste queue;
        walk(&queue);
        TFrmEtikettenStart labels;
        walk(&labels);
        TDlgPicEditor pictogram;
        walk(&pictogram);
    }

    const QString help = BuiltInHelpFile();
    for (const auto &[context, where] : seen) {
        const QString page = HtmlHelpPageOfContext(help, context);
        EXPECT_FALSE(page.isEmpty() || page == "html/index.html")
            << context << " (" << where.join(", ").toStdString() << ") has no page";
    }
    // The walk reached the windows: their contexts are many.
    EXPECT_GT(seen.size(), size_t(70));
}

} // namespace
