/*
 * Keeps the tables of a folder in one SQLite file: builds it when asked, checks it, loads what it
 * describes and changes it. Database::open hands out one shared object per folder; its constructor
 * opens the connection and copies the rows of tvx_tables into m_definitions and m_protection, from
 * which later lookups answer without SQL. Creating, widening or dropping a table checks first that
 * the file may be written, changes the file inside a Transaction and touches those maps only after
 * the commit. Transactions nest through savepoints, and a rollback loads both maps again from the
 * file.
 */
#include "Database.h"

#include "CatalogueCheck.h"
#include "CatalogueHeader.h"
#include "Collation.h"
#include "EngineError.h"
#include "Session.h"
#include "Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <signal.h>
#include <unistd.h>

namespace engine {

namespace {

// Opening a catalogue reads nearly all of it (every recording, every
// medium), page by page in b-tree order. Asking the system for the whole
// file at once lets it read ahead in large requests while the tables open,
// instead of waiting for each page in turn. Only a hint: nothing fails
// without it.
void askForTheWholeFile(const QString &file)
{
    // The descriptor only carries the advice. Offset 0 with length 0 means the whole file, and
    // what is read ahead lands in the system's page cache, so it outlives the close.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
    ::close(fd);
}

constexpr int applicationId = int(CatalogueApplicationId);
// Written as user_version into a new file. VerifyOpenCatalogue accepts 1 up to this number, so
// raising it keeps older files acceptable there while a file with a higher number is refused.
constexpr int formatVersion = 1;

using sqlite::quoted;

// Maps each canonical folder to its open Database. The pointers are weak, so the map keeps nothing
// alive: an entry whose object is gone is overwritten by open() or erased by the destructor.
std::map<QString, std::weak_ptr<Database>> &openDatabases()
{
    // Never destroyed: tables freed by other static objects at exit still
    // deregister their database here.
    static auto *databases = new std::map<QString, std::weak_ptr<Database>>;
    return *databases;
}

// Different spellings of one folder must meet in one map entry, or each would get a connection and
// a lock of its own. The work is textual: "/a/b/../c" and "/a/c" both give "/a/c".
QString canonicalFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

// The form under which a table is looked up: "Filme.DB", "FILME" and "filme" all give "filme". The
// loaders lower the names from sqlite_master the same way, so the two can be compared directly.
QString key(const QString &table)
{
    QString name = table;
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    return name.toLower();
}

// These words are stored in every table description. Changing one makes existing catalogues
// unreadable, because deserialise refuses a word that typeFromName does not know; a new type needs
// an entry in both functions and in sqlType.
const char *typeName(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
        return "alpha";
    case FieldType::Short:
        return "short";
    case FieldType::Long:
        return "long";
    case FieldType::Auto:
        return "auto";
    case FieldType::Number:
        return "number";
    case FieldType::Logical:
        return "logical";
    case FieldType::Timestamp:
        return "timestamp";
    case FieldType::Memo:
        return "memo";
    case FieldType::FormattedMemo:
        return "fmtmemo";
    case FieldType::Binary:
        return "binary";
    case FieldType::Graphic:
        return "graphic";
    }
    return "long";
}

// The inverse of typeName, matching the exact spelling. An unknown word returns false and leaves
// type as it was, so the caller must test the result before using it.
bool typeFromName(const QString &name, FieldType &type)
{
    static const std::pair<const char *, FieldType> all[] = {
        { "alpha", FieldType::Alpha },
        { "short", FieldType::Short },
        { "long", FieldType::Long },
        { "auto", FieldType::Auto },
        { "number", FieldType::Number },
        { "logical", FieldType::Logical },
        { "timestamp", FieldType::Timestamp },
        { "memo", FieldType::Memo },
        { "fmtmemo", FieldType::FormattedMemo },
        { "binary", FieldType::Binary },
        { "graphic", FieldType::Graphic },
    };
    for (const auto &[text, value] : all) {
        if (name == QLatin1String(text)) {
            type = value;
            return true;
        }
    }
    return false;
}

// Auto has to stay INTEGER: createTable appends PRIMARY KEY AUTOINCREMENT to such a column, which
// SQLite accepts on no other type. An Alpha column is plain TEXT, so its size lives only in the
// stored definition and not in the SQL.
const char *sqlType(FieldType type)
{
    switch (type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return "TEXT";
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Auto:
    case FieldType::Logical:
        return "INTEGER";
    case FieldType::Number:
    case FieldType::Timestamp:
        return "REAL";
    case FieldType::Binary:
    case FieldType::Graphic:
        return "BLOB";
    }
    return "BLOB";
}

// Writes the JSON that deserialise reads back, with the same keys on both sides. Fields and
// indexes are arrays, so their order survives, and the rule that a primary index covers the
// leading fields depends on that order.
QByteArray serialise(const TableDef &definition)
{
    QJsonArray fields;
    for (const FieldDef &field : definition.fields)
        fields.append(QJsonObject { { QStringLiteral("name"), field.name },
            { QStringLiteral("type"), QLatin1String(typeName(field.type)) },
            { QStringLiteral("size"), field.size } });
    QJsonArray indexes;
    for (const IndexDef &index : definition.indexes) {
        indexes.append(QJsonObject { { QStringLiteral("name"), index.name },
            { QStringLiteral("fields"), QJsonArray::fromStringList(index.fields) },
            { QStringLiteral("caseInsensitive"), index.caseInsensitive },
            { QStringLiteral("unique"), index.unique }, { QStringLiteral("primary"), index.primary } });
    }
    return QJsonDocument(QJsonObject { { QStringLiteral("name"), definition.name },
                             { QStringLiteral("fields"), fields }, { QStringLiteral("indexes"), indexes } })
        .toJson(QJsonDocument::Compact);
}

// Appends to the given definition, so it must arrive empty, and after a false result it may be
// half filled and must be dropped. A missing key reads as an empty string, 0 or false; only an
// empty table or field name, an unknown type, an empty field list or an index over an unknown
// field is refused.
bool deserialise(const QByteArray &text, TableDef &definition)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    definition.name = object.value(QLatin1String("name")).toString();
    for (const QJsonValue &value : object.value(QLatin1String("fields")).toArray()) {
        const QJsonObject field = value.toObject();
        FieldDef def;
        def.name = field.value(QLatin1String("name")).toString();
        def.size = field.value(QLatin1String("size")).toInt();
        if (def.name.isEmpty() || !typeFromName(field.value(QLatin1String("type")).toString(), def.type))
            return false;
        definition.fields.append(def);
    }
    for (const QJsonValue &value : object.value(QLatin1String("indexes")).toArray()) {
        const QJsonObject index = value.toObject();
        IndexDef def;
        def.name = index.value(QLatin1String("name")).toString();
        for (const QJsonValue &field : index.value(QLatin1String("fields")).toArray())
            def.fields.append(field.toString());
        def.caseInsensitive = index.value(QLatin1String("caseInsensitive")).toBool();
        def.unique = index.value(QLatin1String("unique")).toBool();
        def.primary = index.value(QLatin1String("primary")).toBool();
        // createIndex uses the result of fieldIndex as a subscript without testing it. Refusing
        // unknown fields here keeps a -1 from ever reaching it through a loaded definition.
        for (const QString &field : def.fields) {
            if (definition.fieldIndex(field) < 0)
                return false;
        }
        definition.indexes.append(def);
    }
    return !definition.name.isEmpty() && !definition.fields.isEmpty();
}

