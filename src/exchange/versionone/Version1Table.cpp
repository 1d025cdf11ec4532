#include "Version1Table.h"

#include "ParadoxMemoFile.h"
#include "TMyTable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

// pxlib's header declares its C functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace {

void BootPxlib()
{
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    (void)booted;
}

// Counts pxlib's complaints instead of letting it print them. Its texts
// are English and tell a user nothing; a complaint while a table is opened
// or read means the table is damaged, and the table error says so in
// German.
void CountComplaint(pxdoc_t *doc, int /*type*/, const char * /*message*/, void *data)
{
    (void)doc;
    if (data)
        ++*static_cast<int *>(data);
}

// Paradox stores an empty field as bytes that are all zero; every value it
// stores, also a zero or false, has at least one bit set. pxlib 0.6.8 cannot
// be asked: it answers "a value" for the zero bytes of an empty Long, Date
// or automatic number field, -2147483648.
bool IsEmptyField(const char *data, int len)
{
    return std::all_of(data, data + len, [](char c) { return c == 0; });
}

// Whether a file holds, whole, every data block its header counts, as a
// Paradox table always does, and the blocks can hold the records it
// counts. pxlib trusts the header: it follows the chain of data blocks past
// the end of a file cut short, through what its buffer last held, and may
// never come back (an encrypted table does that), so a file that fails
// here is damaged before pxlib sees it.
bool HoldsItsBlocks(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(0x20);
    if (head.size() < 0x20)
        return false;
    const char *h = head.constData();
    const qint64 recordSize = qFromLittleEndian<quint16>(h);
    const qint64 headerSize = qFromLittleEndian<quint16>(h + 2);
    const qint64 blockSize = qint64(quint8(h[5])) * 1024;
    const qint64 records = qFromLittleEndian<quint32>(h + 6);
    const qint64 blocks = qFromLittleEndian<quint16>(h + 0x0C);
    const qint64 firstBlock = qFromLittleEndian<quint16>(h + 0x0E);
    const qint64 lastBlock = qFromLittleEndian<quint16>(h + 0x10);
    if (recordSize <= 0 || headerSize < 0x20 || blockSize <= 6)
        return false;
    if (headerSize + blocks * blockSize > file.size() || firstBlock > blocks || lastBlock > blocks)
        return false;
    return records == 0 || (firstBlock > 0 && blocks * ((blockSize - 6) / recordSize) >= records);
}

// A converter from the table's code page (a DOS or Windows code page number;
// 0 for tables that name none, which version 1 wrote in windows-1252).
class CodePage
{
public:
    explicit CodePage(int number)
    {
        const QByteArray from = "CP" + QByteArray::number(number > 0 ? number : 1252);
        m_cd = iconv_open("UTF-8", from.constData());
        if (m_cd == Invalid())
            m_cd = iconv_open("UTF-8", "CP1252");
    }
    ~CodePage()
    {
        if (m_cd != Invalid())
            iconv_close(m_cd);
    }
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    QString Decode(const QByteArray &bytes) const
    {
        if (bytes.isEmpty())
            return QString();
        if (m_cd == Invalid())
            return QString::fromLatin1(bytes);
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(bytes.size() * 4 + 4, '\0');
        char *in = const_cast<char *>(bytes.constData());
        size_t inLeft = static_cast<size_t>(bytes.size());
        char *outPtr = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                break;
            // A byte the code page leaves undefined: kept as a question mark.
            ++in;
            --inLeft;
            if (outLeft > 0) {
                *outPtr++ = '?';
                --outLeft;
            }
        }
        out.truncate(out.size() - static_cast<qsizetype>(outLeft));
        return QString::fromUtf8(out);
    }

private:
    static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
    iconv_t m_cd;
};

} // namespace

struct TVersion1Table::Private
{
    pxdoc_t *doc = nullptr;
    int complaints = 0;
    qint64 fileSize = 0;
    std::vector<int> offsets;
    std::vector<char> record;
    bool loaded = false;
    std::unique_ptr<CodePage> codePage;
    std::unique_ptr<ParadoxMemoFile> memoFile;

    ~Private()
    {
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
    }

    QByteArray Take(char *value, int size) const
    {
        QByteArray bytes(value, size);
        doc->free(doc, value);
        return bytes;
    }

