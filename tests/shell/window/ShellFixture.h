/*
 * Sets up a program run with one empty database and gives tests helpers to fill it. SetUp()
 * prepares the global state and registers factories for two logging views, but creates no window.
 * The test calls start() itself, which builds the form and opens the database; Cassette(),
 * Recording() and Area() may be used only after that. Calls from the window and from the change
 * hub end up in one shared log, in the order they happen. TearDown() takes back the global
 * registrations, because they would outlive the test.
 */
#pragma once

// The real main window over a real database in a temporary folder, with
// views that record what the window asks of them, for the tests of the
// quick search and of the media and recording commands.

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "LongPlayAreas.h"
#include "MediaModel.h"
#include "ProgramFolders.h"
#include "ProgramSettings.h"
#include "RecordingEntry.h"
#include "RecordingInfoHost.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "SampleDatabaseFixture.h"
#include "ShellCommands.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TFrmMenue.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TMyMemIniFile.h"
#include "TView.h"

#include "QStringPrinter.h"
#include "testsupport.h"

#include <QHash>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// A view that logs the calls of the main window and of the change hub.
class LoggingView : public TView, public TChangeListener
{
public:
    // The log belongs to the fixture and must outlive the view, which keeps only the pointer.
    LoggingView(int number, QStringList *log)
        : number(number)
        , log(log)
    {
        form.setWindowTitle(QStringLiteral("Ansicht %1").arg(number));
        // One view alone listens to the change hub, so a change is logged once although two views
        // may exist.
        if (number == ViewMedienVerw)
            SetChangeListener(ChangeListenerSlot::MediaWindow, this);
    }
    // Frees the slot, otherwise the hub would go on calling a destroyed view.
    ~LoggingView() override
    {
        if (number == ViewMedienVerw)
            SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
    }
    QWidget *Form() override { return &form; }
    void ShowView(int page) override { add(QStringLiteral("show %1").arg(page)); }
    void SelectPage(int page) override { add(QStringLiteral("select %1").arg(page)); }
    // A null medium is logged as 0 and a null recording as "-". With both set, an entry reads like
    // "1 item -1 1 Der Pate": view, page, medium number, full title.
    void SelectItem(int page, TMediumInfo *medium, TAufnInfo *recording) override
    {
        add(QStringLiteral("item %1 %2 %3")
                .arg(page)
                .arg(medium ? medium->Nummer : 0)
                .arg(recording ? JoinTitle(recording->Artikel, recording->Titel, false)
                               : QStringLiteral("-")));
    }
    void HideView() override { add(QStringLiteral("hide")); }
    int ActivePage() const override { return 0; }

    // The change entries go to the log directly and not through add(), so they carry no view
    // number.
    void MediumAdded(TMediumInfo *m) override
    {
        log->append(QStringLiteral("medium added %1").arg(m->Nummer));
    }
    void MediumChanged(TMediumInfo *m) override
    {
        log->append(QStringLiteral("medium changed %1").arg(m->Nummer));
    }
    void MediumDeleted(TMediumInfo *m) override
    {
        log->append(QStringLiteral("medium deleted %1").arg(m->Nummer));
    }
    // Logs the title without its article, unlike SelectItem(), which joins the two.
    void RecordingChanged(TAufnInfo *r) override { log->append(QStringLiteral("changed ") + r->Titel); }
    void RecordingDeleted(TAufnInfo *r) override { log->append(QStringLiteral("deleted ") + r->Titel); }

    int number;
    QStringList *log;
    QWidget form;

private:
    void add(const QString &what) { log->append(QString::number(number) + QLatin1Char(' ') + what); }
};

