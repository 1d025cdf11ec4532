// The media and title lists printed as paginated tables, and the title list
// saved as a tab-separated text file.
#include "TFrmOrganisieren.h"

#include "FileErrors.h"
#include "OrganizingCalls.h"
#include "OrganizingQuestion.h"
#include "SortListViewPrint.h"
#include "TSLVHeader.h"
#include "TSortListView.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTabWidget>

#include <cerrno>

namespace {

// Narrower columns are left out of the text export.
constexpr int ExportMinWidth = 5;

} // namespace

bool TFrmOrganisieren::CanPrint() const
{
    const int page = ActivePage();
    return page == PageMedien || page == PageAufnahmen;
}

void TFrmOrganisieren::PrintView()
{
    if (ActivePage() == PageMedien)
        PrintMediaList();
    else if (ActivePage() == PageAufnahmen)
        PrintRecordingList();
}

void TFrmOrganisieren::PrintRecordingList()
{
    TSortListViewPrint how;
    how.Title = QStringLiteral("Liste der Titel/Aufnahmen");
    PrintSortListView(this, *LVAufnahmen, how);
}

void TFrmOrganisieren::PrintMediaList()
{
    TSortListViewPrint how;
    how.Title = QStringLiteral("Liste der Medien");
    PrintSortListView(this, *LVKassetten, how);
}

QStringList TFrmOrganisieren::TitleListLines() const
{
    const TSLVHeaderSections &columns = LVAufnahmen->Columns();
    std::vector<int> exported;
    QString line;
    for (int col = 0; col < columns.Count(); ++col) {
        if (columns[col]->Width() > ExportMinWidth) {
            exported.push_back(col);
            line += columns[col]->Caption() + QLatin1Char('\t');
        }
    }
    QStringList lines { line };
    for (int row = 0; row < LVAufnahmen->GetItemCount(); ++row) {
        line.clear();
        for (int col : exported)
            line += LVAufnahmen->GetCellText(col, row, false) + QLatin1Char('\t');
        lines << line;
    }
    return lines;
}

void TFrmOrganisieren::ExportTitleList()
{
    QString file = AskOrganizingFile(this, true, QStringLiteral("Titel-Liste als Text-Datei exportieren ..."),
        QString(), QStringLiteral("Textdateien (*.txt)"));
    if (file.isEmpty())
        return;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".txt");
    // UTF-8 with line feeds, the desktop's plain text; the file is replaced
    // whole or not at all.
    // Unbuffered, so that a failed write leaves its own error number: the
    // user reads the cause in German, not the system's words.
    QSaveFile out(file);
    errno = 0;
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    int error = errno;
    if (written) {
        const QByteArray text = TitleListLines().join(QLatin1Char('\n')).toUtf8() + '\n';
        errno = 0;
        written = out.write(text) == text.size();
        error = errno;
        if (written) {
            errno = 0;
            written = out.commit();
            error = errno;
        }
    }
    if (!written)
        Ask(this, "MsgExportFehler", QStringLiteral("Fehler!"), mtError,
            { QStringLiteral("Die Datei \"%s\" konnte nicht geschrieben werden:"), QStringLiteral("%s") },
            { mbOK }, { file, FileErrorCause(out, error) + QLatin1Char('.') });
}