// Throws at the first rule that is broken, before createTable has touched the file. The lambda
// does not return, so the checks after a call to it may rely on the rule it guards.
void validate(const TableDef &definition)
{
    auto invalid = [&](const QString &why) {
        throw EngineError(ErrorCode::General,
            QStringLiteral("Ungültige Tabellendefinition \"%1\": %2").arg(definition.name, why));
    };
    if (definition.name.isEmpty() || definition.fields.isEmpty())
        invalid(QStringLiteral("kein Name oder keine Felder"));
    QStringList seen;
    int autoFields = 0;
    for (const FieldDef &field : definition.fields) {
        if (field.name.isEmpty() || seen.contains(field.name, Qt::CaseInsensitive))
            invalid(QStringLiteral("Feld \"%1\" leer oder doppelt").arg(field.name));
        seen.append(field.name);
        if (field.type == FieldType::Alpha && field.size <= 0)
            invalid(QStringLiteral("Feld \"%1\" ohne Größe").arg(field.name));
        if (field.type == FieldType::Auto)
            ++autoFields;
    }
    // createTable turns a counter field into the table's PRIMARY KEY, and SQLite allows one of
    // those per table.
    if (autoFields > 1)
        invalid(QStringLiteral("mehr als ein Zählerfeld"));
    int primaries = 0;
    for (const IndexDef &index : definition.indexes) {
        if (index.fields.isEmpty())
            invalid(QStringLiteral("Index \"%1\" ohne Felder").arg(index.name));
        for (const QString &field : index.fields) {
            if (definition.fieldIndex(field) < 0)
                invalid(QStringLiteral("Index \"%1\": Feld \"%2\" fehlt").arg(index.name, field));
        }
        if (index.primary) {
            ++primaries;
            for (int i = 0; i < index.fields.size(); ++i) {
                // The primary index must list the table's first fields in the table's order. With
                // fields A, B, C an index over A, B passes (positions 0 and 1), while one over B
                // alone fails, because B stands at position 1 and not 0.
                if (definition.fieldIndex(index.fields[i]) != i)
                    invalid(QStringLiteral("Primärindex nicht über die führenden Felder"));
            }
        } else if (index.name.isEmpty()) {
            // An empty name is how the primary index is addressed: sqlIndexName turns it into
            // "PX". A nameless secondary index would claim the same SQL name.
            invalid(QStringLiteral("Sekundärindex ohne Namen"));
        }
    }
    if (primaries > 1)
        invalid(QStringLiteral("mehr als ein Primärindex"));
}

} // namespace

QString Database::catalogueFile(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(catalogueFileName));
}

// SQLite keeps index names unique over the whole file and not per table, so the table's name goes
// in front: the primary index of "Filme" becomes "Filme.PX".
QString Database::sqlIndexName(const QString &table, const QString &indexName)
{
    return table + QLatin1Char('.') + (indexName.isEmpty() ? QStringLiteral("PX") : indexName);
}

// Returns the object already open for the folder, if any; the mode then has no effect, as only the
// constructor looks at it. When the constructor throws, nothing has been registered, and the next
// call tries again.
std::shared_ptr<Database> Database::open(const QString &folder, Mode mode)
{
    const QString canonical = canonicalFolder(folder);
    auto &databases = openDatabases();
    if (auto it = databases.find(canonical); it != databases.end()) {
        if (auto existing = it->second.lock())
            return existing;
    }
    std::shared_ptr<Database> database(new Database(canonical, mode));
    databases[canonical] = database;
    return database;
}

// Returns false only when the file is missing or its loaded definitions lack the table. A
// catalogue that exists but cannot be opened counts as holding the table, so a caller does not
// take an unreadable table for an absent one.
bool Database::tableMayExist(const QString &folder, const QString &table)
{
    if (!QFileInfo::exists(catalogueFile(folder)))
        return false;
    try {
        const auto database = open(folder);
        return database->hasTable(table);
    } catch (const EngineError &) {
        return true;
    }
}

