/*
 * Checks the indexes of the open catalogue database, rebuilds the failing ones and logs each step
 * in colour. RunIndexCheck shows the window, whose button starts CheckAll; that walks the list
 * from ExpectedIndexes, tests each entry with CheckIndex and hands a failure to RepairIndex, which
 * rebuilds the index and tests it again. The file-wide counts carry the outcome past the life of
 * the window, and FIntegrity keeps the findings of a table for its further indexes until a repair
 * drops them.
 */
#include "TFrmDBIdxCheck.h"

#include "EventGuard.h"
#include "ExchangeMaintenance.h"
#include "FocusFrame.h"
#include "PendingMessages.h"

#include "Database.h"
#include "EngineError.h"
#include "FontSubstitution.h"
#include "ProgramSettings.h"
#include "Session.h"
#include "ShellCommands.h"
#include "TImgButton.h"
#include "Table.h"
#include "TablePassword.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// While this is empty, RunIndexCheck uses exec().
TFrmDBIdxCheck::TModalRunner modalRunner;
// Kept outside the window because RunIndexCheck's window is a local object, while IndexCheckCounts
// can be asked after it is gone.
TIndexCheckCounts counts;

const QString PrimaryName = QStringLiteral("Primary");
const QString Green = QStringLiteral("green");
const QString Red = QStringLiteral("red");
const QString Blue = QStringLiteral("blue");

// The engine addresses the primary index by an empty name, the list and the log by "Primary".
// Names such as "IdxName" pass through unchanged.
QString engineIndexName(const QString &index)
{
    return index == PrimaryName ? QString() : index;
}

// The ending of the German verb, not of a noun: 1 gives "wurde", while 0 or 3 gives "wurden".
QString plural(int count)
{
    return count == 1 ? QString() : QStringLiteral("n");
}

} // namespace

