#pragma once

#include "Database.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTextEdit;
class TImgButton;

// An index the check expects: the table, the index ("Primary" for the
// primary index) and its fields.
struct TExpectedIndex
{
    QString Table;
    QString Index;
    QString Fields;
    bool operator==(const TExpectedIndex &) const = default;
};

// The expected indexes in the order of the check, with those of the keyword
// and person tables among the given table names.
QList<TExpectedIndex> ExpectedIndexes(const QStringList &tableNames);

// "Index-Dateien überprüfen und korrigieren ...": opens every catalogue
// table of the open database exclusively with each of its indexes, finds
// missing and damaged indexes (the engine's integrity check decides
// "damaged"), re-creates each one alone and logs every step in colour.
class TFrmDBIdxCheck : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmDBIdxCheck(QWidget *parent = nullptr);

    TImgButton *BtnExecute = nullptr;
    TImgButton *BtnClose = nullptr;
    QTextEdit *Protokoll = nullptr;

    void BtnExecuteClick();
    void CheckAll();
    bool CheckIndex(const QString &table, const QString &index);
    bool RepairIndex(const QString &table, const QString &index, const QString &fields);

    // The log as plain text, one line per entry.
    QStringList LogLines() const { return FLines; }
    void Log(const QString &text, const QString &colour = QString(), bool bold = false, bool italic = false);

    // Runs the window in place of exec() (tests).
    using TModalRunner = std::function<int(TFrmDBIdxCheck &window)>;
    static void SetModalRunner(TModalRunner runner);

    // The window stays while its check runs (Escape, its close button).
    void reject() override;

private:
    // What the engine's integrity check finds in a table, asked once per
    // table and run (the repair asks again).
    const QList<engine::IntegrityFinding> &integrityFindings(const QString &table);

    QStringList FLines;
    QHash<QString, QList<engine::IntegrityFinding>> FIntegrity;
};

// The counters of the last run of this program session.
struct TIndexCheckCounts
{
    bool Ran = false;
    int Found = 0;
    int Corrected = 0;
};
TIndexCheckCounts IndexCheckCounts();
void ResetIndexCheckCounts();

// Shows the window for the open (or last chosen) database. True only when a
// check ran and corrected every error it found.
bool RunIndexCheck(QWidget *owner);