// False means that the table is there and its primary index is known to be gone. A missing table
// or a catalogue that cannot be opened gives true, since neither proves that the index is lacking.
bool Database::primaryIndexMayExist(const QString &folder, const QString &table)
{
    try {
        const auto database = open(folder);
        return !database->hasTable(table) || database->hasIndex(table, QString());
    } catch (const EngineError &) {
        return true;
    }
}

bool isWritablePath(const QString &path)
{
    return MayWrite(path);
}

// Names the reason for a refusal that has already been established. The file is asked before the
// folder, so when both refuse, the file's cause is reported.
FileCause Database::writeRefusal() const
{
    for (const QString &path : { catalogueFile(m_folder), m_folder }) {
        const FileCause cause = WriteRefusal(path);
        if (cause != FileCause::None)
            return cause;
    }
    // Opened read-only while it could not be written, and writable since.
    return FileCause::ReadOnlyFile;
}

// The folder counts as well as the file, because SQLite creates its rollback journal beside the
// database. m_readOnly is set once on opening and stays, whereas the two paths are asked afresh,
// so rights withdrawn later are noticed.
bool Database::isReadOnly() const
{
    return m_readOnly || !isWritablePath(catalogueFile(m_folder)) || !isWritablePath(m_folder);
}

// Asking the file system for every row written would be slow, so inside a transaction a positive
// answer is remembered until the next begin(). A refusal is not remembered, and outside a
// transaction each call asks again.
bool Database::refusesWrites() const
{
    if (m_depth > 0 && m_writableInTransaction)
        return false;
    const bool refused = isReadOnly();
    m_writableInTransaction = m_depth > 0 && !refused;
    return refused;
}

// Has to run before the first step that changes anything, so that a refused change leaves file and
// maps alone. The ReadOnly error carries the cause twice: as text in the message and as a value
// for the caller.
void Database::checkWritable(const QString &table, const char *what) const
{
    if (refusesWrites())
        throw EngineError(ErrorCode::ReadOnly,
            QStringLiteral("Tabelle \"%1\" kann nicht %2 werden: %3.")
                .arg(table, QLatin1String(what), FileCauseText(writeRefusal())),
            {}, {}, writeRefusal());
}

// The steps build on each other: create the file if asked, find out whether it may be written,
// open it accordingly, load the definitions, and only then open the lock file. Mode::Open never
// creates a catalogue, and Mode::Create leaves one with content as it is.
Database::Database(const QString &folder, Mode mode)
    : m_folder(folder)
{
    const QString file = catalogueFile(folder);
    const QFileInfo info(file);
    if (!info.exists() && mode == Mode::Open)
        throw EngineError(ErrorCode::TableMissing,
            QStringLiteral("Datenbankdatei \"%1\" nicht gefunden.").arg(QDir::toNativeSeparators(file)));
    // An empty file is what an interrupted creation of older versions left;
    // creating over it starts afresh.
    if (mode == Mode::Create && (!info.exists() || (info.isFile() && info.size() == 0))) {
        QDir().mkpath(folder);
        buildNewCatalogue(folder);
    }
    m_readOnly = QFileInfo::exists(file) && (!isWritablePath(file) || !isWritablePath(folder));
    // Comes before the connection is opened, because closing any descriptor of a file releases the
    // POSIX locks this process holds on it, and SQLite relies on such locks.
    askForTheWholeFile(file);
    m_connection = std::make_unique<sqlite::Connection>(file, m_readOnly, false);
    try {
        // journal_mode DELETE removes the rollback journal when a transaction ends, and
        // synchronous FULL makes a commit wait for the disk. A read-only connection commits
        // nothing, so it needs neither.
        if (!m_readOnly) {
            m_connection->exec("PRAGMA journal_mode=DELETE");
            m_connection->exec("PRAGMA synchronous=FULL");
        }
        loadDefinitions();
    } catch (const EngineError &error) {
        // The connection is closed before the error leaves. A General error at this stage means
        // the content could not be read, so it becomes Damaged with the detail kept; errors with a
        // more exact code pass unchanged.
        m_connection.reset();
        if (error.code() == ErrorCode::General)
            throw EngineError(ErrorCode::Damaged, causeMessage(ErrorCode::Damaged), error.detail());
        throw;
    }
    const QByteArray lockPath = QDir(folder).filePath(QString::fromLatin1(lockFileName)).toLocal8Bit();
    // A read-only catalogue does not create the lock file. If even the second attempt below fails,
    // m_lockFd stays negative and hold() returns without locking instead of refusing the database.
    m_lockFd = ::open(lockPath.constData(), (m_readOnly ? O_RDWR : O_RDWR | O_CREAT) | O_CLOEXEC, 0644);
    if (m_lockFd < 0) {
        // A read-only folder: a shared hold is still possible.
        m_lockFd = ::open(lockPath.constData(), O_RDONLY | O_CLOEXEC);
        m_lockWritable = false;
    }
}

// Closing the descriptor releases the hold on the folder. The map entry is erased only when it has
// expired: by now open() may have registered a newer object for the same folder, and that one must
// stay.
Database::~Database()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    auto &databases = openDatabases();
    if (auto it = databases.find(m_folder); it != databases.end() && it->second.expired())
        databases.erase(it);
}

