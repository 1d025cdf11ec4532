#pragma once

// A real database for the entry points, the entry window and the
// information view: the sample catalogue (media of every kind with two
// recordings each), opened as the program opens it; views that log what
// the change hub tells them.

#include "CassetteOccupancy.h"
#include "ChangeHub.h"
#include "Database.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "DialogSeam.h"
#include "LongPlayAreas.h"
#include "MediaEntry.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "RecordingEntry.h"
#include "RecordingsModel.h"
#include "SampleCatalogue.h"
#include "Sqlite.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TFrmAufnInfo.h"
#include "TFrmEingabe.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

inline std::string Joined(const QStringList &lines)
{
    return lines.join('\n').toStdString();
}

// One view of the three the hub tells, logging "<name> <hook> <title>".
class LogListener : public TChangeListener
{
public:
    LogListener(const QString &name, QStringList *log)
        : m_name(name)
        , m_log(log)
    { }
    void MediumAdded(TMediumInfo *m) override { add(QStringLiteral("medium added"), m->Titel); }
    void MediumChanged(TMediumInfo *m) override { add(QStringLiteral("medium changed"), m->Titel); }
    void MediumDeleted(TMediumInfo *m) override { add(QStringLiteral("medium deleted"), m->Titel); }
    void RecordingAdded(TAufnInfo *r) override { add(QStringLiteral("added"), r->Titel); }
    void RecordingChanged(TAufnInfo *r) override { add(QStringLiteral("changed"), r->Titel); }
    void RecordingDeleted(TAufnInfo *r) override { add(QStringLiteral("deleted"), r->Titel); }

private:
    void add(const QString &hook, const QString &what) { m_log->append(m_name + ' ' + hook + ' ' + what); }
    QString m_name;
    QStringList *m_log;
};

// The main window's part: its status line and its quick-search hits.
class LogShell : public TChangeShell
{
public:
    explicit LogShell(QStringList *log)
        : m_log(log)
    { }
    void UpdateStatus() override { m_log->append("status"); }
    void RemoveQuickSearchHit(TAufnInfo *r) override
    {
        hits.removeAll(r);
        m_log->append(QStringLiteral("hits %1").arg(hits.size()));
    }
    QList<TAufnInfo *> hits;

private:
    QStringList *m_log;
};

class EntryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dbFolder = temp.file("Probe") + "/";
        MakeSampleCatalogue(dbFolder, "Probe", 6, 2);
        tablesFolder = CurrentDBTablesFolder;
        Open();
        // A new database has no keyword groups; the standard categories
        // name groups 1 to 3 (Spielfilm 1, Sport 2, Reise 3).
        for (const char *name : { "Genre", "Sportart", "Land" })
            AddStwCategory(QString::fromUtf8(name));
        Close();
        Open();
        SetChangeListener(ChangeListenerSlot::MediaWindow, &media);
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, &organizing);
        SetChangeListener(ChangeListenerSlot::SearchWindow, &search);
        SetChangeShell(&shell);
    }

    void TearDown() override
    {
        SetChangeListener(ChangeListenerSlot::MediaWindow, nullptr);
        SetChangeListener(ChangeListenerSlot::OrganizingWindow, nullptr);
        SetChangeListener(ChangeListenerSlot::SearchWindow, nullptr);
        SetChangeShell(nullptr);
        Close();
        ClearRecordingEntryWindows();
        SetEntryDialogs({});
        SetRecordingFileQuestion({});
        SetCurrentDatabase(QString(), QString());
    }

    void Open()
    {
        SetCurrentDatabase(dbFolder, "Probe");
        OpenDatabaseIni(dbFolder, "Probe");
        ASSERT_EQ(OpenDatabaseFiles(tablesFolder), OpenResultOK) << OpenErrorMessage.toStdString();
    }

    void Close()
    {
        CloseMediaEntryWindows();
        CloseDatabaseFiles();
    }

    // The first medium of the kind (the sample holds media of every kind).
    static TMediumInfo *MediumOfKind(int kind)
    {
        for (TMediumInfo *medium : AllMedia())
            if (medium->MedienArt == kind)
                return medium;
        return nullptr;
    }

    static QList<TMediumInfo *> AllMedia()
    {
        QList<TMediumInfo *> media;
        TSortList &list = MediaByLfdNr();
        for (int i = 0; i < list.Count(); ++i)
            media.append(list.Item<TMediumInfo>(i));
        return media;
    }

    // A stored recording entered into the model, as the entry window leaves it.
    static TAufnInfo *AddStored(
        TMediumInfo *medium, int category, double start, double length, const QString &title)
    {
        TAufnInfo *r = NewAufnInfo(CategoryByNumber(category));
        r->Medium = medium;
        r->TimeCode = start;
        r->Laenge = length;
        r->Titel = title;
        if (category == 0)
            SetOptionBit(r->AufnOpts, AufnOptLongPlay, true);
        SaveRecording(r, true);
        EnterRecording(r);
        AttachRecordingToMedium(r, true);
        return r;
    }

    std::unique_ptr<TMyTable> RawTable(const QString &name)
    {
        std::unique_ptr<TMyTable> table(OpenDBTable(name, QString(), false, false, true));
        table->open();
        return table;
    }

    // Rows of the table whose field holds the value.
    int CountRows(const QString &table, const QString &field, int value)
    {
        auto t = RawTable(table);
        const int f = t->FieldIndex(field, true);
        int n = 0;
        for (t->first(); !t->eof(); t->next())
            if (t->asInteger(f) == value)
                ++n;
        return n;
    }

    // Every later write of the kind ("INSERT", "UPDATE", "DELETE") on the
    // table fails inside the engine.
    void FailOn(const QString &table, const char *operation)
    {
        engine::Database::open(tablesFolder)
            ->connection()
            .exec(QStringLiteral("CREATE TRIGGER \"fail_%1\" BEFORE %2 ON \"%3\" BEGIN SELECT "
                                 "RAISE(ABORT, 'injected failure'); END")
                      .arg(QString(table).remove('-'), QLatin1String(operation), table));
    }
    void StopFailing(const QString &table)
    {
        engine::Database::open(tablesFolder)
            ->connection()
            .exec(QStringLiteral("DROP TRIGGER \"fail_%1\"").arg(QString(table).remove('-')));
    }

    // Runs the body once the modal window of the type is up; a window the
    // body leaves open is closed (and the test fails).
    template<class Window> static void WhenShown(std::function<void(Window *)> body)
    {
        QTimer::singleShot(0, [body] {
            auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
            // The information view runs modally without being a modal window.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (!window && top->isVisible())
                    window = qobject_cast<Window *>(top);
            if (!window) {
                ADD_FAILURE() << "no modal window";
                return;
            }
            // Focus moves (and fields' exit handlers run) only in the active window.
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                ADD_FAILURE() << "the window did not become active";
            body(window);
            if (window->isVisible()) {
                ADD_FAILURE() << "the window is still open";
                window->setResult(2);
                window->hide();
            }
        });
    }

    testsupport::TempFolder temp;
    QString dbFolder;
    QString tablesFolder;
    QStringList log;
    LogListener media { "media", &log };
    LogListener organizing { "organizing", &log };
    LogListener search { "search", &log };
    LogShell shell { &log };
};
