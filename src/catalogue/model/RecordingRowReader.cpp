#include "RecordingRowReader.h"

#include "CatalogueSchema.h"
#include "RecordingTitles.h"
#include "TAufnInfo.h"

#include "Database.h"
#include "TableReader.h"

#include <QThread>

#include <algorithm>
#include <limits>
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

// A part's share of the numbers below which another part costs more (its
// connection reads the whole schema) than it saves.
constexpr std::int64_t leastNumbersPerPart = 4096;
constexpr int mostParts = 3;
// The page cache of a part's connection: a forward read visits each page
// once; the interior pages of each batch's search are what it keeps.
constexpr int partCacheKiB = 128;

int forcedParts = 0;

} // namespace

void RecordingRowReader::ForceParts(int parts)
{
    forcedParts = std::max(0, parts);
}

int RecordingRowReader::PartsFor(std::int64_t low, std::int64_t high)
{
    const std::int64_t numbers = high >= low ? high - low + 1 : 0;
    if (forcedParts > 0)
        return int(std::clamp<std::int64_t>(numbers, 1, forcedParts));
    // The loading thread keeps a processor of its own; the processors are
    // those the program may run on, not all the machine has.
    const int spare = QThread::idealThreadCount() - 1;
    return int(
        std::clamp<std::int64_t>(std::min<std::int64_t>(spare, numbers / leastNumbersPerPart), 1, mostParts));
}

RecordingRowReader::RecordingRowReader(
    engine::Database &database, const QStringList &paddedArticles, bool titleSort)
    : RecordingRowReader(database, titleSort)
{
    GiveArticles(paddedArticles);
}

RecordingRowReader::RecordingRowReader(engine::Database &database, bool titleSort)
    : m_titleSort(titleSort)
{
    const auto [low, high] = engine::TableReader::keyBounds(database, TableNames::Aufnahmen);
    const int parts = PartsFor(low, high);
    const std::int64_t numbers = high - low + 1;
    for (int i = 0; i < parts; ++i) {
        auto part = std::make_unique<Part>();
        part->recordings
            = std::make_unique<engine::TableReader>(database, TableNames::Aufnahmen, RecordingColumns());
        part->files = std::make_unique<engine::TableReader>(database, TableNames::AufnDateien,
            QStringList { QStringLiteral("AufnNr"), QStringLiteral("Dateiname"), QStringLiteral("Groesse") });
        if (parts > 1) {
            // The last part is open-ended, as a single reader would be.
            const std::int64_t from = low + numbers * i / parts;
            const std::int64_t to = i == parts - 1 ? std::numeric_limits<std::int64_t>::max()
                                                   : low + numbers * (i + 1) / parts - 1;
            part->recordings->setKeyRange(from, to);
            part->files->setKeyRange(from, to);
        }
        part->expectedRows = size_t(std::max<std::int64_t>(0, numbers / parts));
        part->recordings->setCacheKiB(partCacheKiB);
        part->files->setCacheKiB(partCacheKiB);
        part->recordings->shareConnectionWith(*part->files);
        m_parts.push_back(std::move(part));
    }
    try {
        for (const std::unique_ptr<Part> &part : m_parts)
            part->thread = std::thread([this, p = part.get()] { run(*p); });
    } catch (...) {
        stop();
        throw;
    }
}

void RecordingRowReader::GiveArticles(const QStringList &paddedArticles)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_articlesGiven)
            return;
        m_articles = TitleArticles(paddedArticles);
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

bool RecordingRowReader::cancelled()
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void RecordingRowReader::splitTitle(TAufnInfo &r) const
{
    const qsizetype article = m_articles.Length(r.Titel);
    if (article > 0) {
        r.Artikel = r.Titel.left(article - 1);
        r.Titel.remove(0, article);
    }
}

void RecordingRowReader::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_ready.notify_all();
    for (const std::unique_ptr<Part> &part : m_parts) {
        if (part->thread.joinable())
            part->thread.join();
    }
}