void Database::buildNewCatalogue(const QString &folder)
{
    // The file is built under a name of its own and renamed into place once
    // complete, so a creation that is killed leaves either no catalogue or
    // a whole empty one, never a file that is neither.
    const QString file = catalogueFile(folder);
    removeAbandonedBuilds(folder);
    const QString building = QDir(folder).filePath(
        QStringLiteral("%1.%2.tmp").arg(QLatin1String(catalogueFileName)).arg(::getpid()));
    // removeAbandonedBuilds spares the files of living processes, and this process is alive. A
    // leftover from an earlier process that had the same id is therefore removed here, together
    // with its journal, which SQLite could otherwise apply to the new file.
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
    try {
        sqlite::Connection connection(building, false, true);
        connection.exec("PRAGMA journal_mode=DELETE");
        connection.exec("PRAGMA synchronous=FULL");
        // Id, version and the table directory are written in one transaction and become visible
        // together. IMMEDIATE takes the write lock at the start.
        connection.exec("BEGIN IMMEDIATE");
        connection.exec(QStringLiteral("PRAGMA application_id=%1").arg(applicationId));
        connection.exec(QStringLiteral("PRAGMA user_version=%1").arg(formatVersion));
        connection.exec(
            "CREATE TABLE tvx_tables ("
            "name TEXT PRIMARY KEY COLLATE NOCASE, definition TEXT NOT NULL, salt BLOB, hash BLOB)");
        connection.exec("COMMIT");
    } catch (...) {
        QFile::remove(building);
        throw;
    }
    // The connection was destroyed at the end of the try block, so the file is renamed when this
    // process no longer has it open through SQLite.
    const QByteArray from = building.toLocal8Bit();
    const QByteArray to = file.toLocal8Bit();
    // An empty leftover is replaced; a catalogue another program made
    // meanwhile is kept and ours dropped.
    const QFileInfo existing(file);
    // Only an empty file may be overwritten. In every other case RENAME_NOREPLACE lets the kernel
    // decide in one step, so a catalogue that appears between this test and the rename is not
    // lost.
    const bool replace = existing.exists() && existing.size() == 0;
    int rc = replace ? ::rename(from.constData(), to.constData())
                     : ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (rc != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
        // A file system that cannot refuse to replace: a hard link can.
        rc = ::link(from.constData(), to.constData());
        ::unlink(from.constData());
    }
    if (rc != 0) {
        // The value is copied first because unlink may overwrite errno. EEXIST is no failure:
        // another program was quicker, and the constructor goes on to open that program's
        // catalogue.
        const int error = errno;
        ::unlink(from.constData());
        if (error != EEXIST)
            throw EngineError(ErrorCode::General,
                QStringLiteral("Die Datenbankdatei \"%1\" kann nicht angelegt werden.")
                    .arg(QDir::toNativeSeparators(file)));
    }
    // The rename is durable only once the folder is.
    const int folderFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

void Database::removeAbandonedBuilds(const QString &folder)
{
    // Builds of processes that are gone; a live process's build is its own.
    const QString prefix = QLatin1String(catalogueFileName) + QLatin1Char('.');
    const QStringList names = QDir(folder).entryList(
        { prefix + QStringLiteral("*.tmp"), prefix + QStringLiteral("*.tmp-journal") },
        QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        // Cuts the process id out of the name: after the prefix, "1234.tmp" and "1234.tmp-journal"
        // both leave "1234".
        const QString middle = name.mid(prefix.size()).section(QLatin1Char('.'), 0, 0);
        bool ok = false;
        const long long pid = middle.toLongLong(&ok);
        // Names without a number are not builds of this kind. Zero and negative values must not
        // reach kill, which takes them for process groups instead of one process.
        if (!ok || pid <= 0)
            continue;
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone proves
        // that it is gone; a refusal for lack of rights means that it lives under another user, so
        // its file stays.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(QDir(folder).filePath(name));
    }
}

// Checks a file through a read-only connection of its own, without entering it among the open
// databases, and returns the names of its tables. Every EngineError raised on the way reaches the
// caller as Damaged.
QStringList VerifyCatalogue(const QString &file)
{
    if (!QFileInfo(file).isFile())
        throw EngineError(ErrorCode::Damaged,
            QStringLiteral("Die Datenbankdatei \"%1\" ist beschädigt: sie fehlt.")
                .arg(QDir::toNativeSeparators(file)));
    try {
        sqlite::Connection connection(file, true, false);
        return detail::VerifyOpenCatalogue(connection, file);
    } catch (const EngineError &error) {
        throw detail::DamagedCatalogue(file, error);
    }
}

// Builds the error and leaves the throwing to the caller. One that is already Damaged comes back
// unchanged; otherwise a finding of VerifyOpenCatalogue, which VerifyCatalogue catches and passes
// here again, would get the introductory sentence twice.
EngineError detail::DamagedCatalogue(const QString &file, const EngineError &error)
{
    if (error.code() == ErrorCode::Damaged)
        return error;
    return EngineError(ErrorCode::Damaged,
        QStringLiteral("Die Datenbankdatei \"%1\" ist beschädigt: %2")
            .arg(QDir::toNativeSeparators(file), error.message()));
}

// Goes from cheap to dear: two header values, then the pages, then the descriptions. Each step
// relies on the one before, so the JSON is read only from a file whose structure has passed.
QStringList detail::VerifyOpenCatalogue(sqlite::Connection &connection, const QString &file)
{
    const auto damaged = [&file](const QString &what) {
        return DamagedCatalogue(file, EngineError(ErrorCode::General, what));
    };
    QStringList names;
    sqlite::Statement id(connection, QStringLiteral("PRAGMA application_id"));
    if (!id.step() || id.columnInt(0) != applicationId)
        throw damaged(QStringLiteral("sie ist keine Datenbank dieses Programms."));
    sqlite::Statement version(connection, QStringLiteral("PRAGMA user_version"));
    // A SQLite file whose user_version was never set reports 0, which the lower bound refuses.
    // With formatVersion at 1, only 1 passes.
    if (!version.step() || version.columnInt(0) < 1 || version.columnInt(0) > formatVersion)
        throw damaged(QStringLiteral("unbekannte Format-Version."));
    // The quick check reads every page of every table and index; the
    // first problem it names is reason enough.
    sqlite::Statement check(connection, QStringLiteral("PRAGMA quick_check(1)"));
    if (!check.step())
        throw damaged(QStringLiteral("die Prüfung ergab kein Ergebnis."));
    // SQLite answers with the single row "ok" when it finds nothing; any other text is the
    // description of a problem and goes into the message.
    const std::string_view result = check.columnBytes(0);
    if (result != "ok")
        throw damaged(QString::fromUtf8(result.data(), static_cast<qsizetype>(result.size())));
    QSet<QString> present;
    sqlite::Statement master(connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (master.step()) {
        const std::string_view name = master.columnBytes(0);
        present.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower());
    }
    if (!present.contains(QStringLiteral("tvx_tables")))
        throw damaged(QStringLiteral("das Verzeichnis der Tabellen fehlt."));
    sqlite::Statement rows(connection, QStringLiteral("SELECT name, definition FROM tvx_tables"));
    while (rows.step()) {
        const std::string_view text = rows.columnBytes(1);
        TableDef definition;
        if (!deserialise(QByteArray(text.data(), static_cast<qsizetype>(text.size())), definition))
            throw damaged(QStringLiteral("eine Tabellenbeschreibung ist unlesbar."));
        // Stricter than loadDefinitions, which passes over a table that is listed but absent so
        // that the others stay usable. A verification has to report it.
        if (!present.contains(key(definition.name)))
            throw damaged(QStringLiteral("die Tabelle \"%1\" fehlt.").arg(definition.name));
        names << definition.name;
    }
    return names;
}

// Only inserts into the two maps, so whoever calls it again must empty them first, as rollback()
// does. The id is tested before tvx_tables is queried, so a foreign SQLite file is reported as
// such and not as a failed query.
void Database::loadDefinitions()
{
    sqlite::Statement id(*m_connection, QStringLiteral("PRAGMA application_id"));
    if (!id.step() || id.columnInt(0) != applicationId)
        throw EngineError(ErrorCode::Damaged,
            QStringLiteral("Beschädigte Datei - anderer Typ als Tabelle: \"%1\".")
                .arg(QDir::toNativeSeparators(catalogueFile(m_folder))));
    // Tables listed in the metadata but gone from the file count as missing.
    QSet<QString> present;
    sqlite::Statement master(
        *m_connection, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (master.step()) {
        const std::string_view name = master.columnBytes(0);
        present.insert(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower());
    }
    sqlite::Statement rows(
        *m_connection, QStringLiteral("SELECT name, definition, salt, hash FROM tvx_tables"));
    while (rows.step()) {
        const std::string_view text = rows.columnBytes(1);
        TableDef definition;
        if (!deserialise(QByteArray(text.data(), static_cast<qsizetype>(text.size())), definition))
            throw EngineError(ErrorCode::TableCorrupt,
                QStringLiteral("Beschädigte Tabellenbeschreibung in \"%1\".")
                    .arg(QDir::toNativeSeparators(catalogueFile(m_folder))));
        if (!present.contains(key(definition.name)))
            continue;
        const QString k = key(definition.name);
        // A NULL salt marks a table without a password. setTablePassword writes salt and hash
        // together or clears both, so the salt's type decides for the pair.
        if (rows.columnType(2) == SQLITE_BLOB) {
            const std::string_view salt = rows.columnBytes(2);
            const std::string_view hash = rows.columnBytes(3);
            m_protection.insert(k,
                { QByteArray(salt.data(), static_cast<qsizetype>(salt.size())),
                    QByteArray(hash.data(), static_cast<qsizetype>(hash.size())) });
        }
        // The definition is moved away here, which is why its key was computed beforehand: the
        // name can no longer be relied on after the move.
        m_definitions.insert(k, std::move(definition));
    }
}

// Takes a shared (1) or exclusive (2) hold on the folder against other programs. A hold that is
// already strong enough is kept, and none is lowered here. The request does not wait: a conflict
// throws TableBusy at once, with the former level still recorded.
void Database::hold(bool exclusive)
{
    const int wanted = exclusive ? 2 : 1;
    if (m_lockLevel >= wanted || m_lockFd < 0)
        return;
    // Open file description locks: a refused upgrade keeps the shared hold
    // (flock would drop it and let a third program in), and they belong to
    // the descriptor, so closing another descriptor of the file in this
    // process does not release them.
    struct flock request = {};
    // A write lock needs a descriptor that is open for writing, so one opened read-only asks for a
    // shared lock even when an exclusive hold is wanted.
    request.l_type = exclusive && m_lockWritable ? F_WRLCK : F_RDLCK;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    // Length 0 reaches to the end of the file however long it is, so the lock also works on the
    // empty lock file.
    request.l_len = 0;
    if (::fcntl(m_lockFd, F_OFD_SETLK, &request) != 0) {
        if (errno == EAGAIN || errno == EACCES)
            throw EngineError(ErrorCode::TableBusy,
                QStringLiteral("Tabelle ist belegt: die Datenbank \"%1\" wird von einem anderen "
                               "Programm benutzt.")
                    .arg(QDir::toNativeSeparators(m_folder)));
        return; // a file system without locks: nothing to hold
    }
    m_lockLevel = wanted;
}

QStringList Database::tableNames() const
{
    QStringList names;
    for (const TableDef &definition : m_definitions)
        names.append(definition.name);
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool Database::hasTable(const QString &table) const
{
    return m_definitions.contains(key(table));
}

// Null for an unknown table. The pointer leads into m_definitions and must not be kept across a
// call that changes the map; rollback() empties and refills it completely.
const TableDef *Database::tableDef(const QString &table) const
{
    const auto it = m_definitions.constFind(key(table));
    return it == m_definitions.constEnd() ? nullptr : &it.value();
}

QString Database::sqlName(const QString &table) const
{
    const TableDef *definition = tableDef(table);
    return definition ? definition->name : table;
}

// Every field of the index must exist in the definition. IF NOT EXISTS lets rebuildIndexes call
// this for all indexes and add only those that are gone. The primary index is an ordinary UNIQUE
// index, because the SQL primary key is reserved for a counter field.
void Database::createIndex(const TableDef &definition, const IndexDef &index)
{
    QStringList columns;
    for (const QString &field : index.fields) {
        const FieldDef &def = definition.fields[definition.fieldIndex(field)];
        QString column = quoted(def.name);
        // The German order is named only for text columns of a case-insensitive index. Numbers and
        // case-sensitive indexes keep SQLite's own comparison.
        if (index.caseInsensitive && isTextType(def.type))
            column += QStringLiteral(" COLLATE ") + QLatin1String(germanCollationName);
        columns.append(column);
    }
    m_connection->exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                           .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(),
                               quoted(sqlIndexName(definition.name, index.name)), quoted(definition.name),
                               columns.join(QStringLiteral(", "))));
}

void Database::storeDefinition(const TableDef &definition)
{
    sqlite::Statement insert(
        *m_connection, QStringLiteral("INSERT OR REPLACE INTO tvx_tables (name, definition) VALUES (?, ?)"));
    insert.bind(1, definition.name.toUtf8(), false);
    insert.bind(2, serialise(definition), false);
    insert.run();
}

// The table, its indexes and its description are written in one transaction, so a failure in any
// of them leaves no trace in the file. m_definitions learns of the table only after the commit; if
// an enclosing transaction is rolled back later, the reload there removes it again.
void Database::createTable(const TableDef &definition)
{
    validate(definition);
    checkWritable(definition.name, "angelegt");
    if (hasTable(definition.name))
        throw EngineError(ErrorCode::TableExists,
            QStringLiteral("Tabelle \"%1.DB\" existiert bereits.").arg(definition.name));
    QStringList columns;
    for (const FieldDef &field : definition.fields) {
        QString column = quoted(field.name) + QLatin1Char(' ') + QLatin1String(sqlType(field.type));
        // Makes the column an alias of SQLite's rowid. AUTOINCREMENT also prevents the number of a
        // deleted row from being given out again.
        if (field.type == FieldType::Auto)
            column += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        columns.append(column);
    }
    Transaction transaction(*this);
    m_connection->exec(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(quoted(definition.name), columns.join(QStringLiteral(", "))));
    for (const IndexDef &index : definition.indexes)
        createIndex(definition, index);
    storeDefinition(definition);
    transaction.commit();
    m_definitions.insert(key(definition.name), definition);
    noteChange();
}

// Raises the sizes of existing Alpha fields and does nothing else: 30 against 50 becomes 50, 30
// against 20 stays 30, and fields found only in the wider definition are ignored. No row is
// rewritten, since the column is TEXT without a length. Returns whether anything changed.
bool Database::widenAlphaFields(const TableDef &wider)
{
    const auto it = m_definitions.find(key(wider.name));
    if (it == m_definitions.end())
        return false;
    TableDef widened = it.value();
    bool changed = false;
    for (FieldDef &field : widened.fields) {
        if (field.type != FieldType::Alpha)
            continue;
        for (const FieldDef &other : wider.fields) {
            if (other.type == FieldType::Alpha && other.size > field.size
                && other.name.compare(field.name, Qt::CaseInsensitive) == 0) {
                field.size = other.size;
                changed = true;
            }
        }
    }
    if (!changed)
        return false;
    checkWritable(wider.name, "angepasst");
    Transaction transaction(*this);
    storeDefinition(widened);
    transaction.commit();
    // The iterator from the start is still good here, because nothing on the way of a successful
    // commit changes m_definitions. After a rollback it would not be, but then an exception has
    // already left this method.
    it.value() = std::move(widened);
    noteChange();
    return true;
}

// An unknown table is no error. Write access is checked before any table is suspended, so a
// refusal disturbs nobody. SQLite drops the table's indexes along with it; the row in tvx_tables
// has to be deleted separately.
void Database::dropTable(const QString &table)
{
    if (!hasTable(table))
        return;
    checkWritable(table, "gelöscht");
    const QString name = sqlName(table);
    suspendTables();
    Transaction transaction(*this);
    m_connection->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(name)));
    sqlite::Statement remove(*m_connection, QStringLiteral("DELETE FROM tvx_tables WHERE name = ?"));
    remove.bind(1, name.toUtf8(), false);
    remove.run();
    transaction.commit();
    m_definitions.remove(key(table));
    m_protection.remove(key(table));
    noteChange();
}

