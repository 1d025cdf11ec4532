/*
 * Drives the automatic backup from the question whether it is due to the files it leaves. The
 * reminder tests fill the shared AutoBackupSettings, call TDlgBackup::CheckAutomaticBackup with a
 * set of moments and compare the dialogs recorded by DialogAnswers with the expected German texts.
 * The backup tests let the archive be written and then look at the generation files, the counter,
 * the date and the records in ProgramIni. Answers are queued before the call that asks for them.
 * TDlgBackup::Postponed outlives a call, so one check influences the next within a test.
 */
#include "BackupFixture.h"
#include "ImageButtonKinds.h"
#include "TExtDlgForm.h"

#include <QApplication>
#include <QFontMetrics>

namespace {

// The reminder's texts break their lines with a carriage return; the box
// shows each as a line break.
const QString Br = QStringLiteral("\n");
// The two leading breaks leave an empty line after the sentence before it, as in urgent(); Hint
// has one and so follows on the very next line.
const QString Normal = Br + Br + "Es wird empfohlen, die Datensicherung" + Br + "jetzt durchzuführen.";
// Takes the place of Normal once the count is above RecordingsDue: with 10 due, 11 recordings give
// this text and exactly 10 still give Normal.
QString urgent(int n)
{
    return Br + Br + "Da Sie seit der letzten automatischen Datensicherung" + Br + QString::number(n)
        + " neue Aufnahmen eingegeben haben" + Br + "ist eine Datensicherung dringend zu empfehlen!";
}
const QString Hint = Br + "Mit \"Verschieben\" erfolgt die automatische Datensicherung" + Br
    + "erst beim Beenden des Programmes.";

} // namespace

// Each moment with the settings and the reminder it brings (empty: none).
struct MomentCase
{
    const char *label;
    // The configured moment. The rows use 0 for deactivated, 1 for opening, 2 for closing and 3
    // for the count of new recordings.
    int moment;
    // The moments the caller announces; a reminder can come only if the configured one is among
    // them.
    QSet<int> moments;
    double daysSinceBackup; // -1: never backed up
    int counter;
    QString reminder;
};

