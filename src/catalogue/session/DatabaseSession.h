#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The database session: opening the tables of a database folder, checking
// its version, turning every failure into one result code, loading the
// whole catalogue into memory, packing tables after deletions and closing
// everything again. The main window drives it: it sets the current
// database, opens DatabaseIni, calls OpenDatabaseFiles and shows the dialog
// of the result; closing a database ends with CloseDatabaseFiles.

// The result codes of OpenDatabaseFiles.
enum TOpenResult : quint8 {
    OpenResultOK = 0, // opened, the catalogue is loaded
    OpenResultNotFound = 1, // no tables folder, or no categories table in it
    OpenResultNewerVersion = 2, // made by a later major version of the program
    OpenResultTableError = 3, // a table is missing, or any other table failure
    OpenResultLocked = 4, // another program uses the database
    OpenResultDamaged = 5, // a damaged table or index, or a missing primary index
    OpenResultFieldMissing = 6,
    OpenResultReadOnly = 7, // the categories table cannot be modified
    OpenResultConversionFailed = 8, // never produced: older databases need no conversion
    OpenResultVersionError = 9, // the version could not be read
};

// The answers of CheckDatabaseVersion.
enum : quint8 {
    VersionOK = 0,
    VersionTableNotFound = 1,
    VersionNewer = 2,
    VersionReadOnly = 3,
};

// What the last opening kept for the dialogs of its result: the table named
// by the failure (empty when none was named), the failure's message, and
// the database's version text ("2.15"; a later major version shows as
// itself, "3.02").
extern QString OpenErrorTableName;
extern QString OpenErrorMessage;
extern QString DatabaseVersionText;

// Opens the database whose tables lie in the folder and loads its
// catalogue; DatabaseIni must be open and the current database set. Tables
// opened before a failure stay registered: the caller closes a failed
// database with CloseDatabaseFiles before anything else.
quint8 OpenDatabaseFiles(const QString &tablesFolder);
// Writes the current medium to the database settings, frees the catalogue,
// closes every table, ends the engine session and closes DatabaseIni. A
// failure reaches the caller once all is closed: a settings file that could
// not be written as EIniFileError, unless something failed before.
// Safe to call when nothing is open; runs once more when the application
// object goes, so an open database is always closed.
void CloseDatabaseFiles();

// True from a failed opening until the next one starts.
bool DatabaseOpenFailed();

// Packs "TVX2-Aufnahmen" after more than 6 deleted recordings and
// "TVX2-Medien" after more than 10 deleted media (with force: after any),
// and sets the packed table's count back to 0. Only while a database is open.
void PackTablesIfNeeded(bool force = false);

// Reads the version stored in row 0 of the table ("StwGrp1" major,
// "StwGrp2" minor) and sets DatabaseVersionText. Returns VersionOK (the
// stored major version goes to expectedMajor), VersionTableNotFound,
// VersionNewer or VersionReadOnly; any failure while reading raises
// ETabError kind 5.
quint8 CheckDatabaseVersion(const QString &tableName, int &expectedMajor);

// The 13 tables kept open while a database is open and the 22 tables that
// are only proven to open, in the order they are opened.
const QStringList &KeptDatabaseTables();
const QStringList &CheckedDatabaseTables();
// Opens both lists (exclusively, with their primary index) and then the
// label and inlay tables; nothing after a failed opening.
void OpenDatabaseTables();

// Builds the in-memory catalogue (reload: the lists exist already).
void LoadCatalogue(bool reload);
void FreeCatalogue();
// Proves that every column the model reads and writes exists in the model's
// tables; ETabError kind 3 names the first one that does not.
void ReadFieldIndexes();

// The steps of LoadCatalogue by name, reported after each ran; for tests
// and diagnostics. An empty function (the default) reports nothing.
using CatalogueLoadObserver = std::function<void(const QString &step)>;
void SetCatalogueLoadObserver(CatalogueLoadObserver observer);

// Whether the current database's files may be changed (renamed, moved,
// deleted, packed): its folder, tables folder, catalogue and settings file,
// and its pictures folder where there is one, carry their owner's write
// permission, as the table engine judges it (for root too).
bool DatabaseFilesWritable();
// Whether files may be put into the folder: the folder, or the nearest one
// above it that exists, may be written as the table engine judges it.
bool FolderTakesFiles(const QString &folder);

// The files of the current tables folder: the catalogue file (and the
// table files of the old format, should any be there) go into the target
// database folder's "DB" folder, with the progress indicator over their
// number; a move and a deletion take the lock file too, so that the old
// folder can be removed. True when every file was handled.
bool CopyDatabaseFiles(const QString &targetFolder);
bool MoveDatabaseFiles(const QString &targetFolder);
// Deletes them from the current tables folder.
bool DeleteDatabaseFiles();
// The current pictures folder with its sub-folders into the target
// database folder's "Bilder" folder; a moved folder is left empty. A move
// never replaces a picture that the target holds already.
bool CopyPictureFiles(const QString &targetFolder);
bool MovePictureFiles(const QString &targetFolder);