// The sample is empty and known, and the main window opens it at its start.
class ShellFixture : public SampleDatabaseFixture
{
protected:
    void SetUp() override
    {
        StartProgram();
        // Nothing from an earlier test or from the settings may remain, so that the sample is the
        // only known database.
        KnownDatabases.clear();
        ProgramIni->EraseSection(QStringLiteral("Datenbanken"));
        TFrmMenue::SetTerminateHook([] {});
        databaseFolder = temp.file(QStringLiteral("Filme")) + QLatin1Char('/');
        MakeSampleCatalogue(databaseFolder, QStringLiteral("Filme"), 0, 0);
        KnownDatabases.append({ QStringLiteral("Filme"), databaseFolder });
        SetCurrentDatabase(databaseFolder, QStringLiteral("Filme"));
        // The factories run when the window asks for a view, so an entry in views appears only
        // then. Looking one up earlier yields a null pointer.
        for (int n : { int(ViewMedienVerw), int(ViewOrganisieren) })
            RegisterView(n, [this, n] {
                auto *view = new LoggingView(n, &log);
                views[n] = view;
                return view;
            });
    }

    void TearDown() override
    {
        // The window goes first, while the database and the program state it works on still exist.
        // It is also declared before log, so left to the destructor it would outlive the log its
        // views write to.
        form.reset();
        CloseDatabaseFiles();
        EndProgram();
        KnownDatabases.clear();
        ClearShellCommands();
        ClearRecordingEntryWindows();
        SetRecordingInfoViewFactory({});
        // Covers all view numbers, not just the two from SetUp(), since a derived fixture may have
        // registered more. The old factories hold a pointer to this fixture.
        for (int n = 1; n <= ViewCount; ++n)
            RegisterView(n, {});
        TFrmMenue::SetTerminateHook({});
        DatabaseSettings.TitleSort = false;
    }

    // A failed assertion here leaves only start(), not the calling test.
    void start()
    {
        form = std::make_unique<TFrmMenue>();
        // The two idle steps of the start are called by hand, in their order, so no event loop is
        // needed.
        form->StartUpFirstIdle();
        form->StartUpSecondIdle();
        ASSERT_NE(DatabaseIni, nullptr);
    }

    TMediumInfo *Cassette(int number, int minutes = 240)
    {
        TMediumInfo *m = NewMediumInfo(MediumKindCassette);
        m->Nummer = number;
        // The length is kept in seconds: the default of 240 minutes becomes 14400.
        m->Kassette()->Laenge = minutes * 60;
        InsertMedium(m);
        UpdateCassetteOccupancy(m);
        return m;
    }

    // Takes the full title and splits off the article. All fields are set before the recording is
    // saved; it is then entered in the catalogue and in the medium's list, and the occupancy comes
    // last because it has to take in the new entry.
    TAufnInfo *Recording(TMediumInfo *m, const QString &title, double start, double length,
        quint32 options = 0, int category = 1)
    {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(category));
        r->Medium = m;
        SplitArticle(title, r->Artikel, r->Titel);
        r->TimeCode = start;
        r->Laenge = length;
        r->AufnOpts = options;
        SaveRecording(r, true);
        EnterRecording(r);
        AddRecordingToMediumList(r);
        UpdateCassetteOccupancy(m);
        return r;
    }

    TAufnInfo *Area(TMediumInfo *m, double start, double length)
    {
        // A free area is itself a recording entry, told apart by its title, category 0 and both
        // option bits.
        return Recording(m, FreeLongPlayAreaTitle(), start, length, LongPlay | Erasable, 0);
    }

    // "start+length" of every recording on the medium, free areas marked "F".
    static QStringList Tape(const TMediumInfo *m)
    {
        QStringList tape;
        // A recording from 0 with length 600 gives "0+600", and a free area at 2400 gives
        // "F2400+600".
        for (const TAufnInfo *r : RecordingsOf(m))
            tape.append(QStringLiteral("%1%2+%3")
                            .arg(IsFreeLongPlayArea(r) ? QStringLiteral("F") : QString())
                            .arg(r->TimeCode)
                            .arg(r->Laenge));
        return tape;
    }

    // The AufnOpt constants are bit positions, so they are shifted into masks before they go into
    // AufnOpts.
    static constexpr quint32 LongPlay = 1u << AufnOptLongPlay;
    static constexpr quint32 Erasable = 1u << AufnOptErasable;

    std::unique_ptr<TFrmMenue> form;
    QStringList log;
    QHash<int, LoggingView *> views;
};