TEST_F(BackupTest, TheReminderAtEachMoment)
{
    const QString noneYet = "Bisher ist noch keine automatische" + Br + "Datensicherung durchgeführt worden.";
    // Matches the row with 1.6 days: 46000.5 - 1.6 = 45998.9, which is 7 December 2025 at 21:36,
    // and 1.6 is rounded to 2 days.
    const QString twoDays = "Seit der letzten automatischen Datensicherung" + Br
        + "am 07.12.2025 um 21:36 Uhr sind 2 Tage vergangen.";
    // The blank before the line break belongs to the text, since the whole reminder is compared
    // character for character.
    auto recordings = [](int n) {
        return "Seit der letzten automatischen Datensicherung sind " + Br + QString::number(n)
            + " Aufnahmen neu eingegeben worden.";
    };
    // With an interval of 1 day, a rounded 1 is not yet due but a rounded 2 is. Of the rows
    // counting recordings, the one at closing lacks Hint, because postponing until closing makes
    // no sense there.
    const MomentCase cases[] = {
        { "closing, 1.4 days: rounds to 1, not due", 2, { 2, 3 }, 1.4, 0, QString() },
        { "closing, 1.6 days", 2, { 2, 3 }, 1.6, 0, twoDays + Normal },
        { "opening, never backed up", 1, { 1, 3 }, -1, 0, noneYet + Normal },
        { "opening, 11 new recordings: urgent", 1, { 1, 3 }, -1, 11, noneYet + urgent(11) },
        { "opening, 10 new recordings: normal", 1, { 1, 3 }, -1, 10, noneYet + Normal },
        { "start moment at closing: not its moment", 1, { 2, 3 }, -1, 0, QString() },
        { "the tenth new recording", 3, { 3 }, 0, 10, recordings(10) + Hint + Normal },
        { "nine new recordings", 3, { 3 }, 0, 9, QString() },
        { "opening with 12 new recordings", 3, { 1, 3 }, 0, 12, recordings(12) + Hint + urgent(12) },
        { "closing with 10 new recordings", 3, { 2, 3 }, 0, 10, recordings(10) + Normal },
        { "deactivated", 0, { 1, 3 }, -1, 50, QString() },
    };
    for (const MomentCase &c : cases) {
        SCOPED_TRACE(c.label);
        AutoBackupSettings.Moment = c.moment;
        AutoBackupSettings.IntervalDays = 1;
        AutoBackupSettings.RecordingsDue = 10;
        // A negative number of days becomes 0, the value that stands for no backup so far.
        AutoBackupSettings.LastBackup = c.daysSinceBackup < 0 ? 0 : now - c.daysSinceBackup;
        AutoBackupSettings.NewRecordings = c.counter;
        AutoBackupSettings.Folder = temp.file("auto");
        // Postponed is static and the rows with moment 3 set it, so without this reset a row would
        // depend on the one before it.
        TDlgBackup::Postponed = false;
        // Removes what an earlier row stored, so that the checks on this key speak for the current
        // row alone.
        DatabaseIni->DeleteKey("Auto-Sicherung", "Neue");
        DialogAnswers answers;
        answers.Answer(2); // "&Verschieben"
        TDlgBackup::CheckAutomaticBackup(nullptr, c.moments);
        // No reminder does not mean nothing was written: nine recordings at moment 3 are stored
        // although they are not due, while moment 0 is not in { 1, 3 } and stores nothing.
        if (c.reminder.isEmpty()) {
            EXPECT_TRUE(answers.Asked().isEmpty());
            answers.ClearAsked();
            // Written only at its moment.
            EXPECT_EQ(DatabaseIni->ValueExists("Auto-Sicherung", "Neue"), c.moments.contains(c.moment));
            answers.Answer(2);
            continue;
        }
        ASSERT_EQ(answers.Asked().size(), 1);
        const AskedDialog &asked = answers.Last();
        EXPECT_EQ(asked.name, "DlgAutoSave");
        EXPECT_EQ(asked.title, "Automatische Datensicherung");
        EXPECT_EQ(asked.buttons, QStringList({ "&Datensicherung", "&Verschieben" }));
        EXPECT_EQ(asked.text, c.reminder);
        EXPECT_EQ(DatabaseIni->ReadInteger("Auto-Sicherung", "Neue", -1), c.counter);
        // Postponing is remembered for the moment 3 rows, the one at closing included; with
        // moments 1 and 2 the flag stays false.
        EXPECT_EQ(TDlgBackup::Postponed, c.moment == 3);
        // Postponing must not even create the backup folder.
        EXPECT_FALSE(QFile::exists(temp.file("auto")));
    }
}

TEST_F(BackupTest, APostponedReminderComesAgainOnlyAtClosingWithoutTheHint)
{
    AutoBackupSettings.Moment = 3;
    AutoBackupSettings.RecordingsDue = 10;
    AutoBackupSettings.NewRecordings = 10;
    DialogAnswers answers;
    answers.Answer(2);
    // The first reminder consumes the one queued answer and sets Postponed.
    TDlgBackup::CheckAutomaticBackup(nullptr, { 3 });
    ASSERT_TRUE(TDlgBackup::Postponed);
    // Raises the counter from 10 to 11, the number the last reminder has to show.
    CountNewRecording();
    TDlgBackup::CheckAutomaticBackup(nullptr, { 3 });
    // Still the single dialog from the first check: although 11 recordings are due, the postponed
    // reminder keeps quiet at moment 3.
    EXPECT_EQ(answers.Asked().size(), 1);
    answers.Answer(2);
    // Moment 2 in the set marks the closing, which brings the postponed reminder back.
    TDlgBackup::CheckAutomaticBackup(nullptr, { 2, 3 });
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_FALSE(answers.Last().text.contains("Verschieben"));
    EXPECT_TRUE(
        answers.Last().text.startsWith("Seit der letzten automatischen Datensicherung sind " + Br + "11 "));
}