    // A memo, binary or graphic value: empty when there is none, none when
    // it cannot be read. pxlib reads what the record keeps itself; what the
    // memo file keeps is read by our own reader (see the constructor).
    std::optional<QByteArray> Blob(const pxfield_t &field, char *data) const
    {
        const int len = field.px_flen;
        if (len < ParadoxMemoFile::LeaderSize)
            return std::nullopt;
        const char *leader = data + len - ParadoxMemoFile::LeaderSize;
        const bool graphic = field.px_ftype == pxfGraphic;
        if (ParadoxMemoFile::ReadLeader(leader).length > len - ParadoxMemoFile::LeaderSize) {
            if (!memoFile)
                return std::nullopt;
            return memoFile->Value(
                leader, graphic ? ParadoxMemoFile::Layout::Graphic : ParadoxMemoFile::Layout::Plain);
        }
        char *value = nullptr;
        int mod = 0, size = 0;
        const int result = graphic ? PX_get_data_graphic(doc, data, len, &mod, &size, &value)
                                   : PX_get_data_blob(doc, data, len, &mod, &size, &value);
        if (result == 0)
            return QByteArray();
        if (result < 0 || !value)
            return std::nullopt;
        return Take(value, size);
    }
};

TVersion1Table::TVersion1Table(const QString &folder, const QString &tableName)
    : d(std::make_unique<Private>())
    , m_tableName(tableName)
{
    BootPxlib();
    const QString fileName = tableName + QStringLiteral(".DB");
    const QString path = TableFile(folder, tableName + QStringLiteral(".db"));
    if (path.isEmpty())
        throw ETabError(TabErrorKind::Other, tableName, QString(),
            QStringLiteral("Tabelle \"") + fileName + QStringLiteral("\" nicht gefunden!"));
    d->doc = PX_new();
    if (!d->doc)
        throw ETabError(TabErrorKind::Damaged, tableName, QString(), QStringLiteral("Zu wenig Speicher!"));
    d->doc->errorhandler = CountComplaint;
    d->doc->errorhandler_user_data = &d->complaints;
    d->fileSize = QFileInfo(path).size();
    if (!HoldsItsBlocks(path)) {
        PX_delete(d->doc);
        d->doc = nullptr;
        Damaged();
    }
    if (PX_open_file(d->doc, QFile::encodeName(path).constData()) < 0) {
        PX_delete(d->doc);
        d->doc = nullptr;
        Damaged();
    }
    // pxlib complains while it opens a table whose blocks hold fewer
    // records than its header counts (a file cut short), and opens it all
    // the same.
    CheckComplaints();
    const pxhead_t *head = d->doc->px_head;
    if (head->px_numrecords < 0 || head->px_numfields <= 0 || head->px_recordsize <= 0)
        Damaged();
    if (head->px_primarykeyfields > 0 && TableFile(folder, tableName + QStringLiteral(".px")).isEmpty())
        throw ETabError(
            TabErrorKind::Damaged, tableName, QString(), QStringLiteral("Primary-Index nicht gefunden!"));
    d->codePage = std::make_unique<CodePage>(head->px_doscodepage);
    // The memo file is never handed to pxlib: 0.6.8 overruns its stack
    // while it indexes one (it reads a 12-byte block header into a 9-byte
    // variable), and none of its versions checks a read from a memo file
    // that is cut short. Our reader checks every offset and length.
    const QString memo = TableFile(folder, tableName + QStringLiteral(".mb"));
    if (!memo.isEmpty())
        d->memoFile = std::make_unique<ParadoxMemoFile>(memo);
    int offset = 0;
    for (int i = 0; i < head->px_numfields; ++i) {
        d->offsets.push_back(offset);
        offset += head->px_fields[i].px_flen;
    }
    d->record.assign(static_cast<std::size_t>(std::max(offset, PX_get_recordsize(d->doc))), '\0');
}

void TVersion1Table::Damaged() const
{
    throw ETabError(TabErrorKind::Damaged, m_tableName, QString(),
        QStringLiteral("Tabelle \"") + m_tableName + QStringLiteral(".DB\" ist beschädigt!"));
}

void TVersion1Table::CheckComplaints() const
{
    if (d->complaints > 0)
        Damaged();
}

TVersion1Table::~TVersion1Table() = default;

QString TVersion1Table::TableFile(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty())
        return QString();
    const QDir dir(folder);
    const QStringList entries = dir.entryList({ fileName }, QDir::Files | QDir::CaseSensitive);
    if (!entries.isEmpty())
        return dir.filePath(entries.constFirst());
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

bool TVersion1Table::Exists(const QString &folder, const QString &tableName)
{
    return !TableFile(folder, tableName + QStringLiteral(".db")).isEmpty();
}

int TVersion1Table::FieldCount() const
{
    return d->doc->px_head->px_numfields;
}

QString TVersion1Table::FieldName(int i) const
{
    return QString::fromLatin1(d->doc->px_head->px_fields[i].px_fname);
}

