/*
 * Loads one generated catalogue six times and checks that the model comes out the same however the
 * rows were split for reading. The test forces a part count, opens settings and files, and turns
 * the loaded media and recordings into one text whose SHA-256 is compared with a fixed value. Half
 * of the passes switch title sorting on after loading and split the articles anew, so there are
 * two fixed values. The part count, the settings and the open database are shared program state,
 * which each pass and the teardown put back.
 */
#include "SampleCatalogue.h"

#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "MediaModel.h"
#include "ProgramSettings.h"
#include "RecordingRowReader.h"
#include "RecordingTitles.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TKategorie.h"
#include "TMediumInfo.h"
#include "TSortList.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace {

// What the views show of the loaded catalogue, in their orders: the media
// in number order with their recordings in position order, and every
// recording in title order with the values loading reads.
QByteArray ModelText()
{
    QString text;
    const TSortList &media = MediaInNumberOrder();
    for (int i = 0; i < media.Count(); ++i) {
        const TMediumInfo *medium = media.Item<TMediumInfo>(i);
        text += QStringLiteral("M %1 %2 %3:").arg(medium->LfdNr).arg(medium->Nummer).arg(medium->Titel);
        for (int k = 0; k < medium->AufnListe.Count(); ++k)
            text += QStringLiteral(" %1").arg(medium->AufnListe.Item<TAufnInfo>(k)->LfdNr);
        text += QLatin1Char('\n');
    }
    const TSortList &titles = RecordingsByTitle();
    for (int i = 0; i < titles.Count(); ++i) {
        const TAufnInfo *r = titles.Item<TAufnInfo>(i);
        // The digests cover this exact layout, so changing a field, its order or a separator
        // changes both expected values. A recording without medium or category prints -2 in that
        // place.
        text += QStringLiteral("R %1 [%2] [%3] %4 %5 %6 %7 %8 %9 [%10] [%11] [%12] %13 [%14]\n")
                    .arg(r->LfdNr)
                    .arg(r->Artikel, r->Titel)
                    .arg(r->Medium ? r->Medium->LfdNr : -2)
                    .arg(r->Index)
                    .arg(r->TimeCode)
                    .arg(r->Laenge)
                    .arg(qint64(r->VonDatum))
                    .arg(r->Kategorie ? r->Kategorie->LfdNr : -2)
                    .arg(r->Inhalt, r->Kommentar, r->Dateiname)
                    .arg(r->Groesse)
                    .arg(RecordingListText(r));
    }
    return text.toUtf8();
}

class LoadedModelDigestTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The files are closed before the member folder is destroyed, also when an assertion left
        // a pass halfway. After a full run they are closed already, so this is a second close.
        CloseDatabaseFiles();
        SetCurrentDatabase(QString(), QString());
    }

    QTemporaryDir folder;
};

// The sample catalogue of the benchmarks, loaded, must give the model it
// gave before loading was made faster, byte for byte, however many parts
// its recordings are read in.
TEST_F(LoadedModelDigestTest, SampleCatalogueLoadsToTheSameModel)
{
    const QString databaseFolder = folder.filePath(QStringLiteral("Probe")) + QLatin1Char('/');
    MakeSampleCatalogue(databaseFolder, QStringLiteral("Probe"), 300, 10);
    const QString tables = CurrentDBTablesFolder;
    for (const int parts : { 1, 2, 3 })
        for (const bool titleSort : { false, true }) {
            SCOPED_TRACE(testing::Message() << parts << " parts");
            RecordingRowReader::ForceParts(parts);
            OpenDatabaseIni(databaseFolder, QStringLiteral("Probe"));
            ASSERT_EQ(OpenDatabaseFiles(tables), OpenResultOK) << OpenErrorMessage.toStdString();
            // 300 media with 10 recordings each make 3000. A wrong count is reported here, before
            // the digest could only say that something differs.
            ASSERT_EQ(RecordingsByLfdNr().Count(), 3000);
            if (titleSort) {
                DatabaseSettings.TitleSort = true;
                ResplitArticles();
            }
            const QByteArray text = ModelText();
            const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex();
            const char *expected = titleSort
                ? "654d6165d1d35b5129ca86dcf07a636eb2415be9811bd396a1cf5b6bf952769a"
                : "f129d3a17003812dce98d624a9bd9691380e3ea41539b898b454088d6e903059";
            // A digest does not show what changed, so a mismatch prints the first 1500 bytes of
            // the text.
            EXPECT_EQ(digest.toStdString(), expected) << text.left(1500).toStdString();
            DatabaseSettings.TitleSort = false;
            CloseDatabaseFiles();
        }
    RecordingRowReader::ForceParts(0);
}

} // namespace
