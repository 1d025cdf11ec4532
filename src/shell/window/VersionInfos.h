#pragma once

#include <QHash>
#include <QString>

// The texts of the program's version block, read once at start so that the
// build and the notice line are shown without being repeated in code. Here
// the block is compiled in; a block names its string table by a language and
// code-page key, and only the German table ("040704E4") is read.
struct TVersionBlock
{
    bool Present = false;
    QString LanguageKey;
    QHash<QString, QString> Strings;
};

// The program's own block: "FileVersion" "2.15.0.212", "ProductVersion" "2.15".
TVersionBlock ProgramVersionBlock();

// The value under the name in the German table; "<nicht angegeben>" when the
// block has no such table or the table no such value.
QString VersionValue(const TVersionBlock &block, const QString &name);

// The ten names that are read, in their order.
inline constexpr const char *VersionValueNames[]
    = { "CompanyName", "FileDescription", "FileVersion", "InternalName", "LegalCopyright", "LegalTradeMarks",
          "OriginalFileName", "ProductName", "ProductVersion", "Comments" };

// Fills the ten values from the block; a missing block leaves them empty.
void ReadVersionInfo(const TVersionBlock &block);
void ReadVersionInfo();
void ClearVersionInfo();
// A value read by ReadVersionInfo, "" before it ran.
QString VersionInfo(const QString &name);
