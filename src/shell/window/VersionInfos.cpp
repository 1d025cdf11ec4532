/*
 * Supplies the program's version texts from a block compiled into the code. ReadVersionInfo copies
 * the known names from a block into a file-wide table, and VersionInfo answers from that table
 * alone, so it has to run first. ProgramVersionBlock takes the two version numbers from
 * ProgramIdentity.h, which keeps them in one place.
 */
#include "VersionInfos.h"

#include "ProgramIdentity.h"

namespace {
const QString kGermanTable = QStringLiteral("040704E4");
QHash<QString, QString> g_values;
} // namespace

TVersionBlock ProgramVersionBlock()
{
    TVersionBlock block;
    block.Present = true;
    block.LanguageKey = kGermanTable;
    block.Strings = {
        { QStringLiteral("CompanyName"), QStringLiteral("Zorva") },
        { QStringLiteral("FileDescription"), QStringLiteral("Tramvex - Katalog für Video-Aufnahmen") },
        { QStringLiteral("FileVersion"), QLatin1String(ProgramBuild) },
        { QStringLiteral("InternalName"), QStringLiteral("tramvex") },
        { QStringLiteral("LegalCopyright"), QStringLiteral("Freie Software, GNU GPL Version 3 oder später") },
        { QStringLiteral("LegalTradeMarks"), QString() },
        { QStringLiteral("OriginalFileName"), QStringLiteral("tramvex") },
        { QStringLiteral("ProductName"), QStringLiteral("Zorva`s Tramvex") },
        { QStringLiteral("ProductVersion"), QLatin1String(ProgramVersion) },
        { QStringLiteral("Comments"), QString() },
    };
    return block;
}

QString VersionValue(const TVersionBlock &block, const QString &name)
{
    const auto found = block.Strings.constFind(name);
    // The key has to match exactly; a block for another language or code page counts as having no
    // values at all.
    if (!block.Present || block.LanguageKey != kGermanTable || found == block.Strings.constEnd())
        return QStringLiteral("<nicht angegeben>");
    return *found;
}

void ReadVersionInfo(const TVersionBlock &block)
{
    // Cleared before the check, so a missing block does not leave the values of an earlier read
    // behind.
    g_values.clear();
    if (!block.Present)
        return;
    for (const char *name : VersionValueNames) {
        const QString key = QLatin1String(name);
        // A name the block lacks is still stored, with the placeholder text, so a later lookup
        // finds an entry for it.
        g_values.insert(key, VersionValue(block, key));
    }
}

void ReadVersionInfo()
{
    ReadVersionInfo(ProgramVersionBlock());
}

void ClearVersionInfo()
{
    g_values.clear();
}

QString VersionInfo(const QString &name)
{
    // Names that were not read, and all names before the read, give a default-built string.
    return g_values.value(name);
}
