// The automatic backup of TDlgBackup: the check at its moments with the
// reminder, the backup itself with the generations, and the settings page.
#include "TDlgBackup.h"

#include "AutoBackupSettings.h"
#include "BackupSeams.h"
#include "DatabaseSession.h"
#include "DatabaseSettings.h"
#include "ExtInputQuery.h"
#include "FileErrors.h"
#include "ImageButtonKinds.h"
#include "ProgramSettings.h"
#include "TDirTreeView.h"
#include "TExtDialog.h"
#include "TMyMemIniFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <cmath>

namespace {

const QString Section = QStringLiteral("Auto-Sicherung");
const QChar Cr = QChar(13);

// Only sets the value: no UpdateFile follows here, unlike in RunAutomaticBackup. Without open
// database settings the count stays in memory.
void writeCounter()
{
    if (DatabaseIni)
        DatabaseIni->WriteInteger(Section, QStringLiteral("Neue"), AutoBackupSettings.NewRecordings);
}

} // namespace

// Moments names the occasions that apply to this call, and the configured moment has to be among
// them. A call that holds both the new-recordings and the closing moment is the one that brings a
// postponed reminder back.
void TDlgBackup::CheckAutomaticBackup(QWidget *owner, const QSet<int> &moments)
{
    const TAutoBackupSettings &s = AutoBackupSettings;
    const int moment = s.Moment;
    if (!moments.contains(moment))
        return;
    bool due = false;
    QString text;
    const int counter = s.NewRecordings;
    if (moment == BackupMomentOpening || moment == BackupMomentClosing) {
        // Both values count in days, with the time of day as the fraction.
        const double elapsed = BackupNow() - s.LastBackup;
        // Halves go to the even number, as the runtime's Round does.
        const double days = std::nearbyint(elapsed);
        // The interval itself is not yet due. With IntervalDays 7, 7.4 days round to 7 and nothing
        // happens, while 7.5 days round to 8 and the reminder comes.
        due = days > s.IntervalDays;
        if (due) {
            // A date more than 365 days back gets the same text as no date at all, so the sentence
            // with date and day count appears for 365 days at most.
            if (s.LastBackup == 0 || days > 365)
                text = QStringLiteral("Bisher ist noch keine automatische") + Cr
                    + QStringLiteral("Datensicherung durchgeführt worden.");
            else
                text = QStringLiteral("Seit der letzten automatischen Datensicherung") + Cr
                    + QStringLiteral("am %1 sind %2 Tage vergangen.")
                          .arg(QLocale(QLocale::German, QLocale::Germany)
                                   .toString(ArchiveDateToDateTime(s.LastBackup),
                                       QStringLiteral("dd.MM.yyyy 'um' hh:mm 'Uhr'")))
                          .arg(qint64(days));
        }
    } else if (moment == BackupMomentNewRecordings) {
        // After "Verschieben" the count alone no longer suffices. With RecordingsDue 20 and 25 new
        // recordings, a postponed backup is due again only in a call whose moments include
        // closing.
        due = counter >= s.RecordingsDue && (!Postponed || moments.contains(BackupMomentClosing));
        if (due) {
            text = QStringLiteral("Seit der letzten automatischen Datensicherung sind ") + Cr
                + QString::number(counter) + QStringLiteral(" Aufnahmen neu eingegeben worden.");
            if (!moments.contains(BackupMomentClosing))
                text += Cr + QStringLiteral("Mit \"Verschieben\" erfolgt die automatische Datensicherung")
                    + Cr + QStringLiteral("erst beim Beenden des Programmes.");
        }
    }
    if (!due) {
        writeCounter();
        return;
    }
    TDlgBackup dialog(owner);
    if (owner)
        dialog.move(owner->x() + (owner->width() - dialog.width()) / 2,
            owner->y() + (owner->height() - dialog.height()) / 2);
    // Chooses between the urgent and the mild advice. At moment 3 the count must exceed
    // RecordingsDue, so a count exactly on the limit gets the mild text; at the other moments 11
    // new recordings are enough for the urgent one.
    if (counter > s.RecordingsDue || (moment != 3 && counter > 10))
        text += QString(2, Cr) + QStringLiteral("Da Sie seit der letzten automatischen Datensicherung") + Cr
            + QString::number(counter) + QStringLiteral(" neue Aufnahmen eingegeben haben") + Cr
            + QStringLiteral("ist eine Datensicherung dringend zu empfehlen!");
    else
        text += QString(2, Cr) + QStringLiteral("Es wird empfohlen, die Datensicherung") + Cr
            + QStringLiteral("jetzt durchzuführen.");
    // Only the result 1 starts the backup; however else the dialog ends, it counts as a refusal.
    if (dialog.DlgAutoSave->ExecuteFmt({ text }) == 1) {
        dialog.RunAutomaticBackup();
    } else {
        // Only this moment remembers the refusal, because its condition would hold again at the
        // very next check. Opening and closing simply ask again while the interval is exceeded.
        if (moment == BackupMomentNewRecordings)
            Postponed = true;
        writeCounter();
    }
}

