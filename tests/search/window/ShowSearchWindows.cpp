// Shows the search window's tabs, a person chooser opened, the person
// search after flagging and the statistics charts that name "<...>" points
// over a sample of 300 media on a real display, the main window filling the
// screen, so that they can be looked at:
//   TVX_SHOW_MS=3000 QT_QPA_PLATFORM=xcb tvx_search_window_tests --gtest_filter=ShowSearchWindows.*
// Each state is announced on the standard output ("SHOW name") as it
// appears. Without TVX_SHOW_MS the test does nothing.
#include "ShellFixture.h"

#include "InstallSearchWindow.h"
#include "ObjectStrings.h"
#include "PoolTables.h"
#include "SampleCatalogue.h"
#include "TFrmPersonenSuchen.h"
#include "TFrmSuchen.h"
#include "TPersPool.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

#include <cstdio>

namespace {

class ShowSearchWindows : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallSearchWindow();
    }

    static void ShowFor(const char *name, int ms) { testsupport::showFor(QString::fromUtf8(name), ms); }
};

TEST_F(ShowSearchWindows, EveryTabAndThePersonSearch)
{
    const int ms = qEnvironmentVariableIntValue("TVX_SHOW_MS");
    if (ms <= 0)
        GTEST_SKIP() << "TVX_SHOW_MS not set";
    const QString folder = temp.file(QStringLiteral("Beispiel")) + QLatin1Char('/');
    MakeSampleCatalogue(folder, QStringLiteral("Beispiel"), 300, 3);
    KnownDatabases.clear();
    KnownDatabases.append({ QStringLiteral("Beispiel"), folder });
    SetCurrentDatabase(folder, QStringLiteral("Beispiel"));
    start();
    form->showMaximized();
    const std::pair<int, const char *> pages[] = { { PageTitel, "suchen-titel" },
        { PageStichworte, "suchen-stichworte" }, { PagePersonen, "suchen-personen" },
        { PageInhalt, "suchen-inhalt" }, { PageExtra, "suchen-extra" }, { PageSzenen, "suchen-szenen" },
        { PageMusik, "suchen-musik" }, { PageFilter, "suchen-filter" } };
    for (const auto &[page, name] : pages) {
        form->ShowViewNumber(ViewSuchen, page);
        TFrmSuchen *w = FrmSuchen();
        ASSERT_NE(w, nullptr);
        if (page == PageTitel) {
            w->FilterChoice[FltAufnDatum]->click();
            w->RBDatumModus[3]->click();
        }
        ShowFor(name, ms);
        if (page == PagePersonen) {
            // The sample has no persons: a few that sound alike.
            if (w->CBPersGruppen->currentIndex() < 0)
                w->CBPersGruppen->setCurrentIndex(0);
            w->PersGroupChanged();
            auto *chosen = static_cast<TPersInfo *>(w->CBPersGruppen->currentData().value<void *>());
            ASSERT_TRUE(chosen && chosen->pool);
            for (const char *last : { "Meier", "Meiser", "Mayer", "Maier", "Meyer", "Müller" })
                chosen->pool->FindOrAdd(QStringLiteral("Hans"), QString::fromUtf8(last));
            w->Pers1.Chooser->setEditText(QStringLiteral("Mei"));
            w->Pers1.Chooser->showPopup();
            ShowFor("suchen-personen-auswahl", ms);
            w->Pers1.Chooser->hidePopup();
        }
    }
    auto *group = static_cast<TPersInfo *>(FrmSuchen()->CBPersGruppen->currentData().value<void *>());
    ASSERT_NE(group, nullptr);
    ObjectStringList persons;
    group->pool->FillByPrefix(persons, QStringLiteral(","));
    ASSERT_FALSE(persons.Entries().empty());
    TFrmPersonenSuchen window(form.get());
    TFrmPersonenSuchen::SetRunner([&](TFrmPersonenSuchen &w) {
        w.EdtNachname->setText(QStringLiteral("Meier"));
        w.ModesNachname->button(2)->setChecked(true);
        w.RunSearch(false);
        w.show();
        if (w.LVErgebnis->count() >= 3) {
            w.SetFlag(w.LVErgebnis->item(0), 1);
            w.SetFlag(w.LVErgebnis->item(1), 2);
            w.SetFlag(w.LVErgebnis->item(2), 1);
        }
        ShowFor("personensuche-markiert", ms);
        return int(QDialog::Rejected);
    });
    TPoolRef ref = MakePoolRef(group->number, DataToPoolNumber(persons.Entries().front().object));
    window.Execute(ref, 4);
    TFrmPersonenSuchen::SetRunner({});
}

} // namespace
