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
    : RecordingRowReader(database, titleSort)
{
    GiveArticles(paddedArticles);
}

RecordingRowReader::RecordingRowReader(engine::Database &database, bool titleSort)
    : m_recordings(std::make_unique<engine::TableReader>(database, TableNames::Aufnahmen, RecordingColumns()))
    , m_files(std::make_unique<engine::TableReader>(database, TableNames::AufnDateien,
          QStringList { QStringLiteral("AufnNr"), QStringLiteral("Dateiname"), QStringLiteral("Groesse") }))
    , m_titleSort(titleSort)
{
    m_recordings->shareConnectionWith(*m_files);
    m_thread = std::thread([this] { run(); });
}

void RecordingRowReader::GiveArticles(const QStringList &paddedArticles)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_articlesGiven)
            return;
        m_articles = paddedArticles;
        m_articlesGiven = true;
    }
    m_ready.notify_all();
}

bool RecordingRowReader::HasArticles()
{
    std::lock_guard lock(m_mutex);
    return m_articlesGiven;
}

bool RecordingRowReader::awaitArticles()
{
    std::unique_lock lock(m_mutex);
    m_ready.wait(lock, [this] { return m_articlesGiven || m_cancelled; });
    return !m_cancelled;
}

void RecordingRowReader::splitTitle(TAufnInfo &r) const
{
    const qsizetype article = ArticleLength(m_articles, r.Titel);
    if (article > 0) {
        r.Artikel = r.Titel.left(article - 1);
        r.Titel.remove(0, article);
    }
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
        // The file rows first, apart: a reader holds the file's read lock
        // only while a batch of one table is read, so a write on the
        // database's connection waits for one batch at most and never for
        // a read that waits for it in turn.
        struct FileRow
        {
            qint64 number;
            QString name;
            qint64 size;
        };
        std::vector<FileRow> fileRows;
        while (m_files->next())
            fileRows.push_back({ m_files->asInteger(0), m_files->asString(1), m_files->asInteger(2) });
        m_files.reset();
        size_t nextFile = 0;

        std::vector<TAufnInfo *> all;
        std::vector<LoadedRecording> rows;
        rows.reserve(chunkRows);
        // Rows read before the articles came keep their whole title until
        // they do; none is handed out before it is split.
        bool haveArticles = HasArticles();
        const auto splitWhenGiven = [&] {
            if (!awaitArticles())
                return false;
            for (TAufnInfo *r : all)
                splitTitle(*r);
            haveArticles = true;
            return true;
        };
        while (m_recordings->next()) {
            LoadedRecording row;
            auto r = std::make_unique<TAufnInfo>();
            const engine::TableReader &t = *m_recordings;
            r->Titel = t.asString(Titel);
            if (haveArticles)
                splitTitle(*r);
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
            while (nextFile < fileRows.size() && fileRows[nextFile].number < r->LfdNr)
                ++nextFile;
            if (nextFile < fileRows.size() && fileRows[nextFile].number == r->LfdNr) {
                row.hasFile = true;
                r->Dateiname = std::move(fileRows[nextFile].name);
                r->Groesse = fileRows[nextFile].size;
            }
            all.push_back(r.get());
            row.recording = r.release();
            rows.push_back(row);
            if (rows.size() == chunkRows) {
                if (!haveArticles && !splitWhenGiven())
                    break;
                publish(rows, false);
                std::lock_guard lock(m_mutex);
                if (m_cancelled)
                    break;
            }
        }
        fileRows = {};
        if (!haveArticles && !splitWhenGiven()) {
            publish(rows, true);
            return;
        }
        // The last rows wait for the keys: until the loader has them, it
        // touches none of the titles.
        collectKeys(all);
        publish(rows, true);
        m_recordings.reset();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
        m_done = true;
        m_ready.notify_all();
        return;
    }
    sort();
}

void RecordingRowReader::collectKeys(const std::vector<TAufnInfo *> &all)
{
    const auto append
        = [this](QStringView text) { m_keys.insert(m_keys.end(), text.utf16(), text.utf16() + text.size()); };
    size_t total = 0;
    for (const TAufnInfo *r : all)
        total += size_t(r->Artikel.isEmpty() ? r->Titel.size() : r->Artikel.size() + r->Titel.size() + 2);
    m_keys.reserve(total);
    m_keyed.reserve(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const TAufnInfo *r = all[i];
        const size_t start = m_keys.size();
        if (HasTitleLineBreaks(r->Titel) || HasTitleLineBreaks(r->Artikel)) {
            append(TitleOrderKey(r->Artikel, r->Titel, m_titleSort));
        } else if (r->Artikel.isEmpty()) {
            append(r->Titel);
        } else if (m_titleSort) {
            append(r->Titel);
            append(u", ");
            append(r->Artikel);
        } else {
            append(r->Artikel);
            append(u" ");
            append(r->Titel);
        }
        m_keyed.push_back({ std::uint32_t(start), std::uint32_t(m_keys.size() - start), std::uint32_t(i) });
    }
}

void RecordingRowReader::sort()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
    }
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
