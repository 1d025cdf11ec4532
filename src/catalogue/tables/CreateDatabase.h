#pragma once

#include "TMyTable.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

// Creating the tables of a new catalogue with the rows it starts with:
// articles, categories, person categories and functions, recording options,
// pictograms, lookup defaults, label and inlay layouts and the layout of the
// media window's info fields.
//
// The new-database command makes the database folder, its "Bilder" and "DB"
// folders, calls CreateDatabaseTables on the "DB" folder and writes the
// database's settings file afterwards. Creation is one engine transaction:
// when anything fails, no table of it is left behind.

// A message box of one of the program's windows, as code below the widgets
// hands it up: the component's name, its type, title and text lines (which
// may hold "%s" placeholders) and the values for the placeholders, exactly
// as the message box will get them.
struct TWindowMessage
{
    enum class Kind { Warning, Error, Information, Confirmation, Custom };

    QString Name;
    Kind Type = Kind::Custom;
    QString Title;
    QStringList Info;
    QStringList Args;

    // The text as the message box shows it: every line followed by a line
    // break, the placeholders filled in order ("%%" stands for "%").
    QString Text() const;
};

// What creation asks of the windows above the catalogue: the status popup,
// the processing of pending window messages and the main window's message
// boxes. The shell installs the real windows; until then nothing is shown.
class TCreateDatabaseWindows
{
public:
    virtual ~TCreateDatabaseWindows() = default;

    virtual void ShowStatus(const QString &text) = 0;
    virtual void HideStatus() = 0;
    virtual void ProcessMessages() = 0;
    // Returns the modal result.
    virtual int ShowMessage(const TWindowMessage &message) = 0;
};

// nullptr restores the silent stand-in.
void SetCreateDatabaseWindows(TCreateDatabaseWindows *windows);
TCreateDatabaseWindows &CreateDatabaseWindows();

// The folder of the default pictures ("Bitmaps/" beside the program file,
// or, for an installed program, its data folder), ending with "/". An empty
// folder set here restores that default.
void SetBitmapFolder(const QString &folder);
QString BitmapFolder();

// The built-in picture for an unknown category, 20 x 20 in the 16 standard
// colours with magenta as the transparent colour; it stands in for a
// default picture that cannot be loaded.
QImage BmpKatUnbekannt();

// Fills an empty tables folder with every catalogue table and its default
// rows. Raises what the engine raises; the folder is then left as it was.
void CreateDatabaseTables(const QString &tablesFolder);

// The table routines of creation; they create in the tables folder being
// filled (outside a creation: the open database's tables folder).
// A closed table object over a new lookup or group-info table.
std::unique_ptr<TMyTable> CreateLookupTable(
    const QString &tableName, int nameSize, bool withGroupId, bool withData);
std::unique_ptr<TMyTable> CreateGroupInfoTable(const QString &tableName);
// The pool and link tables of a person category.
void CreatePersonGroupTables(int category);
// The pool and link tables of a keyword category.
void CreateKeywordGroupTables(int category);
// Appends, for the i-th name, a row with ID = group, LfdNr = i + 1,
// Rang = i and Name = the name; the table is open.
void AddGroupRows(TMyTable &table, int group, const QStringList &names);