TEST_F(BackupTest, AutomaticBackupsRotateTheGenerationsAndDropTheOldest)
{
    const QString autoFolder = temp.file("auto");
    AutoBackupSettings.Moment = 1;
    AutoBackupSettings.Generations = 3;
    // The clock moves on by one day in each run, so an interval of 0 makes every run due.
    AutoBackupSettings.IntervalDays = 0;
    AutoBackupSettings.Folder = autoFolder;
    // A manual backup's record stays.
    ProgramIni->WriteString("Backups-Filme", temp.file("hand.tx2bk"), "045000,00000000");
    QByteArray previousNewest;
    // Four runs for three generations: the fourth is the first that has to push one out.
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        AutoBackupSettings.NewRecordings = 5 + run;
        now = 46000.5 + run;
        DialogAnswers answers;
        answers.Answer(1).Answer(mrOk); // "&Datensicherung", then the success message
        TDlgBackup::CheckAutomaticBackup(nullptr, { 1, 3 });
        EXPECT_EQ(answers.Last().name, "MsgErfolg");
        EXPECT_EQ(
            answers.Last().text, "Die Automatische Sicherung der Datenbank \nwurde erfolgreich beendet!");
        // Success resets the counter, 6 to 9 depending on the run, both in the settings and in
        // DatabaseIni.
        EXPECT_EQ(AutoBackupSettings.NewRecordings, 0);
        EXPECT_DOUBLE_EQ(AutoBackupSettings.LastBackup, now);
        EXPECT_EQ(DatabaseIni->ReadInteger("Auto-Sicherung", "Neue", -1), 0);
        // From the second run on, the file that was generation 1 must turn up unchanged as
        // generation 2.
        if (!previousNewest.isEmpty()) {
            EXPECT_EQ(fileHash(GenerationFile(autoFolder, "Filme", 2)), previousNewest);
        }
        previousNewest = fileHash(GenerationFile(autoFolder, "Filme", 1));
        // The database changes between backups, so each generation differs.
        DatabaseIni->WriteInteger("Zaehler", "Lauf", run);
    }
    // Numbering runs from 1 to Generations, so neither a leftover 0 nor a fourth file may exist.
    EXPECT_FALSE(QFile::exists(GenerationFile(autoFolder, "Filme", 0)));
    EXPECT_FALSE(QFile::exists(GenerationFile(autoFolder, "Filme", 4)));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(QFile::exists(GenerationFile(autoFolder, "Filme", n))) << n;
    EXPECT_EQ(QDir(autoFolder).entryList(QDir::Files).size(), 3);
    QStringList automatic;
    for (const QString &line : ProgramIni->ReadSectionValues("Backups-Filme")) {
        // A record's value starts with 1 for an automatic backup and 0 for a manual one, followed
        // by the date; the key before the equals sign is the archive's path.
        if (line.contains("=1"))
            automatic << line.section('=', 0, 0);
    }
    automatic.sort();
    EXPECT_EQ(automatic,
        QStringList({ GenerationFile(autoFolder, "Filme", 1), GenerationFile(autoFolder, "Filme", 2),
            GenerationFile(autoFolder, "Filme", 3) }));
    EXPECT_TRUE(ProgramIni->ValueExists("Backups-Filme", temp.file("hand.tx2bk")));
    // The generations restore like any backup.
    TYsflCompress archive;
    archive.SetCompressedFile(GenerationFile(autoFolder, "Filme", 3));
    // The manifest, the program settings, the database settings and the catalogue.
    EXPECT_EQ(archive.FileCount(), 4);
}