// Works from AutoBackupSettings, not from the controls, so changes on the page must be saved
// before the call. For a database "Archiv" the file is written as Archiv_0 with the backup
// extension, while the name with _1 is handed over as the one to show.
bool TDlgBackup::RunAutomaticBackup()
{
    const QString folder = FolderWithSlash(AutoBackupSettings.Folder);
    const QString target = folder + CurrentDBName + QStringLiteral("_0.") + BackupExtension;
    const QString shown = folder + CurrentDBName + QStringLiteral("_1.") + BackupExtension;
    QDir().mkpath(folder);
    // Leaving here keeps a failed backup from touching the older generations, the date and the
    // counter, so the reminder stays due.
    if (!WriteBackup(target, shown, colDefault, 0, true))
        return false;
    RotateGenerations();
    MsgErfolg->ExecuteFmt({ QStringLiteral("Automatische Sicherung") });
    // The next check measures from these two values. They change in memory even when no database
    // settings are open to store them.
    AutoBackupSettings.LastBackup = BackupNow();
    AutoBackupSettings.NewRecordings = 0;
    if (DatabaseIni) {
        DatabaseIni->WriteDateTime(Section, QStringLiteral("Datum"), AutoBackupSettings.LastBackup);
        DatabaseIni->WriteInteger(Section, QStringLiteral("Neue"), 0);
        DatabaseIni->UpdateFile();
    }
    if (ProgramIni)
        ProgramIni->UpdateFile();
    // The reminder for new recordings may come again during work, once the count has reached its
    // limit anew.
    Postponed = false;
    return true;
}

void TDlgBackup::RotateGenerations()
{
    RotateBackupGenerations(AutoBackupSettings.Folder, CurrentDBName, AutoBackupSettings.Generations);
}

void TDlgBackup::LoadAutoBackupControls()
{
    const TAutoBackupSettings &s = AutoBackupSettings;
    // A step that fails leaves it and the following ones at the form's values.
    try {
        Verzeichnis->SetDirectory(s.Folder);
        NUDGenerationen->setValue(s.Generations);
        NUDIntervall->setValue(s.IntervalDays);
        NUDNeueAufn->setValue(s.RecordingsDue);
        CBAutoBilder->setChecked(s.Pictures);
    } catch (const std::exception &) { }
    TxtDBPath->setText(Verzeichnis->Directory());
    // A stored moment outside 0 to 3 is drawn to the nearest end, so 7 selects the last button.
    // ZeitpunktItems must hold all four buttons, since the result is used without a null check.
    ZeitpunktItems.value(qBound(0, s.Moment, 3))->setChecked(true);
    // setChecked emits no clicked signal, so the dependent controls are brought into line by hand.
    // This also picks the page on which the help number below depends.
    MomentClicked();
    NbOptionen->setProperty("HelpContext", NbOptionen->currentIndex() == 0 ? 315 : 549);
}

// The position of the checked button is the moment itself, the same number that
// SaveAutoBackupSettings stores. Position 0 stands for no automatic backup and disables the common
// controls.
void TDlgBackup::MomentClicked()
{
    int moment = 0;
    for (int i = 0; i < ZeitpunktItems.size(); ++i) {
        if (ZeitpunktItems[i]->isChecked())
            moment = i;
    }
    const bool on = moment >= 1;
    for (QWidget *w : std::initializer_list<QWidget *> {
             NUDGenerationen, Verzeichnis, TxtDBPath, TxtLetzteSicherung, CBAutoBilder, BtnCreate })
        w->setEnabled(on);
    NUDIntervall->setEnabled(moment == BackupMomentOpening || moment == BackupMomentClosing);
    LbIntervall->setEnabled(moment == BackupMomentOpening || moment == BackupMomentClosing);
    NbOptionen->setCurrentIndex(moment == BackupMomentNewRecordings ? 1 : 0);
}