// Asks the file and not the definition, because the two may differ: dropIndex removes an index but
// leaves it described. An empty index name asks for the primary index.
bool Database::hasIndex(const QString &table, const QString &indexName) const
{
    // Every table object asks this for its index when it opens: one
    // statement serves them all, reset at once so that it holds no read.
    if (!m_indexQuery)
        m_indexQuery = std::make_unique<sqlite::Statement>(*m_connection,
            QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE"));
    sqlite::Statement &query = *m_indexQuery;
    // A statement must be at rest before a value is bound. The reset at the end is missed when
    // step() throws, so the next call starts with one of its own.
    query.reset();
    query.bind(1, sqlIndexName(sqlName(table), indexName).toUtf8(), false);
    const bool found = query.step();
    query.reset();
    return found;
}

// The definition keeps the index, and that is what allows rebuildIndex or rebuildIndexes to make
// it again later. An index that is already gone is no error.
void Database::dropIndex(const QString &table, const QString &indexName)
{
    checkWritable(table, "geändert");
    suspendTables();
    m_connection->exec(
        QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(sqlIndexName(sqlName(table), indexName))));
    noteChange();
}

// First creates the indexes that are described but missing, then has REINDEX build all of the
// table's indexes anew from its rows. An unknown table is passed over silently.
void Database::rebuildIndexes(const QString &table)
{
    const TableDef *definition = tableDef(table);
    if (!definition)
        return;
    checkWritable(table, "geändert");
    suspendTables();
    for (const IndexDef &index : definition->indexes)
        createIndex(*definition, index);
    m_connection->exec(QStringLiteral("REINDEX %1").arg(quoted(definition->name)));
    noteChange();
}

