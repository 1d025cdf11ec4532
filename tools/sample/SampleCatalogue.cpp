#include "SampleCatalogue.h"

#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "Session.h"
#include "TMyTable.h"
#include "TablePassword.h"

#include <QDir>
#include <QVariant>

#include <memory>

namespace {

std::unique_ptr<TMyTable> openTable(const QString &name)
{
    std::unique_ptr<TMyTable> table(OpenTableAt(TablesFolder(), name, QString(), false, false, true));
    table->open();
    return table;
}

void set(TMyTable &table, const char *field, const QVariant &value)
{
    table.setValue(table.FieldIndex(QString::fromLatin1(field), true), value);
}

} // namespace

const QStringList &SampleTitles()
{
    static const QStringList titles { QStringLiteral("Der Name der Rose"),
        QStringLiteral("Tatort: Reifezeugnis"), QStringLiteral("Die Blechtrommel"),
        QStringLiteral("Das Boot"), QStringLiteral("Lola rennt"),
        QStringLiteral("Heimat – Eine deutsche Chronik"), QStringLiteral("Sportschau"),
        QStringLiteral("Ein Käfig voller Narren"), QStringLiteral("Tagesschau"),
        QStringLiteral("Metropolis") };
    return titles;
}

int SampleMediumKind(int i)
{
    switch (i % 10) {
    case 0:
        return 1; // internal data carrier
    case 1:
        return 4; // external data carrier
    case 2:
    case 3:
        return 3; // DVD
    default:
        return 2; // cassette
    }
}

void MakeSampleCatalogue(const QString &folder, const QString &name, int media, int recordingsPerMedium)
{
    SetCurrentDatabase(folder, name);
    QDir().mkpath(CurrentDBTablesFolder);
    QDir().mkpath(CurrentDBPicturesFolder);
    CreateDatabaseTables(CurrentDBTablesFolder);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    SetTablesFolder(CurrentDBTablesFolder);
    {
        auto mediaTable = openTable(QStringLiteral("TVX2-Medien"));
        auto cassettes = openTable(QStringLiteral("TVX2-Kassetten"));
        auto dvds = openTable(QStringLiteral("TVX2-ExtMedien"));
        auto internal = openTable(QStringLiteral("TVX2-IntMedien"));
        auto recordings = openTable(QStringLiteral("TVX2-Aufnahmen"));
        auto files = openTable(QStringLiteral("TVX2-AufnDateien"));
        const QStringList &titles = SampleTitles();
        engine::Transaction bulk(*mediaTable->database());
        for (int m = 0; m < media; ++m) {
            const int kind = SampleMediumKind(m);
            mediaTable->append();
            set(*mediaTable, "MedienArt", kind);
            set(*mediaTable, "Nummer", m + 1);
            set(*mediaTable, "Titel", QStringLiteral("Medium %1").arg(m + 1));
            set(*mediaTable, "Standort", 1);
            mediaTable->post();
            const int lfdNr = int(mediaTable->asInteger(0));
            TMyTable *details = kind == 2 ? cassettes.get() : kind == 1 ? internal.get() : dvds.get();
            details->append();
            set(*details, "MediumNr", lfdNr);
            // The table holds a cassette's nominal length in minutes.
            if (kind == 2)
                set(*details, "Laenge", 240);
            details->post();

            for (int k = 0; k < recordingsPerMedium; ++k) {
                const int i = m * recordingsPerMedium + k;
                recordings->append();
                set(*recordings, "MediumNr", lfdNr);
                set(*recordings, "Index", k);
                set(*recordings, "TimeCode", k * 1200.0);
                set(*recordings, "Laenge", 1100.0 + (i % 7) * 10);
                set(*recordings, "VonDatum", (1980 + i % 40) << 16);
                set(*recordings, "Titel", QStringLiteral("%1 (%2)").arg(titles[i % titles.size()]).arg(i));
                set(*recordings, "Kategorie", 1 + i % 14);
                if (i % 4 == 0)
                    set(*recordings, "Inhalt",
                        QStringLiteral("Kurzer Inhalt der Aufnahme %1 mit ein paar Worten.").arg(i));
                if (i % 8 == 0)
                    set(*recordings, "Kommentar", QStringLiteral("Kommentar %1").arg(i));
                recordings->post();
                if (kind == 1 || kind == 4) {
                    files->append();
                    set(*files, "AufnNr", qlonglong(recordings->asInteger(0)));
                    set(*files, "Dateiname", QStringLiteral("aufnahme-%1.mkv").arg(i));
                    set(*files, "Groesse", 700000 + i);
                    files->post();
                }
            }
        }
        bulk.commit();
    }
    CloseAllTables();
    engine::Session::instance().removeAllPasswords();
    // More than 999 media need four digits: the settings a user has once
    // the first open asked for them, so that the sample opens without asking.
    if (media > 999) {
        OpenDatabaseIni(folder, name);
        DatabaseSettings.Digits = 4;
        DatabaseSettings.UpdateDerived();
        SaveMediumNumberFormat();
        CloseDatabaseIni();
    }
}
