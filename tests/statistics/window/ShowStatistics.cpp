// Shows every statistics chart that can hold a "<...>" point, as pie,
// columns and bars, over a sample of 300 media on a real display, the main
// window filling the screen, so that they can be looked at:
//   TVX_SHOW_MS=2000 QT_QPA_PLATFORM=xcb tvx_statistics_window_tests --gtest_filter=ShowStatistics.*
// Each chart is announced on the standard output ("SHOW name") as it
// appears. Without TVX_SHOW_MS the test does nothing.
#include "ShellFixture.h"

#include "InstallStatisticsWindow.h"
#include "SampleCatalogue.h"
#include "TFrmStatistik.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTabBar>

#include <cstdio>

namespace {

class ShowStatistics : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        InstallStatisticsWindow();
    }

    static void ShowFor(const QString &name, int ms) { testsupport::showFor(name, ms); }
};

TEST_F(ShowStatistics, EveryChartWithAPointInAngleBrackets)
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
    form->ShowViewNumber(ViewStatistik, 0);
    auto *w = qobject_cast<TFrmStatistik *>(form->View(ViewStatistik)->Form());
    ASSERT_NE(w, nullptr);
    struct Chart
    {
        int tab;
        int info;
        const char *name;
    };
    const Chart charts[] = { { 0, 0, "kategorien" }, { 1, 0, "klassen" }, { 2, 1, "geraete" },
        { 2, 2, "bildinfos" }, { 2, 3, "bildqualitaet" }, { 2, 4, "toninfos" }, { 2, 5, "tonqualitaet" },
        { 3, 2, "arten" }, { 3, 3, "standorte" }, { 3, 6, "kass-systeme" }, { 3, 7, "kass-hersteller" },
        { 3, 8, "kass-typen" }, { 3, 9, "videonormen" }, { 3, 10, "ext-systeme" }, { 3, 13, "dvd-systeme" } };
    for (const Chart &c : charts) {
        w->TCRegister->setCurrentIndex(c.tab);
        if (c.tab == 2)
            w->AufnInfos[size_t(c.info)]->click();
        else if (c.tab == 3)
            w->MedienInfos[size_t(c.info)]->click();
        const std::pair<QRadioButton *, const char *> kinds[]
            = { { w->RBKreis, "kreis" }, { w->RBSaeulen, "saeulen" }, { w->RBBalken, "balken" } };
        for (const auto &[kind, kindName] : kinds) {
            kind->click();
            ShowFor(
                QStringLiteral("statistik-%1-%2").arg(QLatin1String(c.name), QLatin1String(kindName)), ms);
        }
    }
}

} // namespace
