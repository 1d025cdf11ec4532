// The check of a catalogue's bytes handed in as they are extracted must say
// what the check of the finished file says, whatever the damage.
#include "StreamedCatalogueCheck.h"
#include "CatalogueCheck.h"
#include "EngineFixture.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

using namespace enginetest;

// The table names, or the message of the error.
template<typename Check> QString outcome(Check &&check)
{
    try {
        return check().join(QLatin1Char(','));
    } catch (const engine::EngineError &e) {
        return QStringLiteral("error %1: %2").arg(e.code()).arg(e.message());
    }
}

// Hands the bytes over as an extraction would, in small blocks.
QString streamed(const QByteArray &bytes, const QString &file, qint64 announced = -1)
{
    engine::StreamedCatalogueCheck check(announced < 0 ? bytes.size() : announced, file);
    for (qsizetype at = 0; at < bytes.size(); at += 4096)
        check.append(bytes.constData() + at, qMin<qsizetype>(4096, bytes.size() - at));
    return outcome([&] { return check.result(); });
}

class StreamedCatalogueCheckTest : public EngineTest
{
protected:
    // A catalogue of a few hundred pages whose index pages lie out of the
    // order of the table's, as a grown catalogue's do.
    QByteArray grownCatalogue()
    {
        {
            auto titles = openTable("Titel");
            engine::Transaction bulk(*titles->database());
            for (int i = 0; i < 3000; ++i) {
                titles->append();
                titles->setValue(1, QString::number((i * 7919) % 10007, 36).repeated(3).left(10));
                titles->setValue(7, QStringLiteral("Notiz %1 ").arg(i).repeated(8));
                titles->post();
            }
            bulk.commit();
        }
        return readBytes(engine::Database::catalogueFile(folder));
    }
};

} // namespace

TEST_F(StreamedCatalogueCheckTest, SaysWhatTheCheckOfTheFinishedFileSays)
{
    const QByteArray real = grownCatalogue();
    const int page = (quint8(real[16]) << 8) | quint8(real[17]);
    ASSERT_GT(real.size(), 100 * page);
    const qsizetype half = real.size() / page / 2 * page;
    QByteArray flipped = real;
    for (qsizetype i = half; i < half + 12; ++i) // a page's header
        flipped[i] = char(~flipped[i]);
    QByteArray foreign = real;
    foreign[68] = char(foreign[68] + 1); // another application id
    QList<testsupport::DamagedCopy> cases = testsupport::damagedCopies(real);
    cases += { { "whole", real }, { "a page changed", flipped }, { "another program's", foreign },
        { "empty", QByteArray() }, { "no database", QByteArray("SQLite format 3").repeated(400) } };
    const QString file = temp.path() + QStringLiteral("/Katalog.DB");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(file, c.bytes);
        const QString expected = outcome([&] { return engine::VerifyCatalogue(file); });
        EXPECT_EQ(streamed(c.bytes, file).toStdString(), expected.toStdString());
        if (c.bytes == real)
            EXPECT_EQ(expected, "Titel,Links");
        else
            EXPECT_TRUE(expected.startsWith("error ")) << expected.toStdString();
    }
}

TEST_F(StreamedCatalogueCheckTest, AFileCutShortIsCheckedAsTheBytesThatCame)
{
    const QByteArray real = grownCatalogue();
    const QString file = temp.path() + QStringLiteral("/Katalog.DB");
    writeBytes(file, real.left(real.size() / 2));
    const std::string half = outcome([&] { return engine::VerifyCatalogue(file); }).toStdString();
    EXPECT_TRUE(
        QString::fromStdString(half).startsWith(QStringLiteral("error %1: ").arg(engine::ErrorCode::Damaged)))
        << half;
    // The writer stops half-way and says the bytes are all in.
    {
        engine::StreamedCatalogueCheck check(real.size(), file);
        check.append(real.constData(), real.size() / 2);
        EXPECT_EQ(outcome([&] { return check.result(); }).toStdString(), half);
    }
    // Bytes past the announced size are not taken.
    EXPECT_EQ(streamed(real, file, real.size() / 2).toStdString(), half);
    // A writer that gives up never finishes: nothing waits for the rest.
    {
        engine::StreamedCatalogueCheck check(real.size(), file);
        check.append(real.constData(), 8192);
    }
}

TEST_F(StreamedCatalogueCheckTest, ChecksOfTwoFilesAtOnceKeepTheirOwnBytes)
{
    const QByteArray real = grownCatalogue();
    const QString file = temp.path() + QStringLiteral("/Katalog.DB");
    engine::StreamedCatalogueCheck good(real.size(), file);
    engine::StreamedCatalogueCheck zeroed(real.size(), file);
    const QByteArray zeros(real.size() - 4096, '\0');
    for (qsizetype at = 0; at < real.size(); at += 4096) {
        const qsizetype n = qMin<qsizetype>(4096, real.size() - at);
        good.append(real.constData() + at, n);
        zeroed.append(at == 0 ? real.constData() : zeros.constData(), n);
    }
    EXPECT_EQ(outcome([&] { return good.result(); }), "Titel,Links");
    EXPECT_TRUE(outcome([&] { return zeroed.result(); }).startsWith("error "));
}