RecordingRowReader::~RecordingRowReader()
{
    stop();
    for (const std::unique_ptr<Part> &part : m_parts) {
        for (const auto &chunk : part->chunks) {
            for (const LoadedRecording &row : chunk)
                delete row.recording;
        }
    }
}

void RecordingRowReader::publish(Part &part, std::vector<LoadedRecording> &rows, bool last)
{
    {
        std::lock_guard lock(m_mutex);
        if (!rows.empty())
            part.chunks.push_back(std::move(rows));
        if (last)
            part.done = true;
    }
    m_ready.notify_all();
    rows = {};
    if (!last)
        rows.reserve(chunkRows);
}

void RecordingRowReader::run(Part &part)
{
    try {
        if (!read(part))
            return;
    } catch (...) {
        {
            std::lock_guard lock(m_mutex);
            part.failure = std::current_exception();
            part.done = true;
        }
        m_ready.notify_all();
        return;
    }
    sort(part);
}

bool RecordingRowReader::read(Part &part)
{
    // The file rows first, apart: a reader holds the file's read lock only
    // while a batch of one table is read, so a write on the database's
    // connection waits for one batch at most and never for a read that
    // waits for it in turn.
    struct FileRow
    {
        qint64 number;
        QString name;
        qint64 size;
    };
    std::vector<FileRow> fileRows;
    while (part.files->next())
        fileRows.push_back({ part.files->asInteger(0), part.files->asString(1), part.files->asInteger(2) });
    part.files.reset();
    size_t nextFile = 0;

    std::vector<LoadedRecording> rows;
    rows.reserve(chunkRows);
    // The rows not yet handed out are this reader's: a read that fails (a
    // damaged page) frees them.
    struct FreeUnpublished
    {
        std::vector<LoadedRecording> &rows;
        ~FreeUnpublished()
        {
            for (const LoadedRecording &row : rows)
                delete row.recording;
        }
    } freeUnpublished { rows };
    // Rows read before the articles came keep their whole title until they
    // do; none is handed out before it is split. They are never more than
    // the chunk that waits for them.
    bool haveArticles = HasArticles();
    const auto splitWhenGiven = [&] {
        if (!awaitArticles())
            return false;
        for (const LoadedRecording &row : rows) {
            splitTitle(*row.recording);
            appendKey(part, *row.recording, m_titleSort);
        }
        haveArticles = true;
        return true;
    };
    const engine::TableReader &t = *part.recordings;
    while (part.recordings->next()) {
        LoadedRecording row;
        auto r = std::make_unique<TAufnInfo>();
        r->Titel = t.asString(Titel);
        if (haveArticles) {
            splitTitle(*r);
            appendKey(part, *r, m_titleSort);
        }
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
        row.recording = r.release();
        rows.push_back(row);
        if (rows.size() == chunkRows) {
            if (!haveArticles && !splitWhenGiven()) {
                publish(part, rows, true);
                return false;
            }
            if (!part.keysReserved)
                reserveKeys(part);
            publish(part, rows, false);
            if (cancelled())
                return false;
        }
    }
    fileRows = {};
    const bool complete = haveArticles || splitWhenGiven();
    publish(part, rows, true);
    part.recordings.reset();
    return complete;
}

void RecordingRowReader::reserveKeys(Part &part)
{
    // Grown by doubling, the keys of a hundred thousand titles would leave
    // megabytes unused and copy them twice over.
    part.keysReserved = true;
    if (part.expectedRows <= part.keyed.size())
        return;
    const double perRow = double(part.keys.size()) / double(part.keyed.size());
    part.keys.reserve(size_t(perRow * 1.125 * double(part.expectedRows)) + 64);
    part.keyed.reserve(part.expectedRows);
}

