#include "RecordingRowReader.h"

#include "CatalogueSchema.h"
#include "RecordingTitles.h"
#include "TAufnInfo.h"

#include "Database.h"
#include "TableReader.h"

#include <algorithm>
#include <numeric>

namespace {

// The columns in the order the reader asks for them.
enum Column {
    LfdNr,
    MediumNr,
    Index,
    TimeFormat,
    TimeCode,
    Laenge,
    VonDatum,
    BisDatum,
    Titel,
    Kategorie,
    Klasse,
    AufnGeraet,
    TonInfo,
    BildInfo,
    BildQualitaet,
    TonQualitaet,
    TonKanalA,
    TonKanalB,
    AufnOpts,
    Generation,
    ExtraTextA,
    ExtraTextB,
    ExtraTextC,
    ExtraTextD,
    TechInfos,
    Inhalt,
    Kommentar,
};

QStringList RecordingColumns()
{
    return { QStringLiteral("LfdNr"), QStringLiteral("MediumNr"), QStringLiteral("Index"),
        QStringLiteral("TimeFormat"), QStringLiteral("TimeCode"), QStringLiteral("Laenge"),
        QStringLiteral("VonDatum"), QStringLiteral("BisDatum"), QStringLiteral("Titel"),
        QStringLiteral("Kategorie"), QStringLiteral("Klasse"), QStringLiteral("AufnGeraet"),
        QStringLiteral("TonInfo"), QStringLiteral("BildInfo"), QStringLiteral("BildQualitaet"),
        QStringLiteral("TonQualitaet"), QStringLiteral("TonKanalA"), QStringLiteral("TonKanalB"),
        QStringLiteral("AufnOpts"), QStringLiteral("Generation"), QStringLiteral("ExtraTextA"),
        QStringLiteral("ExtraTextB"), QStringLiteral("ExtraTextC"), QStringLiteral("ExtraTextD"),
        QStringLiteral("TechInfos"), QStringLiteral("Inhalt"), QStringLiteral("Kommentar") };
}

// Rows handed over at a time: enough that the threads rarely meet at the
// lock, few enough that the loader starts early.
constexpr size_t chunkRows = 2048;

} // namespace

RecordingRowReader::RecordingRowReader(
    engine::Database &database, const QStringList &paddedArticles, bool titleSort)
    : m_recordings(std::make_unique<engine::TableReader>(database, TableNames::Aufnahmen, RecordingColumns()))
    , m_files(std::make_unique<engine::TableReader>(database, TableNames::AufnDateien,
          QStringList { QStringLiteral("AufnNr"), QStringLiteral("Dateiname"), QStringLiteral("Groesse") }))
    , m_articles(paddedArticles)
    , m_titleSort(titleSort)
{
    m_thread = std::thread([this] { run(); });
}

RecordingRowReader::~RecordingRowReader()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_ready.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    for (const auto &chunk : m_chunks) {
        for (const LoadedRecording &row : chunk)
            delete row.recording;
    }
}

void RecordingRowReader::publish(std::vector<LoadedRecording> &rows, bool last)
{
    {
        std::lock_guard lock(m_mutex);
        if (!rows.empty())
            m_chunks.push_back(std::move(rows));
        if (last)
            m_done = true;
    }
    m_ready.notify_all();
    rows = {};
    rows.reserve(chunkRows);
}

void RecordingRowReader::run()
{
    try {
        std::vector<LoadedRecording> rows;
        rows.reserve(chunkRows);
        bool haveFile = m_files->next();
        while (m_recordings->next()) {
            LoadedRecording row;
            auto r = std::make_unique<TAufnInfo>();
            const engine::TableReader &t = *m_recordings;
            QString text = t.asString(Titel);
            const qsizetype article = ArticleLength(m_articles, text);
            if (article > 0) {
                r->Artikel = text.left(article - 1);
                text.remove(0, article);
            }
            r->Titel = std::move(text);
            r->LfdNr = qint32(t.asInteger(LfdNr));
            r->Index = qint32(t.asInteger(Index));
            r->TimeFormat = qint32(t.asInteger(TimeFormat));
            r->TimeCode = t.asFloat(TimeCode);
            r->Laenge = t.asFloat(Laenge);
            r->VonDatum = TPartialDate(t.asInteger(VonDatum));
            r->BisDatum = TPartialDate(t.asInteger(BisDatum));
            r->AufnOpts = quint32(t.asInteger(AufnOpts));
            r->Generation = qint32(t.asInteger(Generation));
            r->ExtraTextA = t.asString(ExtraTextA);
            r->ExtraTextB = t.asString(ExtraTextB);
            r->ExtraTextC = t.asString(ExtraTextC);
            r->ExtraTextD = t.asString(ExtraTextD);
            r->TechInfos = t.asString(TechInfos);
            r->Inhalt = t.asString(Inhalt);
            r->Kommentar = t.asString(Kommentar);
            row.mediumNr = qint32(t.asInteger(MediumNr));
            row.kategorie = int(t.asInteger(Kategorie));
            for (int i = 0; i < 8; ++i)
                row.lookups[i] = int(t.asInteger(Klasse + i));

            // Both tables come in number order: the file rows alongside.
            while (haveFile && m_files->asInteger(0) < r->LfdNr)
                haveFile = m_files->next();
            if (haveFile && m_files->asInteger(0) == r->LfdNr) {
                row.hasFile = true;
                row.fileName = m_files->asString(1);
                row.fileSize = m_files->asInteger(2);
            }
            const QString key = TitleOrderKey(r->Artikel, r->Titel, m_titleSort);
            m_keyed.push_back(
                { std::uint32_t(m_keys.size()), std::uint32_t(key.size()), std::uint32_t(m_keyed.size()) });
            m_keys.insert(m_keys.end(), key.utf16(), key.utf16() + key.size());
            row.recording = r.release();
            rows.push_back(std::move(row));
            if (rows.size() == chunkRows) {
                publish(rows, false);
                std::lock_guard lock(m_mutex);
                if (m_cancelled)
                    break;
            }
        }
        publish(rows, true);
        m_recordings.reset();
        m_files.reset();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
        m_done = true;
        m_ready.notify_all();
        return;
    }
    sort();
}

void RecordingRowReader::sort()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
    }
    m_keys.shrink_to_fit();
    const char16_t *base = m_keys.data();
    // Equal titles keep their order of loading (by number).
    try {
        std::stable_sort(m_keyed.begin(), m_keyed.end(), [base](const Keyed &a, const Keyed &b) {
            return CompareTitleOrderKeys(
                       QStringView(base + a.offset, a.length), QStringView(base + b.offset, b.length))
                < 0;
        });
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
        m_sorted = true;
        m_ready.notify_all();
        return;
    }
    m_keys = {};
    std::lock_guard lock(m_mutex);
    m_sorted = true;
    m_ready.notify_all();
}

bool RecordingRowReader::take(std::vector<LoadedRecording> &rows)
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return !m_chunks.empty() || m_done; });
    if (!m_chunks.empty()) {
        rows = std::move(m_chunks.front());
        m_chunks.pop_front();
        return true;
    }
    if (m_failure)
        std::rethrow_exception(m_failure);
    return false;
}

std::vector<std::uint32_t> RecordingRowReader::titleOrder()
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_sorted || (m_done && m_failure); });
    if (m_failure)
        std::rethrow_exception(m_failure);
    std::vector<std::uint32_t> order;
    order.reserve(m_keyed.size());
    for (const Keyed &k : m_keyed)
        order.push_back(k.sequence);
    m_keyed = {};
    return order;
}
