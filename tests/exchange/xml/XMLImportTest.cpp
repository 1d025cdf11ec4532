#include "XmlTestFixture.h"

#include "ChangeHub.h"
#include "Database.h"
#include "Sqlite.h"
#include "TableWrites.h"

#include <QLocale>

namespace {

QString Golden(const char *name)
{
    return QStringLiteral(TVX_XML_DATA "/") + QLatin1String(name);
}

const char *const Header = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n";

class XMLImportTest : public XmlTestFixture
{
protected:
    void SetUp() override { OpenNewDatabase(QStringLiteral("Ziel")); }

    // Everything the import may write, counted in the tables.
    static QList<qint64> TableCounts()
    {
        QList<qint64> counts;
        for (const char *name : { "TVX2-Medien", "TVX2-Aufnahmen", "TVX2-Kassetten", "TVX2-ExtMedien",
                 "TVX2-IntMedien", "TVX2-Kategorien", "TVX2-Klassen", "TVX2-Standorte", "TVX2-Projekte",
                 "TVX2-Szenen", "TVX2-Musik", "TVX2-Stw_Infos" })
            counts << Rows(QString::fromLatin1(name));
        return counts;
    }

    QString FileWith(const QByteArray &body, const char *name = "eingabe.xml")
    {
        const QString path = File(QString::fromLatin1(name));
        Write(path, QByteArray(Header) + body);
        return path;
    }

    void FailOn(const char *table, const char *operation, int afterRows)
    {
        auto db = ModelTable(QString::fromLatin1(table))->database();
        db->connection().exec(QStringLiteral("CREATE TRIGGER \"fail_it\" BEFORE %2 ON \"%1\" WHEN (SELECT "
                                             "count(*) FROM \"%1\") >= %3 BEGIN SELECT RAISE(ABORT, 'injected "
                                             "failure'); END")
                                  .arg(QLatin1String(table), QLatin1String(operation))
                                  .arg(afterRows));
    }

    TMediumInfo *AddCassette(const QString &prefix, int number)
    {
        TMediumInfo *medium = NewMediumInfo(MediumKindCassette);
        medium->Praefix = prefix;
        medium->Nummer = number;
        InsertMedium(medium);
        return medium;
    }
};

// Written, read into an empty database and written again: the same bytes.
TEST_F(XMLImportTest, EachGoldenFileReadsBackToItself)
{
    QString error;
    // A display option of the database, not a value of the file.
    DatabaseSettings.ExtraInUse[0] = true;
    ASSERT_FALSE(ImportDatenbankXML(Golden("datenbank.xml"), error)) << error.toStdString();
    ExportDatenbankXML(File(QStringLiteral("d.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("d.xml"))), Read(Golden("datenbank.xml"))));

    OpenNewDatabase(QStringLiteral("Ziel2"));
    ConfigureDatabase();
    ImportProjectMode = 2;
    ImportLocationMode = 2;
    ASSERT_FALSE(ImportMedienXML(Golden("medien.xml"), error)) << error.toStdString();
    ExportMedienXML({ MediumByNumber(QStringLiteral("AB"), 12), MediumByNumber(QStringLiteral("DV"), 3) },
        File(QStringLiteral("m.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("m.xml"))), Read(Golden("medien.xml"))));

    OpenNewDatabase(QStringLiteral("Ziel3"));
    ConfigureDatabase();
    TMediumInfo *cassette = AddCassette(QStringLiteral("AB"), 12);
    TAufnInfo *recording = nullptr;
    ASSERT_FALSE(ImportAufnahmenXML(Golden("aufnahme.xml"), cassette, recording, error)) << error.toStdString();
    ASSERT_NE(recording, nullptr);
    ExportAufnahmeXML(recording, File(QStringLiteral("a.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("a.xml"))), Read(Golden("aufnahme.xml"))));
}

TEST_F(XMLImportTest, TheSampleCatalogueRoundTrips)
{
    OpenNewDatabase(QStringLiteral("Probe"), 120, 10);
    ExportDatenbankXML(File(QStringLiteral("probe.xml")));
    OpenNewDatabase(QStringLiteral("Leer"));
    QString error;
    ASSERT_FALSE(ImportDatenbankXML(File(QStringLiteral("probe.xml")), error)) << error.toStdString();
    EXPECT_EQ(MediaByLfdNr().Count(), 120);
    EXPECT_EQ(RecordingsByLfdNr().Count(), 1200);
    ExportDatenbankXML(File(QStringLiteral("zurueck.xml")));
    EXPECT_TRUE(SameBytes(Read(File(QStringLiteral("zurueck.xml"))), Read(File(QStringLiteral("probe.xml")))));
    // What was imported is in the tables, not only in memory.
    EXPECT_EQ(Rows(QStringLiteral("TVX2-Aufnahmen")), 1200);
}

} // namespace
