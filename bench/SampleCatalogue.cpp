/*
 * Fills a new database with a catalogue that is the same on every run, since each value is
 * computed from the medium's number m and the recording's running number i. BuildSampleCatalogue
 * creates the tables, then writes each medium, its details row, its recordings and, for data
 * carriers, a file row per recording. Parents are posted before their children because the
 * children store the key read back from the posted row. The current database and the tables folder
 * are program-wide state, which the call changes and leaves pointing at the new catalogue.
 */
#include "SampleCatalogue.h"

#include "CatalogueSchema.h"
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

namespace benchsupport {

namespace {

// Looks in the current tables folder, so SetTablesFolder has to come first. The caller owns the
// table.
std::unique_ptr<TMyTable> Open(const QString &name)
{
    std::unique_ptr<TMyTable> table(OpenTableAt(TablesFolder(), name, QString(), false, false, true));
    table->open();
    return table;
}

// Belongs between append and post, as it writes into the row being edited.
void Set(TMyTable &table, const char *field, const QVariant &value)
{
    table.setValue(table.FieldIndex(QString::fromLatin1(field), true), value);
}

} // namespace

// Built once, so the reference stays valid and the list is not made again for each recording.
const QStringList &sampleTitles()
{
    static const QStringList titles { QStringLiteral("Der Name der Rose"),
        QStringLiteral("Tatort: Reifezeugnis"), QStringLiteral("Die Blechtrommel"),
        QStringLiteral("Das Boot"), QStringLiteral("Lola rennt"),
        QStringLiteral("Heimat – Eine deutsche Chronik"), QStringLiteral("Sportschau"),
        QStringLiteral("Ein Käfig voller Narren"), QStringLiteral("Tagesschau"),
        QStringLiteral("Metropolis") };
    return titles;
}

// The last digit decides: of ten media in a row six are cassettes, two are DVDs and one is of each
// data carrier kind. Medium 12 gives 2, a DVD.
int sampleMediumKind(int i)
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

// Rows as the model writes them: the benchmarks measure opening, not the
// model's saves.
QString BuildSampleCatalogue(const QString &databaseFolder, const QString &name, int mediaCount)
{
    // Comes first, because the steps below read CurrentDBTablesFolder.
    SetCurrentDatabase(databaseFolder, name);
    QDir().mkpath(CurrentDBTablesFolder);
    CreateDatabaseTables(CurrentDBTablesFolder);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    SetTablesFolder(CurrentDBTablesFolder);
    {
        auto media = Open(QStringLiteral("TVX2-Medien"));
        auto cassettes = Open(QStringLiteral("TVX2-Kassetten"));
        auto dvds = Open(QStringLiteral("TVX2-ExtMedien"));
        auto internal = Open(QStringLiteral("TVX2-IntMedien"));
        auto recordings = Open(QStringLiteral("TVX2-Aufnahmen"));
        auto files = Open(QStringLiteral("TVX2-AufnDateien"));
        // Declared after the tables, so it is destroyed before them, while the database it refers
        // to is still held.
        engine::Transaction bulk(*media->database());
        for (int m = 0; m < mediaCount; ++m) {
            const int kind = sampleMediumKind(m);
            media->append();
            Set(*media, "MedienArt", kind);
            Set(*media, "Nummer", m + 1);
            Set(*media, "Titel", QStringLiteral("Medium %1").arg(m + 1));
            Set(*media, "Standort", 1);
            media->post();
            // Column 0 is read after the post and links the details and recordings to this medium.
            const int lfdNr = int(media->asInteger(0));
            // DVDs and external data carriers share one details table; only kinds 1 and 2 have
            // their own.
            TMyTable *details = kind == 2 ? cassettes.get() : kind == 1 ? internal.get() : dvds.get();
            details->append();
            Set(*details, "MediumNr", lfdNr);
            if (kind == 2)
                Set(*details, "Laenge", 240 * 60);
            details->post();

            for (int k = 0; k < recordingsPerMedium; ++k) {
                // Runs on across media: m = 1, k = 3 gives 13, hence the title "Das Boot (13)",
                // length 1160 and category 14.
                const int i = m * recordingsPerMedium + k;
                recordings->append();
                Set(*recordings, "MediumNr", lfdNr);
                Set(*recordings, "Index", k);
                // Starts lie 1200 apart and lengths reach at most 1160, so recordings never
                // overlap; the tenth ends by 11960, within a cassette's 14400.
                Set(*recordings, "TimeCode", k * 1200.0);
                Set(*recordings, "Laenge", 1100.0 + (i % 7) * 10);
                Set(*recordings, "VonDatum", (1980 + i % 40) << 16);
                Set(*recordings, "Titel",
                    QStringLiteral("%1 (%2)").arg(sampleTitles()[i % sampleTitles().size()]).arg(i));
                Set(*recordings, "Kategorie", 1 + i % 14);
                // Every fourth recording has a content text and every eighth a comment too; in the
                // others these fields stay unset.
                if (i % 4 == 0)
                    Set(*recordings, "Inhalt",
                        QStringLiteral("Kurzer Inhalt der Aufnahme %1 mit ein paar Worten.").arg(i));
                if (i % 8 == 0)
                    Set(*recordings, "Kommentar", QStringLiteral("Kommentar %1").arg(i));
                recordings->post();
                if (kind == 1 || kind == 4) {
                    files->append();
                    Set(*files, "AufnNr", qlonglong(recordings->asInteger(0)));
                    Set(*files, "Dateiname", QStringLiteral("aufnahme-%1.mkv").arg(i));
                    Set(*files, "Groesse", 700000 + i);
                    files->post();
                }
            }
        }
        bulk.commit();
    }
    // Follows the block's end, when the transaction and the table objects are gone.
    CloseAllTables();
    // Drops all passwords of the session, including any the caller had added, so one must be added
    // again before the tables are opened.
    engine::Session::instance().removeAllPasswords();
    return CurrentDBTablesFolder;
}

} // namespace benchsupport
