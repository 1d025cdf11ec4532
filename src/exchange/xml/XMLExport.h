#pragma once

#include "FileErrors.h"

#include <QList>
#include <QString>

#include <functional>

struct TAufnInfo;
struct TMediumInfo;

// The XML exchange files: the whole catalogue ("tvx2-datenbank"), media
// ("tvx2-medien") or one recording ("tvx2-aufnahmen"), in windows-1252,
// one element per line. Each routine creates or overwrites the file and
// closes it on every path; a file that cannot be created or written raises
// EXMLFileError, naming the file and the cause in German. The file is
// written beside its name and put in place only when complete: a failed
// export leaves no half file, and a file it would overwrite as it was.

class EXMLFileError : public EFileError
{
public:
    using EFileError::EFileError;
};

void ExportDatenbankXML(const QString &fileName);
void ExportMedienXML(const QList<TMediumInfo *> &media, const QString &fileName);
// The media window's and the organizing window's export of one medium and
// of one recording.
void ExportMediumXML(TMediumInfo *medium, const QString &fileName);
void ExportAufnahmeXML(TAufnInfo *recording, const QString &fileName);

// The status popup of the long exports and imports, which lives in the
// shell: shown with a text, hidden on every path. Empty until the
// exchange commands install it.
struct TXMLStatusPopup
{
    std::function<void(const QString &text)> show;
    std::function<void()> hide;
};
void SetXMLStatusPopup(const TXMLStatusPopup &popup);
void ShowXMLStatus(const QString &text);
void HideXMLStatus();
