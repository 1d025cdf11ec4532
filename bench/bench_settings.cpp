// Loading a settings file of 40,000 sections (a known-backups list grown
// over years, say) and reading one key of every section.
#include "TMemIniFile.h"

#include <QString>

#include <benchmark/benchmark.h>

namespace {

QString ManySections(int count)
{
    QString text;
    // Reserving space up front saves most of the repeated growing while the sections are appended.
    text.reserve(count * 48);
    // One arg() fills both places of %1, so section 7 gets the path /sicherung/7.
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("[Backups-Datenbank %1]\nPfad=/sicherung/%1\nStand=1\n\n").arg(i);
    return text;
}

void BM_Load40000Sections(benchmark::State &state)
{
    const QString text = ManySections(40000);
    for (auto _ : state) {
        // A new object each time, so that every iteration loads from nothing; the text itself is
        // made before the timing.
        TMemIniFile ini { QString() };
        ini.SetText(text);
        benchmark::DoNotOptimize(ini.ReadSections().size());
    }
}
BENCHMARK(BM_Load40000Sections)->Unit(benchmark::kMillisecond);

void BM_ReadEverySectionOf40000(benchmark::State &state)
{
    TMemIniFile ini { QString() };
    ini.SetText(ManySections(40000));
    for (auto _ : state) {
        // Each section holds Stand=1 and a missing one would add the default 0, so the sum reaches
        // 40,000 when all are found.
        int found = 0;
        for (int i = 0; i < 40000; ++i)
            found
                += ini.ReadInteger(QStringLiteral("Backups-Datenbank %1").arg(i), QStringLiteral("Stand"), 0);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ReadEverySectionOf40000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