void Database::rebuildIndex(const QString &table, const QString &indexName)
{
    // Both pointers lead into m_definitions, which a rollback reloads, so they must not be used
    // after a failure. The definition decides whether an index counts as known; one that is
    // described but gone from the file is simply created.
    const TableDef *definition = tableDef(table);
    const IndexDef *index = definition ? definition->index(indexName) : nullptr;
    if (!index)
        throw EngineError(ErrorCode::IndexMissing,
            QStringLiteral("Index \"%1\" der Tabelle \"%2.DB\" nicht gefunden.").arg(indexName, table));
    checkWritable(table, "geändert");
    suspendTables();
    // The old index goes only together with the making of the new one: when
    // building it fails (a duplicate key, a damaged table), the rollback
    // brings the old one back, so a repair never leaves a table with fewer
    // indexes than it had.
    Transaction transaction(*this);
    m_connection->exec(
        QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoted(sqlIndexName(definition->name, index->name))));
    createIndex(*definition, *index);
    transaction.commit();
    noteChange();
}

void Database::suspendTables()
{
    // Schema changes, VACUUM and rollbacks need every statement of the
    // connection at rest, whichever table it reads; kept ones may name a
    // table that is about to go.
    for (AttachedTable *t : m_tables)
        t->suspend();
    // Kept statements belong to nobody at the moment, so they can be destroyed outright, while the
    // tables keep theirs and only suspend them. hasIndex resets its own query after each use, so
    // it needs no entry here.
    m_keptStatements.clear();
}