TEST_F(BackupTest, AFailedAutomaticBackupLeavesGenerationsCounterAndDate)
{
    const QString autoFolder = temp.file("auto");
    AutoBackupSettings.Moment = 1;
    AutoBackupSettings.Generations = 2;
    AutoBackupSettings.Folder = autoFolder;
    {
        // The block ends these answers before the second DialogAnswers is created below.
        // RunAutomaticBackup is called directly, so no reminder comes and the success message
        // needs the only answer.
        DialogAnswers answers;
        answers.Answer(mrOk);
        auto d = dialog();
        ASSERT_TRUE(d->RunAutomaticBackup());
    }
    const QByteArray first = fileHash(GenerationFile(autoFolder, "Filme", 1));
    AutoBackupSettings.NewRecordings = 8;
    const TDateTime date = AutoBackupSettings.LastBackup;
    // Moves the clock so that a wrongly updated LastBackup would differ from the saved date.
    now += 3;
    auto d = dialog();
    QTimer watcher;
    // An interval of 0 fires whenever events are processed, so the click comes as soon as the
    // progress window names a source file.
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, d.get(), [&d] {
        if (!d->FrmDBKopieren->LbQuelle->text().isEmpty())
            d->FrmDBKopieren->BtnAbbruch->click();
    });
    watcher.start();
    DialogAnswers answers;
    answers.Answer(mrOk);
    EXPECT_FALSE(d->RunAutomaticBackup());
    // The stop is said; no success follows it.
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(answers.Last().name, "MsgSicherungAbbruch");
    // The old generation 1 has neither been replaced nor moved to 2: the rotation must wait until
    // the new archive is complete.
    EXPECT_EQ(fileHash(GenerationFile(autoFolder, "Filme", 1)), first);
    EXPECT_FALSE(QFile::exists(GenerationFile(autoFolder, "Filme", 0)));
    EXPECT_FALSE(QFile::exists(GenerationFile(autoFolder, "Filme", 2)));
    EXPECT_EQ(AutoBackupSettings.NewRecordings, 8);
    EXPECT_DOUBLE_EQ(AutoBackupSettings.LastBackup, date);
}

// The reminder comes in lines, as its texts break them, not as one run-on
// paragraph: the window's text has its line breaks and is as high as its
// five lines.
TEST_F(BackupTest, TheReminderShowsItsLinesInItsWindow)
{
    AutoBackupSettings.Moment = 1;
    AutoBackupSettings.IntervalDays = 1;
    AutoBackupSettings.RecordingsDue = 10;
    AutoBackupSettings.LastBackup = 0;
    AutoBackupSettings.NewRecordings = 0;
    AutoBackupSettings.Folder = temp.file("auto");
    TDlgBackup::Postponed = false;
    QString shown;
    int height = 0;
    int lineHeight = 0;
    DialogAnswers answers;
    // Runs while the question is being asked, when the window can be found among the top-level
    // widgets; its values are copied out for the checks after the call.
    answers.SetAnswerer([&](const AskedDialog &) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TExtDlgForm *>(window);
            if (form && form->objectName() == "DlgAutoSave") {
                shown = form->Text();
                height = form->TextRect().height();
                lineHeight = QFontMetrics(form->font()).lineSpacing();
            }
        }
        return DialogAnswer::Result(2); // "&Verschieben"
    });
    TDlgBackup::CheckAutomaticBackup(nullptr, { 1, 3 });
    ASSERT_EQ(answers.Asked().size(), 1);
    EXPECT_EQ(shown,
        "Bisher ist noch keine automatische\nDatensicherung durchgeführt worden.\n\nEs wird empfohlen, die "
        "Datensicherung\njetzt durchzuführen.\n");
    // Fails if no window was found; otherwise a height of 0 would satisfy the next check.
    ASSERT_GT(lineHeight, 0);
    // Two lines of finding, an empty one and two of advice make five.
    EXPECT_GE(height, 5 * lineHeight);
}
