/*
 * Keeps the known databases, the current database and the program options, and carries them
 * between memory, the ini file in the data folder and the registry. InitSettings comes first: it
 * fixes the data folder, from which OpenProgramIni builds the file path, then has the known
 * databases read and the first one made current. ReadProgramOptions, RememberDatabase and
 * ForgetDatabase work on the ProgramIni opened that way, and DoneSettings writes it back and frees
 * it. Database names go through DatabaseNameToKey on their way into the file and through
 * KeyToDatabaseName on the way back.
 */
#include "ProgramSettings.h"

#include "CatalogueLog.h"
#include "ColorText.h"
#include "ProgramFolders.h"
#include "ProgramIdentity.h"
#include "RegistryValues.h"
#include "SettingsTextLimits.h"

#include "Session.h"
#include "StringHelpers.h"

#include <QDir>
#include <QFile>

std::unique_ptr<TMyMemIniFile> ProgramIni;
QString CurrentDBName;
QString CurrentDBFolder;
QString CurrentDBTablesFolder;
QString CurrentDBPicturesFolder;
QList<TKnownDatabase> KnownDatabases;
QString Version1Folder;
TProgramOptions ProgramOptions;

namespace {

const QString ProgramIniName = QStringLiteral("TVX2_Main.inf");
const QString SectionDatabases = QStringLiteral("Datenbanken");
const QString ProgramSectionInfos = QStringLiteral("Infos");
const QString SectionColors = QStringLiteral("Farben");
const QString ProgramSectionOptions = QStringLiteral("Optionen");
const QString NoVersion = QStringLiteral("???");

int KnownIndex(const QString &name)
{
    for (int i = 0; i < KnownDatabases.size(); ++i)
        if (KnownDatabases[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The slash is encoded because it introduces a code. A semicolon or an opening bracket matters
// only as the first character, so "A;B" stays plain.
bool MustEncode(const QString &name, int i)
{
    const QChar c = name[i];
    if (c == u'/' || c == u'=' || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator)
        return true;
    if (i == 0 && (c == u';' || c == u'['))
        return true;
    // Blanks at either end would be trimmed away when the file is read.
    if (c.isSpace()) {
        // A blank is an end blank when everything before it or everything after it is blank too:
        // both blanks of "  Film" are encoded, the one in "Film A" is not.
        bool leading = true;
        for (int j = 0; j < i && leading; ++j)
            leading = name[j].isSpace();
        bool trailing = true;
        for (int j = i + 1; j < name.size() && trailing; ++j)
            trailing = name[j].isSpace();
        return leading || trailing;
    }
    return false;
}

void ReadKnownDatabases()
{
    KnownDatabases.clear();
    for (const QString &line : ProgramIni->ReadSectionValues(SectionDatabases)) {
        const int equals = line.indexOf(QLatin1Char('='));
        // Without "=" the position is -1, with an empty name it is 0; both lines are passed over.
        if (equals <= 0)
            continue;
        const QString name = KeyToDatabaseName(line.left(equals));
        // A folder no path can be is no database of ours.
        if (line.size() - equals - 1 > settingslimits::Folder)
            continue;
        // Of names that differ only in case the first line wins, which is the more recently opened
        // one.
        if (KnownIndex(name) < 0)
            KnownDatabases.append({ name, line.mid(equals + 1) });
    }
}

void WriteKnownDatabases()
{
    ProgramIni->EraseSection(SectionDatabases);
    for (const TKnownDatabase &entry : std::as_const(KnownDatabases))
        ProgramIni->WriteString(SectionDatabases, DatabaseNameToKey(entry.Name), entry.Folder);
}

// A move that copies when the program folder cannot give the file up.
void MoveIntoDataFolder(const QString &from, const QString &to)
{
    if (QFile::rename(from, to))
        return;
    // The original goes only after a successful copy, so a failed one leaves the settings where
    // the next start looks for them again.
    if (QFile::copy(from, to))
        QFile::remove(from);
}

} // namespace

void SetCurrentDatabase(const QString &folder, const QString &name)
{
    // The subfolders are joined on directly, so the folder must end with "/": "C:/Filme/" gives
    // "C:/Filme/DB" and "C:/Filme/Bilder/".
    CurrentDBName = name;
    CurrentDBFolder = folder;
    CurrentDBTablesFolder = folder + QStringLiteral("DB");
    CurrentDBPicturesFolder = folder + QStringLiteral("Bilder/");
}

QString DatabaseNameToKey(const QString &name)
{
    QString key;
    for (int i = 0; i < name.size(); ++i) {
        // The fixed width of four digits tells the decoder where a code ends: "A=B" is stored as
        // "A/003DB".
        if (MustEncode(name, i))
            key += QStringLiteral("/%1").arg(name[i].unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            key += name[i];
    }
    return key;
}

QString KeyToDatabaseName(const QString &key)
{
    if (!key.contains(QLatin1Char('/')))
        return key;
    QString name;
    for (int i = 0; i < key.size(); ++i) {
        bool ok = false;
        const ushort code = key[i] == u'/' ? key.mid(i + 1, 4).toUShort(&ok, 16) : 0;
        // The size test turns down a code cut short by the end of the key: in "A/3D" the digits
        // parse, but there are only two, so the text is copied as it stands. After a full code i
        // skips the four digits here and the slash in the loop header.
        if (ok && key.mid(i + 1, 4).size() == 4) {
            name += QChar(code);
            i += 4;
        } else {
            name += key[i];
        }
    }
    return name;
}

void SetUpDataFolder()
{
    SetProgramDataFolder();
    QDir().mkpath(ProgramDataFolder);
    engine::Session::instance().setNetDir(ProgramDataFolder);
}

void OpenProgramIni()
{
    const QString fileName = ProgramDataFolder + ProgramIniName;
    const QString oldFile = WithTrailingSlash(ProgramFolder) + ProgramIniName;
    if (!QFile::exists(fileName) && !ProgramFolder.isEmpty() && QFile::exists(oldFile))
        MoveIntoDataFolder(oldFile, fileName);
    ProgramIni = std::make_unique<TMyMemIniFile>(fileName);
    ReadKnownDatabases();
    if (!KnownDatabases.isEmpty())
        SetCurrentDatabase(KnownDatabases.first().Folder, KnownDatabases.first().Name);
}

void InitSettings()
{
    SetUpDataFolder();
    KnownDatabases.clear();
    OpenProgramIni();
    // ProductKey is shared state that the registry calls work under. It points at version 1 only
    // for this reading and must be set back before "Version" and "Path" are written.
    SetProductKey(ProductTramvexVersion1);
    Version1Folder.clear();
    if (ProgramRegistry().keyExists(RegistryStore::Root::LocalMachine, ProductKey))
        Version1Folder = RegReadStr(QString(), QStringLiteral("Datenbank"), QString(), true);
    SetProductKey(ProductTramvexVersion2);
    RegWriteStr(QString(), QStringLiteral("Version"), QString::fromLatin1(ProgramVersion));
    RegWriteStr(QString(), QStringLiteral("Path"), ProgramFolder);
}

void RememberVersion1Folder(const QString &folder)
{
    Version1Folder = WithTrailingSlash(folder);
    SetProductKey(ProductTramvexVersion1);
    RegWriteStr(QString(), QStringLiteral("Datenbank"), Version1Folder);
    SetProductKey(ProductTramvexVersion2);
}

void DoneSettings()
{
    if (!ProgramIni)
        return;
    try {
        // Caught here so that ProgramIni is freed even when the write fails.
        ProgramIni->UpdateFile();
    } catch (const EIniFileError &error) {
        qCWarning(lcCatalogue) << error.message();
    }
    ProgramIni.reset();
}

bool ReadProgramOptions()
{
    if (!ProgramIni)
        return false;
    TMyMemIniFile &ini = *ProgramIni;
    // Must be read before the next statement overwrites the key. The text written there begins
    // with "Version ", so it cannot equal NoVersion at the next start.
    ProgramOptions.FirstStart
        = ini.ReadString(ProgramSectionInfos, QStringLiteral("AktVersion"), NoVersion) == NoVersion;
    ini.WriteString(ProgramSectionInfos, QStringLiteral("AktVersion"),
        QStringLiteral("Version ") + QString::fromLatin1(ProgramVersion));
    auto color = [&](const char *key) {
        return StringToColor(
            ini.ReadString(SectionColors, QLatin1String(key), QStringLiteral("clNone")), clNone);
    };
    ProgramOptions.FillUsed = color("FuellNormal");
    ProgramOptions.FillUsedLongPlay = color("FuellLongPlay");
    ProgramOptions.FillFree = color("FuellFrei");
    ProgramOptions.FillFreeLongPlay = color("FuellFreiLP");
    ProgramOptions.FillFound = color("FuellSuch");
    ProgramOptions.TextUsed = color("TextBespielt");
    ProgramOptions.TextFree = color("TextFrei");
    ProgramOptions.StartView = ini.ReadInteger(ProgramSectionOptions, QStringLiteral("Ansicht"), 1, 0, 99);
    ProgramOptions.Sounds = ini.ReadBool(ProgramSectionOptions, QStringLiteral("Klänge"), true);
    ProgramOptions.PrintDialog = ini.ReadBool(ProgramSectionOptions, QStringLiteral("DlgDruck"), true);
    ProgramOptions.ConfirmExit = ini.ReadBool(ProgramSectionOptions, QStringLiteral("DlgProgEnde"), true);
    return true;
}

bool IsKnownDatabase(const QString &name)
{
    return KnownIndex(name) >= 0;
}

void RememberDatabase(const QString &name, const QString &folder)
{
    // Tested before anything changes, so a refused folder leaves both the list and the file as
    // they were.
    if (folder.contains(QLatin1Char('\n')) || folder.contains(QLatin1Char('\r'))) {
        qCWarning(lcCatalogue) << "not remembered, its folder cannot be stored:" << folder;
        return;
    }
    const int index = KnownIndex(name);
    if (index == 0) {
        KnownDatabases[0] = { name, folder };
    } else {
        if (index > 0)
            KnownDatabases.removeAt(index);
        // An older entry has been removed by now, so the name stands in the list once, with its
        // new spelling and folder.
        KnownDatabases.prepend({ name, folder });
    }
    if (!ProgramIni)
        return;
    WriteKnownDatabases();
    // When this raises, the list and ProgramIni in memory already hold the new entry.
    ProgramIni->UpdateFile();
}

void ForgetDatabase(const QString &name)
{
    const int index = KnownIndex(name);
    if (index >= 0)
        KnownDatabases.removeAt(index);
    if (ProgramIni)
        ProgramIni->DeleteKey(SectionDatabases, DatabaseNameToKey(name));
}