namespace {

// Enough for every statement a catalogue's load leaves behind.
constexpr std::size_t keptStatementLimit = 256;

} // namespace

// Hands a prepared statement over to the caller, or null when none is kept and one has to be
// prepared. It leaves the store on the way, so two readers never step the same statement;
// keepStatement takes it back.
std::unique_ptr<sqlite::Statement> Database::takeStatement(const QString &sql)
{
    const auto it = m_keptStatements.find(sql);
    if (it == m_keptStatements.end())
        return nullptr;
    std::unique_ptr<sqlite::Statement> statement = std::move(it->second);
    m_keptStatements.erase(it);
    return statement;
}

void Database::keepStatement(const QString &sql, std::unique_ptr<sqlite::Statement> statement) noexcept
{
    if (!statement)
        return;
    // Comes before the limit is tested and before storing, because a statement that has not been
    // reset keeps its read open and would stand in the way of later writes. At the limit the
    // statement is destroyed when the parameter goes.
    statement->reset();
    if (m_keptStatements.size() >= keptStatementLimit)
        return;
    try {
        m_keptStatements.emplace(sql, std::move(statement));
    } catch (...) {
        // Not kept: the statement is finalised and prepared again when asked for.
    }
}

// SQLite refuses VACUUM inside a transaction, so an open one is turned down before any work is
// done. An empty password leaves the table's protection as it is, unlike in setTablePassword,
// where it removes it.
void Database::pack(const QString &table, const QString &password)
{
    if (!hasTable(table))
        throw EngineError(
            ErrorCode::TableMissing, QStringLiteral("Tabelle \"%1.DB\" nicht gefunden.").arg(table));
    checkWritable(table, "gepackt");
    if (m_depth > 0)
        throw DatabaseError(
            QStringLiteral("Tabelle \"%1\" kann innerhalb einer Transaktion nicht gepackt werden.")
                .arg(table));
    rebuildIndexes(table);
    // VACUUM rewrites the whole file: worth it only when deleted rows left
    // free pages, and then one pass serves every table packed after it.
    sqlite::Statement freePages(*m_connection, QStringLiteral("PRAGMA freelist_count"));
    const bool hasFreePages = freePages.step() && freePages.columnInt(0) > 0;
    // VACUUM fails while another statement of the connection is active, so this query has to be at
    // rest first.
    freePages.reset();
    if (hasFreePages)
        m_connection->exec("VACUUM");
    if (!password.isEmpty())
        setTablePassword(table, password);
    noteChange();
}