// The fixed tables are listed whether or not they are among the given names, so a table that is
// absent still gets checked. The tables of the prefix groups come only from the given names, since
// their full names are not known here. Fields are separated by semicolons.
QList<TExpectedIndex> ExpectedIndexes(const QStringList &tableNames)
{
    // A null secondary means that only the primary index is expected; just TVX2-Musik and
    // TVX2-Szenen name a second one.
    struct Fixed
    {
        const char *table;
        const char *primary;
        const char *secondary = nullptr;
        const char *secondaryFields = nullptr;
    };
    static const Fixed fixed[] = {
        { "TVX2-Artikel", "LfdNr" },
        { "TVX2-Aufnahmen", "LfdNr" },
        { "TVX2-AufnDateien", "AufnNr" },
        { "TVX2-AufnGeraete", "LfdNr" },
        { "TVX2-AufnOpts", "ID" },
        { "TVX2-Bilder", "LfdNr" },
        { "TVX2-BildInfos", "LfdNr" },
        { "TVX2-EinLayouts", "LfdNr" },
        { "TVX2-Einleger", "LayoutNr;KassNr" },
        { "TVX2-Etiketten", "LayoutNr;KassNr" },
        { "TVX2-EtiLayouts", "LfdNr" },
        { "TVX2-ExtMedien", "MediumNr" },
        { "TVX2-GenArten", "LfdNr" },
        { "TVX2-IntMedien", "MediumNr" },
        { "TVX2-Kassetten", "MediumNr" },
        { "TVX2-Kategorien", "LfdNr" },
        { "TVX2-Klassen", "LfdNr" },
        { "TVX2-MedAnwInfos", "ID;LfdNr" },
        { "TVX2-Medien", "LfdNr" },
        { "TVX2-MedHersteller", "ID;LfdNr" },
        { "TVX2-MedLaengen", "ID;LfdNr" },
        { "TVX2-MedTypen", "ID;LfdNr" },
        { "TVX2-MedSysteme", "ID;LfdNr" },
        { "TVX2-Musik", "LfdNr", "IdxAufnTime", "AufnNr;TimeCode" },
        { "TVX2-MVInfoDesign", "MedienArt;FieldID" },
        { "TVX2-Pers_Fkts", "LfdNr" },
        { "TVX2-Pers_Infos", "LfdNr" },
        { "TVX2-Piktogramme", "LfdNr" },
        { "TVX2-Projekte", "LfdNr" },
        { "TVX2-QualitaetBild", "LfdNr" },
        { "TVX2-QualitaetTon", "LfdNr" },
        { "TVX2-Sprachen", "LfdNr" },
        { "TVX2-Standorte", "LfdNr" },
        { "TVX2-Stw_Infos", "LfdNr" },
        { "TVX2-Szenen", "LfdNr", "IdxAufnTime", "AufnNr;TimeCode" },
        { "TVX2-TonInfos", "LfdNr" },
        { "TVX2-VerlInfos", "LfdNr" },
        { "TVX2-VerlPersonen", "LfdNr" },
        { "TVX2-Videonormen", "LfdNr" },
    };
    QList<TExpectedIndex> list;
    for (const Fixed &f : fixed) {
        list.append({ QString::fromLatin1(f.table), PrimaryName, QString::fromLatin1(f.primary) });
        if (f.secondary)
            list.append({ QString::fromLatin1(f.table), QString::fromLatin1(f.secondary),
                QString::fromLatin1(f.secondaryFields) });
    }
    // Each group has a secondary index, so the loop below adds two entries per table without
    // testing for null.
    struct Group
    {
        const char *prefix;
        const char *primary;
        const char *secondary;
        const char *secondaryFields;
    };
    static const Group groups[] = {
        { "TVX2-Pers_L", "AufnNr;Szene;Fkt;Position", "IdxIDFkt", "ID;Fkt" },
        { "TVX2-Pers_P", "LfdNr", "IdxName", "Nachname;Vorname" },
        { "TVX2-Stw_L", "AufnNr;Szene;Position", "IdxIDPos", "ID;Position" },
        { "TVX2-Stw_P", "LfdNr", "IdxText", "Text" },
    };
    // Sorting a copy makes the order independent of how the engine lists its tables. The group
    // still comes first: a table starting with TVX2-Pers_P follows all those starting with
    // TVX2-Pers_L, and the names are ordered only within their group.
    QStringList sorted = tableNames;
    sorted.sort(Qt::CaseInsensitive);
    for (const Group &g : groups) {
        for (const QString &table : std::as_const(sorted)) {
            // The prefixes include the letter after the underscore, so fixed tables such as
            // TVX2-Pers_Infos or TVX2-Stw_Infos match none of them and are not listed twice.
            if (!table.startsWith(QLatin1String(g.prefix), Qt::CaseInsensitive))
                continue;
            list.append({ table, PrimaryName, QString::fromLatin1(g.primary) });
            list.append({ table, QString::fromLatin1(g.secondary), QString::fromLatin1(g.secondaryFields) });
        }
    }
    return list;
}

TIndexCheckCounts IndexCheckCounts()
{
    return counts;
}

void ResetIndexCheckCounts()
{
    counts = {};
}

// Passing an empty function brings exec() back.
void TFrmDBIdxCheck::SetModalRunner(TModalRunner runner)
{
    modalRunner = std::move(runner);
}