void TDlgBackup::CreateFolder()
{
    const QString current = Verzeichnis->Directory();
    QString folder = current;
    if (!ExtInputQuery(QStringLiteral("Neues Verzeichnis"),
            QStringLiteral("Bitte geben Sie ein neues Verzeichnis an:"), folder))
        return;
    // A name alone is made in the folder the tree shows, never in the
    // program's working folder.
    folder = folder.trimmed();
    // With /home/Daten shown in the tree, the input "Neu" becomes /home/Daten/Neu. Without a shown
    // folder the home folder is the base.
    if (QDir::isRelativePath(folder))
        folder = QDir(current.isEmpty() ? QDir::homePath() : current).absoluteFilePath(folder);
    folder = QDir::cleanPath(folder);
    // Judged as the backup judges its target (the owner's write bit, root
    // too), before anything is made.
    if (QFileInfo(folder).isDir() || FolderTakesFiles(folder)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QDir().mkpath(folder);
        QApplication::restoreOverrideCursor();
    }
    // The result of mkpath is not used. This check covers both a folder that could not be made and
    // one that was not attempted.
    if (!QFileInfo(folder).isDir()) {
        MsgNewDirFailed->ExecuteFmt(
            { QDir::toNativeSeparators(folder), FileErrorCause(WriteRefusalError(folder)) });
        return;
    }
    // The tree is read again before the selection, so that it can list the folder just made.
    Verzeichnis->Reload();
    Verzeichnis->SetDirectory(FolderWithSlash(folder));
    Verzeichnis->setFocus();
    // A folder on a drive the tree does not list is still the one shown.
    TxtDBPath->setText(Verzeichnis->Directory().isEmpty() ? folder : Verzeichnis->Directory());
}

bool TDlgBackup::CheckAutoBackupFolder()
{
    if (Verzeichnis->Directory().isEmpty()) {
        DlgAutoPath->Execute();
        return false;
    }
    return true;
}

void TDlgBackup::SaveAutoBackupSettings()
{
    TAutoBackupSettings &s = AutoBackupSettings;
    for (int i = 0; i < ZeitpunktItems.size(); ++i) {
        if (ZeitpunktItems[i]->isChecked())
            s.Moment = i;
    }
    s.Generations = NUDGenerationen->value();
    s.IntervalDays = NUDIntervall->value();
    s.RecordingsDue = NUDNeueAufn->value();
    // The tree can be without a folder here when the automatic backup is switched off, as
    // SaveAutoSettingsAndClose then skips the folder check. The earlier folder is kept in that
    // case.
    if (!Verzeichnis->Directory().isEmpty())
        s.Folder = Verzeichnis->Directory();
    s.Pictures = CBAutoBilder->isChecked();
    if (!DatabaseIni)
        return;
    DatabaseIni->WriteInteger(Section, QStringLiteral("Aktiviert"), s.Moment);
    DatabaseIni->WriteInteger(Section, QStringLiteral("Generationen"), s.Generations);
    DatabaseIni->WriteInteger(Section, QStringLiteral("Intervall"), s.IntervalDays);
    DatabaseIni->WriteInteger(Section, QStringLiteral("Aufnahmen"), s.RecordingsDue);
    DatabaseIni->WriteString(Section, QStringLiteral("Pfad"), s.Folder);
    DatabaseIni->WriteBool(Section, QStringLiteral("Bilder"), s.Pictures);
    DatabaseIni->UpdateFile();
}

void TDlgBackup::SaveAutoSettingsAndClose()
{
    // Without an automatic backup no folder is needed. Otherwise a missing one leaves the dialog
    // open after the message, with nothing saved.
    const bool none = ZeitpunktItems.value(0)->isChecked();
    if (none || CheckAutoBackupFolder()) {
        SaveAutoBackupSettings();
        accept();
    }
}

void TDlgBackup::AutoBackupNow()
{
    if (!CheckAutoBackupFolder())
        return;
    // Must come before RunAutomaticBackup, which reads folder and generations from the settings.
    // They therefore stay saved even when the backup then fails.
    SaveAutoBackupSettings();
    if (RunAutomaticBackup())
        TxtLetzteSicherung->setText(QLocale(QLocale::German, QLocale::Germany)
                                        .toString(ArchiveDateToDateTime(AutoBackupSettings.LastBackup),
                                            QStringLiteral("dd.MM.yyyy hh:mm")));
}