// An empty password removes the protection by writing NULL to salt and hash. m_protection follows
// only after the UPDATE has run, so a failed write leaves memory and file in agreement.
void Database::setTablePassword(const QString &table, const QString &password)
{
    const TableDef *definition = tableDef(table);
    if (!definition)
        throw EngineError(
            ErrorCode::TableMissing, QStringLiteral("Tabelle \"%1.DB\" nicht gefunden.").arg(table));
    checkWritable(table, "geändert");
    sqlite::Statement update(
        *m_connection, QStringLiteral("UPDATE tvx_tables SET salt = ?, hash = ? WHERE name = ?"));
    Protection protection;
    if (password.isEmpty()) {
        update.bindNull(1);
        update.bindNull(2);
    } else {
        // The tables of one database protected with one password share its
        // salted hash, so that opening them all costs one slow hash, not one
        // per table.
        for (const Protection &other : std::as_const(m_protection)) {
            // Equal passwords give equal hashes only under the same salt, so the new password is
            // hashed with the salt of each protected table in turn. A match means the same
            // password, and its pair is taken over.
            if (Session::hashPassword(password, other.salt) == other.hash) {
                protection = other;
                break;
            }
        }
        if (protection.salt.isEmpty()) {
            protection.salt = Session::newSalt();
            protection.hash = Session::hashPassword(password, protection.salt);
        }
        update.bind(1, protection.salt, true);
        update.bind(2, protection.hash, true);
    }
    update.bind(3, definition->name.toUtf8(), false);
    update.run();
    if (password.isEmpty())
        m_protection.remove(key(table));
    else
        m_protection.insert(key(table), protection);
}

bool Database::isProtected(const QString &table) const
{
    return m_protection.contains(key(table));
}

// A table without a password is open to everyone. For the others the session is asked whether one
// of its passwords fits the stored salt and hash.
bool Database::sessionMayOpen(const QString &table) const
{
    const auto it = m_protection.constFind(key(table));
    return it == m_protection.constEnd() || Session::instance().holdsPasswordFor(it->salt, it->hash);
}

// Prepares the statement of a nesting level on first use and keeps it at the index of that level:
// level 2 with SAVEPOINT is "SAVEPOINT tvx_2" in slot 2. Slots that were skipped stay null until
// needed. The reset leaves it ready for the next run.
void Database::runLevelStatement(
    std::vector<std::unique_ptr<sqlite::Statement>> &statements, const char *verb, int level)
{
    const auto index = static_cast<std::size_t>(level);
    if (statements.size() <= index)
        statements.resize(index + 1);
    if (!statements[index])
        statements[index] = std::make_unique<sqlite::Statement>(
            *m_connection, QStringLiteral("%1 tvx_%2").arg(QLatin1String(verb)).arg(level));
    sqlite::Statement &statement = *statements[index];
    statement.run();
    statement.reset();
}

// The outermost level is a real transaction and each further one a savepoint named after the depth
// before it. Two calls run BEGIN IMMEDIATE and SAVEPOINT tvx_1 and leave the depth at 2. IMMEDIATE
// takes the write lock now, so a competing writer shows here and not halfway through the changes.
void Database::begin()
{
    m_writableInTransaction = false;
    if (m_depth == 0)
        m_connection->exec("BEGIN IMMEDIATE");
    else
        runLevelStatement(m_savepoints, "SAVEPOINT", m_depth);
    // Counted only once the statement has succeeded; after an exception the depth still matches
    // what SQLite has open.
    ++m_depth;
}

// Undoes one level of begin(): at depth 2 it releases tvx_1, at depth 1 it commits to disk. Until
// then the work of inner levels can still be lost with the outer transaction. Without an open
// transaction it does nothing.
void Database::commit()
{
    if (m_depth == 0)
        return;
    if (m_depth == 1)
        m_connection->exec("COMMIT");
    else
        runLevelStatement(m_releases, "RELEASE", m_depth - 1);
    // Not reached when the SQL throws, so the level still counts as open and the rollback in
    // ~Transaction finds the right one.
    --m_depth;
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    // Statements that are still reading could make the rollback fail or go on over rows that no
    // longer exist, so they are put to rest first.
    suspendTables();
    --m_depth;
    // Whatever was read inside the transaction is stale now, even when
    // rolling back fails: every cursor reads its row again.
    noteChange();
    // After a full disk or an I/O error SQLite may have rolled the whole
    // transaction back already; rolling back what is gone would fail.
    if (m_connection->inTransaction()) {
        if (m_depth == 0) {
            m_connection->exec("ROLLBACK");
        } else {
            // The depth has already been lowered, so it is the number of the savepoint: from depth
            // 2 this goes back to tvx_1. ROLLBACK TO undoes the changes but leaves the savepoint
            // itself open.
            m_connection->exec(QStringLiteral("ROLLBACK TO tvx_%1").arg(m_depth));
            // Removes the savepoint that ROLLBACK TO left behind, so that the next begin() at this
            // depth can set one of the same name without piling them up.
            m_connection->exec(QStringLiteral("RELEASE tvx_%1").arg(m_depth));
        }
    }
    // Definitions made inside the transaction are gone with it.
    m_definitions.clear();
    m_protection.clear();
    loadDefinitions();
}

// Ties one nesting level to a scope. If begin() throws, the object never comes into being and its
// destructor does not run, so nothing is rolled back that was not begun. The database must outlive
// it.
Transaction::Transaction(Database &database)
    : m_database(database)
{
    m_database.begin();
}

Transaction::~Transaction()
{
    // Reached without a successful commit() when a step in the scope threw or the scope was left
    // early. No exception may escape here, as a second one during unwinding would end the program.
    if (!m_done) {
        try {
            m_database.rollback();
        } catch (...) {
            // A failed rollback leaves SQLite to roll back on close.
        }
    }
}

void Transaction::commit()
{
    m_database.commit();
    // Set only after the commit has gone through. When it throws, the flag stays false and the
    // destructor rolls the level back.
    m_done = true;
}

} // namespace engine