TFrmDBIdxCheck::TFrmDBIdxCheck(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDBIdxCheck"));
    setWindowTitle(QStringLiteral("Index-Dateien überprüfen und korrigieren ..."));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 9));

    auto *label1
        = new QLabel(QStringLiteral("Es ist ggf. es möglich, fehlerhafte Index-Dateien zu korrigieren.\n"
                                    "Sind Index-Dateien fehlerhaft, so wird das Programm nicht oder nur "
                                    "fehlerhaft laufen."),
            this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label2
        = new QLabel(QStringLiteral("Die Überprüfung kann je nach Größe Ihrer Video-Datenbank einige Minuten "
                                    "dauern.\nEs können allerdings ggf. nicht alle Fehler korrigiert werden. "
                                    "Daher sollten Sie möglichst regelmäßig Datensicherungen durchführen."),
            this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    BtnExecute = new TImgButton(bkTools, this);
    BtnExecute->setObjectName(QStringLiteral("BtnExecute"));
    BtnExecute->SetCaption(QStringLiteral("&Prüfen und korrigieren"));
    BtnExecute->SetModalResult(0);
    BtnExecute->SetDefault(true);
    Connect(BtnExecute, &QPushButton::clicked, this, &TFrmDBIdxCheck::BtnExecuteClick);
    BtnClose = new TImgButton(bkClose, this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->SetCaption(QStringLiteral("&Schließen"));
    BtnClose->SetModalResult(mrCancel);
    Protokoll = new QTextEdit(this);
    Protokoll->setObjectName(QStringLiteral("Protokoll"));
    Protokoll->setReadOnly(true);
    Protokoll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Read-only, the log has no caret to show that Tab reached it.
    ShowFocusFrame(Protokoll);
    // Log writes into Protokoll, so the first entry can only come after the editor exists.
    Log(QStringLiteral("Protokoll:"));

    auto *column = new QVBoxLayout(this);
    column->addWidget(label1);
    column->addWidget(label2);
    column->addWidget(Protokoll, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnExecute);
    buttons->addWidget(BtnClose);
    column->addLayout(buttons);
    resize(560, 460);
}

// Each entry is kept twice: as plain text in FLines and as rich text in the editor. The text is
// escaped first, so an ampersand or angle bracket in an error message appears as written. An empty
// entry becomes a non-breaking space in the editor but stays empty in FLines. The colour goes
// around bold and italic and is inserted unescaped, so it must be a valid colour name.
void TFrmDBIdxCheck::Log(const QString &text, const QString &colour, bool bold, bool italic)
{
    FLines.append(text);
    QString html = text.toHtmlEscaped();
    if (html.isEmpty())
        html = QStringLiteral("&nbsp;");
    // Always a tag, so the line is read as rich text.
    html = QStringLiteral("<span>") + html + QStringLiteral("</span>");
    if (bold)
        html = QStringLiteral("<b>") + html + QStringLiteral("</b>");
    if (italic)
        html = QStringLiteral("<i>") + html + QStringLiteral("</i>");
    if (!colour.isEmpty())
        html = QStringLiteral("<span style=\"color:") + colour + QStringLiteral("\">") + html
            + QStringLiteral("</span>");
    Protokoll->append(html);
}

void TFrmDBIdxCheck::BtnExecuteClick()
{
    // CheckIndex lets events run during the check, so the button is locked for as long as CheckAll
    // works.
    BtnClose->setEnabled(false);
    // The destructor unlocks the button on every way out, also when CheckAll throws.
    struct CloseAgain
    {
        TImgButton *button;
        ~CloseAgain() { button->setEnabled(true); }
    } again { BtnClose };
    Protokoll->setFocus();
    CheckAll();
}

// The reference points into FIntegrity and holds only until that hash is changed. If the engine
// call throws, nothing is stored and the next index of the table asks again; the exception ends up
// in the handlers of CheckIndex.
const QList<engine::IntegrityFinding> &TFrmDBIdxCheck::integrityFindings(const QString &table)
{
    auto it = FIntegrity.find(table);
    if (it == FIntegrity.end())
        it = FIntegrity.insert(table, engine::Database::open(CurrentDBTablesFolder)->checkIntegrity(table));
    return it.value();
}

// True only when the index could be opened and the integrity check has nothing against it. Damage
// found here is thrown as an EngineError too, so it takes the same path into the log as a failure
// of the engine itself.
bool TFrmDBIdxCheck::CheckIndex(const QString &table, const QString &index)
{
    const QString folder = CurrentDBTablesFolder;
    bool ok = false;
    try {
        const auto database = engine::Database::open(folder);
        // This asks for the primary index whichever index is being checked, so a secondary one
        // also fails while the primary is missing. A table that does not exist skips this branch
        // and goes on to the open below.
        if (database->hasTable(table) && !database->hasIndex(table, QString())) {
            Log(QStringLiteral("Tabelle \"%1\", PrimaryIndex fehlt!").arg(table), Red, true);
            Log(QStringLiteral("---"));
            return false;
        }
        // The cursor is only a probe: no record is read, and opening it with this index selected
        // is the test. The settings come before open() because they decide how it opens.
        engine::Table cursor;
        cursor.setDatabaseName(folder);
        cursor.setTableName(table + QStringLiteral(".DB"));
        cursor.setIndexName(engineIndexName(index));
        cursor.setExclusive(true);
        cursor.open();
        cursor.close();
        // What the engine's own integrity check finds in this index. Its
        // words are SQLite's English: they stay in the error's detail, the
        // log says it in German. Damage of the table's own pages is told
        // with the primary index, as the table's damage, with its name; an
        // index the definition does not know is none of the check's.
        using Concerns = engine::IntegrityFinding::Concerns;
        // Points into the cached list. The first finding for this index is taken, but a later one
        // with a page replaces one without: of "no page", "page", "page" the second is reported.
        // Names are compared without regard to case, and the primary index matches findings whose
        // index name is empty.
        const engine::IntegrityFinding *own = nullptr;
        for (const engine::IntegrityFinding &finding : integrityFindings(table)) {
            if (finding.concerns == Concerns::Table && index == PrimaryName)
                throw engine::EngineError(engine::ErrorCode::Damaged,
                    QStringLiteral("Die Tabelle \"%1.DB\" ist beschädigt.").arg(table), finding.text, table);
            if (finding.concerns == Concerns::Index
                && finding.index.compare(engineIndexName(index), Qt::CaseInsensitive) == 0
                && (!own || (finding.page && !own->page)))
                own = &finding;
        }
        if (own && own->page)
            throw engine::EngineError(engine::ErrorCode::IndexOutOfDate,
                QStringLiteral("Eine Seite des Index ist beschädigt."), own->text, table);
        if (own)
            throw engine::EngineError(engine::ErrorCode::IndexOutOfDate,
                QStringLiteral("Der Index stimmt nicht mit der Tabelle überein."), own->text, table);
        Log(QStringLiteral("Tabelle \"%1\", Index \"%2\" ist vermutlich OK!").arg(table, index), Green);
        ok = true;
    } catch (const engine::EngineError &error) {
        Log(QStringLiteral("Tabelle \"%1\", Index \"%2\" ist beschädigt!").arg(table, index), Red, true);
        Log(QStringLiteral("Grund: ") + error.message(), Red, true);
        Log(QStringLiteral("---"));
    } catch (const std::exception &error) {
        Log(QStringLiteral("Tabelle \"%1\", Index \"%2\" ist beschädigt!").arg(table, index), Red, true);
        Log(QStringLiteral("Grund: ") + QString::fromUtf8(error.what()), Red, true);
        Log(QStringLiteral("---"));
    }
    // Keeps the newest entry in sight and lets the window repaint between two indexes; without
    // this it would stand still for the whole check.
    Protokoll->verticalScrollBar()->setValue(Protokoll->verticalScrollBar()->maximum());
    ProcessPendingMessages(QEventLoop::ExcludeUserInputEvents);
    return ok;
}

// QDialog sends both Escape and the window's close button through reject(), so this one test
// covers both.
void TFrmDBIdxCheck::reject()
{
    if (LongWorkRunning()) {
        RefuseEndDuringLongWork();
        return;
    }
    QDialog::reject();
}

// The result comes from a new CheckIndex, not from the rebuild: a rebuild that throws is logged
// and the index is tested all the same, so the log gives the reason and then the actual state.
bool TFrmDBIdxCheck::RepairIndex(const QString &table, const QString &index, const QString &fields)
{
    Q_UNUSED(fields); // the table's definition holds them
    // Only this index is built again: a failure leaves every other index
    // of the table as it was.
    try {
        const auto database = engine::Database::open(CurrentDBTablesFolder);
        database->rebuildIndex(table, engineIndexName(index));
    } catch (const engine::EngineError &error) {
        Log(QStringLiteral("Grund: ") + error.message(), Red, true);
    } catch (const std::exception &error) {
        Log(QStringLiteral("Grund: ") + QString::fromUtf8(error.what()), Red, true);
    }
    // Has to happen before the check below, which would otherwise read the findings from before
    // the rebuild and report the index as damaged again. It drops the whole table, so its next
    // index is also judged by fresh findings.
    FIntegrity.remove(table);
    const bool ok = CheckIndex(table, index);
    if (ok)
        Log(QStringLiteral("Index \"%1\" wiederhergestellt!").arg(index), Green);
    else
        Log(QStringLiteral("Index \"%1\" konnte NICHT wiederhergestellt werden!").arg(index), Red, true);
    Log(QStringLiteral("==================="));
    Protokoll->verticalScrollBar()->setValue(Protokoll->verticalScrollBar()->maximum());
    return ok;
}

void TFrmDBIdxCheck::CheckAll()
{
    // Each click on the button starts from zero, with findings asked anew, so a second run reports
    // only what it finds itself.
    counts = {};
    counts.Ran = true;
    FIntegrity.clear();
    QStringList tables;
    // If the names cannot be read, the list stays empty and the run goes on with the fixed tables
    // alone.
    try {
        tables = engine::Database::open(CurrentDBTablesFolder)->tableNames();
    } catch (const engine::EngineError &error) {
        Log(QStringLiteral("Grund: ") + error.message(), Red, true);
    }
    for (const TExpectedIndex &expected : ExpectedIndexes(tables)) {
        if (CheckIndex(expected.Table, expected.Index))
            continue;
        // Every failure counts as found, whether or not it can be repaired: three failures with
        // two successful repairs give Found 3 and Corrected 2, and RunIndexCheck returns false.
        ++counts.Found;
        if (RepairIndex(expected.Table, expected.Index, expected.Fields))
            ++counts.Corrected;
    }
    Log(QString());
    if (counts.Found == 0) {
        Log(QStringLiteral("Es wurden keine Fehler entdeckt."), Green);
    } else {
        // The first arg fills the verb ending, the second the number: for 3 the line reads "Es
        // wurden 3 Fehler entdeckt!".
        Log(QStringLiteral("Es wurde%1 %2 Fehler entdeckt!").arg(plural(counts.Found)).arg(counts.Found), Red,
            true);
        Log(QStringLiteral("Davon wurde%1 %2 Fehler automatisch korrigiert!")
                .arg(plural(counts.Corrected))
                .arg(counts.Corrected),
            Red, true);
    }
    Log(QStringLiteral("Überprüfung beendet!"), Blue, false, true);
}

bool RunIndexCheck(QWidget *owner)
{
    Q_UNUSED(owner); // the window belongs to the application
    // Only what this window does counts: a window closed without a check
    // repaired nothing.
    counts = {};
    TFrmDBIdxCheck window;
    // Must come before the window runs, because the cursor in CheckIndex sets no password of its
    // own.
    engine::Session::instance().addPassword(CatalogueTablePassword());
    window.Log(QStringLiteral("Datenbank-Name: ") + CurrentDBName);
    window.Log(QStringLiteral("Datenbank-Verzeichnis: ") + CurrentDBTablesFolder);
    if (modalRunner)
        modalRunner(window);
    else
        window.exec();
    // A clean run passes as 0 equal to 0; Ran keeps a window closed without a check from passing
    // in the same way.
    return counts.Ran && counts.Found == counts.Corrected;
}

// The registered function takes no arguments, so no owner can be passed on; RunIndexCheck does not
// use one.
void InstallExchangeMaintenance()
{
    SetIndexCheck([] { return RunIndexCheck(nullptr); });
}