void RecordingRowReader::appendKey(Part &part, const TAufnInfo &r, bool titleSort)
{
    std::vector<char16_t> &keys = part.keys;
    const auto append
        = [&keys](QStringView text) { keys.insert(keys.end(), text.utf16(), text.utf16() + text.size()); };
    const size_t start = keys.size();
    if (HasTitleLineBreaks(r.Titel) || HasTitleLineBreaks(r.Artikel)) {
        append(TitleOrderKey(r.Artikel, r.Titel, titleSort));
    } else if (r.Artikel.isEmpty()) {
        append(r.Titel);
    } else if (titleSort) {
        append(r.Titel);
        append(u", ");
        append(r.Artikel);
    } else {
        append(r.Artikel);
        append(u" ");
        append(r.Titel);
    }
    part.keyed.push_back(
        { std::uint32_t(start), std::uint32_t(keys.size() - start), std::uint32_t(part.keyed.size()) });
}

void RecordingRowReader::sort(Part &part)
{
    if (cancelled())
        return;
    const char16_t *base = part.keys.data();
    // Equal titles keep their order of loading (by number): the sequence
    // decides, so the sort needs no buffer of its own.
    try {
        std::sort(part.keyed.begin(), part.keyed.end(), [base](const Keyed &a, const Keyed &b) {
            const int order = CompareTitleOrderKeys(
                QStringView(base + a.offset, a.length), QStringView(base + b.offset, b.length));
            return order < 0 || (order == 0 && a.sequence < b.sequence);
        });
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_sortFailure = std::current_exception();
    }
    bool last = false;
    {
        std::lock_guard lock(m_mutex);
        last = ++m_partsSorted == int(m_parts.size());
    }
    if (!last)
        return;
    // Every other part is sorted and its thread done with its keys.
    try {
        if (!m_sortFailure)
            merge();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        m_sortFailure = std::current_exception();
    }
    {
        std::lock_guard lock(m_mutex);
        m_merged = true;
    }
    m_ready.notify_all();
}

void RecordingRowReader::merge()
{
    const size_t count = m_parts.size();
    std::vector<std::uint32_t> offsets(count, 0);
    size_t total = 0;
    for (size_t p = 0; p < count; ++p) {
        offsets[p] = std::uint32_t(total);
        total += m_parts[p]->keyed.size();
    }
    std::vector<std::uint32_t> order;
    order.reserve(total);
    std::vector<size_t> at(count, 0);
    const auto key = [this](size_t p, size_t i) {
        const Part &part = *m_parts[p];
        const Keyed &k = part.keyed[i];
        return QStringView(part.keys.data() + k.offset, k.length);
    };
    for (;;) {
        // Of equal titles, the earlier part's (smaller numbers) comes first.
        size_t best = count;
        for (size_t p = 0; p < count; ++p) {
            if (at[p] < m_parts[p]->keyed.size()
                && (best == count || CompareTitleOrderKeys(key(p, at[p]), key(best, at[best])) < 0))
                best = p;
        }
        if (best == count)
            break;
        order.push_back(offsets[best] + m_parts[best]->keyed[at[best]].sequence);
        ++at[best];
    }
    for (const std::unique_ptr<Part> &part : m_parts) {
        part->keyed = {};
        part->keys = {};
    }
    m_order = std::move(order);
}

bool RecordingRowReader::take(std::vector<LoadedRecording> &rows)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        Part &part = *m_parts[m_taking];
        m_ready.wait(lock, [&part] { return !part.chunks.empty() || part.done; });
        if (!part.chunks.empty()) {
            rows = std::move(part.chunks.front());
            part.chunks.pop_front();
            return true;
        }
        if (part.failure)
            std::rethrow_exception(part.failure);
        if (m_taking + 1 == m_parts.size())
            return false;
        ++m_taking;
    }
}

std::vector<std::uint32_t> RecordingRowReader::titleOrder()
{
    std::unique_lock lock(m_mutex);
    const auto failed = [this]() -> std::exception_ptr {
        for (const std::unique_ptr<Part> &part : m_parts) {
            if (part->done && part->failure)
                return part->failure;
        }
        return nullptr;
    };
    m_ready.wait(lock, [&] { return m_merged || failed(); });
    if (const std::exception_ptr failure = failed())
        std::rethrow_exception(failure);
    if (m_sortFailure)
        std::rethrow_exception(m_sortFailure);
    return std::move(m_order);
}