int TVersion1Table::FieldIndex(const QString &name, bool mustExist) const
{
    for (int i = 0; i < FieldCount(); ++i) {
        if (FieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    if (mustExist)
        throw ETabError(TabErrorKind::FieldMissing, m_tableName, name,
            QStringLiteral("Feld \"") + name + QStringLiteral("\" nicht gefunden!"));
    return -1;
}

bool TVersion1Table::IsAutoIncrement(int i) const
{
    return d->doc->px_head->px_fields[i].px_ftype == pxfAutoInc;
}

int TVersion1Table::RecordCount() const
{
    return PX_get_num_records(d->doc);
}

void TVersion1Table::Read(int recno)
{
    d->loaded = false;
    if (recno < 0 || recno >= RecordCount())
        Damaged();
    int deleted = 0;
    pxdatablockinfo_t block {};
    const bool read = PX_get_record2(d->doc, recno, d->record.data(), &deleted, &block) != nullptr;
    CheckComplaints();
    // pxlib reads a block that the end of the file cuts in half without a
    // word and hands out what lies in its buffer; the file holds every block
    // its header counts (checked on opening), but a damaged block chain may
    // name one behind them.
    const qint64 recordSize = d->doc->px_head->px_recordsize;
    if (!read || block.recordpos < 0 || qint64(block.recordpos) + recordSize > d->fileSize)
        Damaged();
    d->loaded = true;
}

bool TVersion1Table::IsNull(int i) const
{
    return !Value(i).isValid();
}

QVariant TVersion1Table::Value(int i) const
{
    if (!d->loaded || i < 0 || i >= FieldCount())
        return QVariant();
    const pxfield_t &field = d->doc->px_head->px_fields[i];
    char *data = d->record.data() + d->offsets[static_cast<std::size_t>(i)];
    const int len = field.px_flen;
    if (IsEmptyField(data, len))
        return QVariant();
    const QVariant value = Decode(field, data);
    CheckComplaints();
    return value;
}

QVariant TVersion1Table::Decode(const pxfield_t &field, char *data) const
{
    const int len = field.px_flen;
    switch (field.px_ftype) {
    case pxfAlpha: {
        char *value = nullptr;
        if (PX_get_data_alpha(d->doc, data, len, &value) <= 0 || !value)
            return QVariant();
        return d->codePage->Decode(d->Take(value, static_cast<int>(qstrlen(value))));
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(d->doc, data, len, &value) <= 0)
            return QVariant();
        return qint64(value);
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(d->doc, data, len, &value) <= 0)
            return QVariant();
        return qint64(value);
    }
    case pxfNumber:
    case pxfCurrency: {
        double value = 0;
        if (PX_get_data_double(d->doc, data, len, &value) <= 0)
            return QVariant();
        return value;
    }
    case pxfLogical: {
        char value = 0;
        if (PX_get_data_byte(d->doc, data, len, &value) <= 0)
            return QVariant();
        return value != 0;
    }
    case pxfDate: {
        long value = 0;
        if (PX_get_data_long(d->doc, data, len, &value) <= 0)
            return QVariant();
        int year = 0, month = 0, day = 0;
        // Paradox counts days from 1 January of year 1.
        PX_SdnToGregorian(value + 1721425L, &year, &month, &day);
        return QDate(year, month, day);
    }
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb: {
        const std::optional<QByteArray> value = d->Blob(field, data);
        if (!value)
            return DamagedMemoText();
        QByteArray bytes = *value;
        // Memos end with a terminating zero in some tables.
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        if (bytes.isEmpty())
            return QVariant();
        return d->codePage->Decode(bytes);
    }
    case pxfBLOb:
    case pxfOLE:
    case pxfGraphic: {
        // A damaged picture or binary value gets the note of a damaged memo
        // as its bytes: whoever looks at the value finds why it is not
        // there, and a reader of pictures takes it as no picture.
        const std::optional<QByteArray> value = d->Blob(field, data);
        if (!value)
            return DamagedMemoText().toUtf8();
        if (value->isEmpty())
            return QVariant();
        return *value;
    }
    case pxfBytes: {
        char *value = nullptr;
        if (PX_get_data_bytes(d->doc, data, len, &value) <= 0 || !value)
            return QVariant();
        return d->Take(value, len);
    }
    default:
        return QVariant();
    }
}

QString TVersion1Table::DamagedMemoText()
{
    return QStringLiteral(
        "<Fehler bei der Daten-Übernahme!>\r\n(Diese Information ist vermutlich auch in der "
        "Quell-Datenbank beschädigt.)");
}
