// The organizing window's list prints read back from PDF, the title list's
// text export byte for byte, and the XML export and import of media and
// recordings with every option of the import dialog, read back from a fresh
// open of the database.
#include "OrganizingFixture.h"

#include "DisplayTexts.h"
#include "FakePrinters.h"
#include "MediaModel.h"
#include "OrganizingCalls.h"
#include "PageSelection.h"
#include "PdfReader.h"
#include "PrintRunWatcher.h"
#include "TDlgImport.h"
#include "TImgButton.h"
#include "TPrinter.h"
#include "TSLVHeader.h"
#include "XMLExport.h"
#include "XMLImport.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace {

using testsupport::pdfPageCount;
using testsupport::pdfText;

// The organizing window's exchange calls as the XML commands install them.
void InstallExchangeCalls()
{
    // The XML imports answer true when they fail, so the two import lambdas turn the result round
    // before the window sees it.
    TOrganizingCalls calls;
    calls.exportMediumXml = [](TMediumInfo *medium, const QString &file) { ExportMediumXML(medium, file); };
    calls.exportMediaXml
        = [](const QList<TMediumInfo *> &media, const QString &file) { ExportMedienXML(media, file); };
    calls.exportRecordingXml
        = [](TAufnInfo *recording, const QString &file) { ExportAufnahmeXML(recording, file); };
    // True from ImportMedienXML means failure and leaves the reason in error; the window's call
    // answers true for success instead.
    calls.importMediaXml = [](const QString &file, QString &error) { return !ImportMedienXML(file, error); };
    calls.importRecordingXml = [](const QString &file, TMediumInfo *medium, QString &error) -> TAufnInfo * {
        TAufnInfo *recording = nullptr;
        // On failure the caller gets null, whatever the import may already have put into
        // recording; the reason is in error.
        return ImportAufnahmenXML(file, medium, recording, error) ? nullptr : recording;
    };
    SetOrganizingCalls(calls);
}

// The window asks for file names through a replaceable question, so no real file dialog opens. The
// fixture logs each question in asked and replies from the queue in answers, which a test fills
// before it triggers a command.
class PrintExchangeTest : public OrganizingFixture
{
protected:
    void SetUp() override
    {
        OrganizingFixture::SetUp();
        InstallExchangeCalls();
        // The handler captures this, so it must not outlive the test object; TearDown takes it out
        // again.
        SetOrganizingFileQuestion(
            [this](bool save, const QString &title, const QString &proposed, const QString &filter) {
                // Logged before the answer is chosen, so a question that ends in a cancel is still
                // counted.
                asked.append({ save, title, proposed, filter });
                // Answers are used up in order, one per question. An empty queue gives an empty
                // string, which stands for a cancelled dialog; takeFirst must not be called on an
                // empty list.
                return answers.isEmpty() ? QString() : answers.takeFirst();
            });
        // These options are a global that a test may change. The defaults are put back so that
        // ImportOptionsTest can expect the dialog to open with "Fragen" and the two "Zu" options
        // checked.
        MediaImportOptions = TMediaImportOptions {};
    }

    void TearDown() override
    {
        // The resets stand here and not at the end of the tests because a failed ASSERT leaves a
        // test body early, while TearDown still runs.
        SetOrganizingFileQuestion(nullptr);
        SetImportMediumNumberQuestion(nullptr);
        ClearOrganizingCalls();
        // Zero for both means the whole list; a page range left over would cut the next print
        // short.
        FromPage = ToPage = 0;
        ProgramOptions.PrintDialog = true;
        MediaImportOptions = TMediaImportOptions {};
        OrganizingFixture::TearDown();
    }

    // Looks an action up by its object name, not its caption, among the menu's children and
    // theirs. A missing name is recorded as a failure that shows the name, and null comes back.
    QAction *MenuAction(QMenu *menu, const char *name)
    {
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(name));
        if (!action)
            ADD_FAILURE() << "no action " << name;
        return action;
    }

    // The media list's menu over the selected media.
    QMenu *MediaListMenu(std::initializer_list<int> numbers)
    {
        // The media page has to be active before its list is used; a test may have come here from
        // another page.
        window->SelectPageWith(TFrmOrganisieren::PageMedien, nullptr, nullptr);
        TSortListView *list = window->LVKassetten;
        // Without this, media chosen by an earlier call could stay selected and the command would
        // cover more than the given numbers.
        list->ClearSelection();
        SelectMedia(list, numbers);
        EXPECT_EQ(list->GetSelCount(), int(numbers.size()));
        // The menu is requested at the row of the first number. This takes the list to be in
        // number order without gaps: for { 2, 3, 5 } the point lies in row 1, which is medium 2.
        emit list->customContextMenuRequested(RowPoint(list, *numbers.begin() - 1));
        // Hiding the popup leaves its actions intact, so the caller can still trigger one by name.
        window->PMKassListe->hide();
        return window->PMKassListe;
    }

    // One question for a file, as the window put it.
    struct FileAsked
    {
        // True when a file is to be written, false when one is to be opened for an import.
        bool save;
        QString title, proposed, filter;
    };
    // In the order asked, so asked[0] belongs to the first command triggered.
    QList<FileAsked> asked;
    // File names still to be given; the fixture removes each one as it is used.
    QStringList answers;
};

class LongListPrintTest : public PrintExchangeTest
{
protected:
    // Forty bring the title list above 200 rows, enough for the four pages that the range check
    // needs.
    int SampleRecordings() const override { return 40; }
    // As a member it is set up before SetUp runs and goes only after TearDown has finished.
    PrinterScope printers;
};

// Prints the title list whole, then pages 2 to 3 of it, then the short media list, and reads the
// page texts back from the PDF files.
TEST_F(LongListPrintTest, TheListsPrintWithAnExactPageCountAndAPageRange)
{
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    EXPECT_TRUE(window->CanPrint());
    // With the print dialog switched off the run starts at once, and the page range comes from
    // FromPage and ToPage.
    ProgramOptions.PrintDialog = false;
    DialogAnswers unexpected;
    // Takes the command as a member pointer, so the same printer setup precedes PrintRecordingList
    // and PrintView. The file and the orientation are set anew for each run, and the file's path
    // is returned for reading.
    const auto print = [&](const QString &name, void (TFrmOrganisieren::*run)()) {
        const QString file = temp.file(name);
        ZorPrinter().SetPdfOutput(file, 300);
        ZorPrinter().SetOrientation(poLandscape);
        ((*window).*run)();
        return file;
    };
    ASSERT_GT(window->LVAufnahmen->GetItemCount(), 200);
    const QString all = print(QStringLiteral("titel.pdf"), &TFrmOrganisieren::PrintRecordingList);
    const int pages = pdfPageCount(all);
    // With four pages or more, the range 2 to 3 leaves out at least one page before it and one
    // after it.
    ASSERT_GE(pages, 4);
    const QString allText = pdfText(all);
    EXPECT_TRUE(allText.contains(QStringLiteral("Liste der Titel/Aufnahmen")));
    EXPECT_TRUE(allText.contains(QStringLiteral("Seite 1/%1").arg(pages)));
    // One arg call fills both places, as they carry the same marker: with 5 pages this looks for
    // "Seite 5/5" on the last page.
    EXPECT_TRUE(allText.contains(QStringLiteral("Seite %1/%1").arg(pages)));
    // With 5 pages, "Seite 6/" must not turn up, so the numbering stops at the total.
    EXPECT_FALSE(allText.contains(QStringLiteral("Seite %1/").arg(pages + 1)));

    // Both ends are included: 2 to 3 gives two pages.
    FromPage = 2;
    ToPage = 3;
    const QString range = print(QStringLiteral("bereich.pdf"), &TFrmOrganisieren::PrintRecordingList);
    EXPECT_EQ(pdfPageCount(range), 2);
    const QString rangeText = pdfText(range);
    // A range keeps the numbering of the whole list. With 5 pages, "Seite 2/5" and "Seite 3/5" are
    // in the text, while 1, 4 and 5 are missing.
    for (int page = 1; page <= pages; ++page)
        EXPECT_EQ(
            rangeText.contains(QStringLiteral("Seite %1/%2").arg(page).arg(pages)), page == 2 || page == 3)
            << page;

    // Six media fit on one page, which then shows no page number.
    FromPage = ToPage = 0;
    window->SelectPageWith(TFrmOrganisieren::PageMedien, nullptr, nullptr);
    // PrintView prints the list of the active page, which is why the page was switched first.
    const QString media = print(QStringLiteral("medien.pdf"), &TFrmOrganisieren::PrintView);
    EXPECT_EQ(pdfPageCount(media), 1);
    const QString mediaText = pdfText(media);
    EXPECT_TRUE(mediaText.contains(QStringLiteral("Liste der Medien")));
    EXPECT_FALSE(mediaText.contains(QStringLiteral("Seite")));
    // The other pages have no print.
    window->SelectPageWith(TFrmOrganisieren::PageProjekte, nullptr, nullptr);
    EXPECT_FALSE(window->CanPrint());
}

// The organizing window has no print panel: the run shows its own box, its
// bar rises with the rows, and "Druck abbrechen" there ends the print before
// the next row and leaves no document.
TEST_F(LongListPrintTest, CancelInTheRunsBoxAbortsTheList)
{
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    ProgramOptions.PrintDialog = false;
    DialogAnswers unexpected;
    const QString file = temp.file(QStringLiteral("abbruch.pdf"));
    ZorPrinter().SetPdfOutput(file, 300);
    ZorPrinter().SetOrientation(poLandscape);
    // Read before the run, as the measure for how early it stopped.
    const int rows = window->LVAufnahmen->GetItemCount();
    // The watcher has to be in place before PrintView, which comes back only when the run is over.
    PrintRunWatcher user(50, PrintRunWatcher::PressCancel);
    window->PrintView();
    user.ExpectStoppedEarly(rows);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(ZorPrinter().Printing());
    // No answer was queued and none was needed: pressing the button in the box must not lead to a
    // further question.
    EXPECT_TRUE(unexpected.Asked().empty());
    // The box goes with the run.
    QCoreApplication::processEvents();
    // Top-level widgets include hidden ones, so a box that was merely hidden would be found here
    // too.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_NE(top->objectName(), QStringLiteral("FrmDruckStatus"));
}

// Compares the written file with bytes built here: a header line, then one line per row, each cell
// followed by a tab, the last one included.
TEST_F(PrintExchangeTest, TheTitleListIsExportedAsUtf8WithLineFeedsAndItsWiderColumnsOnly)
{
    TAufnInfo *recording = RecordingOn(2, 0);
    // The umlaut and the sharp s take two bytes in UTF-8, and the dash does not exist in Latin-1,
    // so another encoding would show.
    recording->Titel = QStringLiteral("Grüße – aus Köln");
    SaveRecording(recording, false);
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    TSLVHeaderSections &columns = window->LVAufnahmen->Columns();
    // Only the title (wide), the medium number (6 pixels) and the category
    // (5 pixels, left out) stay; the others are hidden.
    for (int i = 0; i < columns.Count(); ++i) {
        // The tag holds the column's kind, which stays the same wherever the column stands: 107 is
        // the title, 100 the medium number and 108 the category.
        const int kind = columns[i]->Tag;
        // The widths lie on both sides of the limit: 6 is exported and 5 is not, and 0 is a hidden
        // column.
        columns[i]->SetWidthDirect(kind == 107 ? 200 : kind == 100 ? 6 : kind == 108 ? 5 : 0);
    }
    // The list's order: by title, as shown.
    QByteArray expected = "Titel\tM-Nr/Pos\t\n";
    for (int row = 0; row < window->LVAufnahmen->GetItemCount(); ++row) {
        const auto *r = static_cast<const TAufnInfo *>(window->LVAufnahmen->GetItem(row));
        // The cell texts come from the same function as the list's columns, so the comparison
        // covers order, separators and encoding rather than the wording.
        expected += (RecordingColumnText(107, r, false, false) + QLatin1Char('\t')
            + RecordingColumnText(100, r, false, false) + QStringLiteral("\t\n"))
                        .toUtf8();
    }
    // Makes sure that the special title really is among the expected rows. The literal is split
    // after \x9f because a hex escape takes in every hex digit that follows, and the "e" would
    // become part of it.
    ASSERT_TRUE(expected.contains("Gr\xc3\xbc\xc3\x9f"
                                  "e \xe2\x80\x93 aus K\xc3\xb6ln\t"));

    // Given without an extension, so the export has to add ".txt" itself.
    const QString file = temp.file(QStringLiteral("titel"));
    answers << file;
    QMenu *menu = window->LVAufnahmen->HeaderMenu;
    ASSERT_NE(menu, nullptr);
    MenuAction(menu, "MI_ListeExportieren")->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, "Titel-Liste als Text-Datei exportieren ...");
    EXPECT_EQ(asked[0].filter, "Textdateien (*.txt)");
    // The default extension is added.
    QFile written(file + QStringLiteral(".txt"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is opened without text mode, so a carriage return before the line feed would make
    // the comparison fail.
    EXPECT_EQ(written.readAll(), expected);
    // A cancelled dialog writes nothing.
    QFile::remove(written.fileName());
    // The queue is empty now, so the question comes back cancelled. The first file was removed
    // beforehand, as it would otherwise hide a wrong write.
    MenuAction(menu, "MI_ListeExportieren")->trigger();
    EXPECT_FALSE(QFile::exists(written.fileName()));
}

// A title list that cannot be written says why in German, whatever the
// system's language, and leaves no file.
TEST_F(PrintExchangeTest, ATitleListThatCannotBeWrittenSaysWhyInGerman)
{
    ShowWindow(TFrmOrganisieren::PageAufnahmen);
    // The folder "fehlt" does not exist, so opening the file for writing fails.
    const QString file = temp.file(QStringLiteral("fehlt/titel.txt"));
    answers << file;
    DialogAnswers messages;
    messages.Answer(mrOk);
    MenuAction(window->LVAufnahmen->HeaderMenu, "MI_ListeExportieren")->trigger();
    ASSERT_EQ(messages.Asked().size(), 1u);
    EXPECT_EQ(messages.Asked()[0].name, "MsgExportFehler");
    EXPECT_EQ(messages.Asked()[0].text,
        "Die Datei \"" + file
            + "\" konnte nicht geschrieben werden:\n"
              "das Verzeichnis oder die Datei gibt es nicht.");
    EXPECT_FALSE(QFileInfo::exists(file));
}

// Exports one medium, three media and one recording, and checks the question as well as the file
// of each.
TEST_F(PrintExchangeTest, ExportsProposeTheirFileNamesAndWriteTheFiles)
{
    ShowWindow(TFrmOrganisieren::PageMedien);
    const QString one = temp.file(QStringLiteral("eins.xml"));
    const QString three = temp.file(QStringLiteral("drei.xml"));
    const QString title = temp.file(QStringLiteral("titel.xml"));
    // In the order of the three commands below.
    answers << one << three << title;
    MenuAction(MediaListMenu({ 5 }), "MI_KLExportieren")->trigger();
    MenuAction(MediaListMenu({ 2, 3, 5 }), "MI_KLExportieren")->trigger();
    window->ExportRecordingToFile(RecordingOn(5, 1));
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].title, "Daten des ausgewählten Mediums exportieren ...");
    // The number is padded to three digits: medium 5 gives "Medium-005.xml".
    EXPECT_TRUE(asked[0].proposed.endsWith(QStringLiteral("/Medium-005.xml")))
        << asked[0].proposed.toStdString();
    EXPECT_EQ(asked[1].title, "Daten der 3 ausgewählten Medien exportieren ...");
    // With several media no number fits, so the proposed name is a general one.
    EXPECT_TRUE(asked[1].proposed.endsWith(QStringLiteral("/Medien.xml")));
    EXPECT_EQ(asked[2].title, "Daten des ausgewählten Titels exportieren ...");
    // RecordingOn counts from 0 and the file name from 1, so the recording at index 1 of medium 5
    // becomes "005-2".
    EXPECT_TRUE(asked[2].proposed.endsWith(QStringLiteral("/Titel-005-2.xml")))
        << asked[2].proposed.toStdString();
    for (const QString &file : { one, three, title }) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        EXPECT_TRUE(f.readAll().contains("<?xml"));
    }
    QFile f(three);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The opening tag stands once per medium, so three selected media give three.
    EXPECT_EQ(f.readAll().count("<medium>") + 0, 3);
}

// One import per option of the dialog: the cassette 5 ("Keller", "Urlaub")
// exported, then read in again under the options chosen, where its project
// and location are missing: only the creating options bring them back.
struct ImportCase
{
    // The object name of the radio button. It also names the test instance, so it may hold only
    // letters, digits and underscores.
    const char *number; // the number option
    // Empty when nothing is typed into the prefix box.
    const char *prefix;
    const char *project; // the project option and the project chosen
    // Empty when the option takes no choice; the dialog must then hide the combo box.
    const char *projectChoice;
    const char *location;
    const char *locationChoice;
    // What the imported medium has, and the media count after.
    const char *numberText, *projectName, *locationName;
    // Six in the sample: 7 after an import that adds a medium, 6 when it replaces one.
    int media;
};

class ImportOptionsTest : public PrintExchangeTest, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ImportOptionsTest, TheOptionsDecideTheImportedMediumsNumberProjectAndLocation)
{
    const ImportCase &c = GetParam();
    const QString file = temp.file(QStringLiteral("medium.xml"));
    // Written before the renames below, so the file still says "Urlaub" and "Keller" while the
    // database knows just "Ferien" and "Gewölbe".
    ExportMediumXML(Medium(5), file);
    // Copied now, because the medium itself may be replaced and is loaded anew by Reopen.
    const QString title = Medium(5)->Titel;
    TProjektInfo *urlaub = FindProjektByName(QStringLiteral("Urlaub"));
    urlaub->Bezeichnung = QStringLiteral("Ferien");
    SaveProjekt(urlaub);
    RenameStandort(Location(QStringLiteral("Keller")), QStringLiteral("Gewölbe"));
    // Answers 77 without a prefix. The number "077" in the results therefore shows that the
    // question was asked, which the "RBNrFragen" case expects.
    SetImportMediumNumberQuestion([](TMediumInfo *, QString &prefix, int &number) {
        prefix.clear();
        number = 77;
    });
    ShowWindow(TFrmOrganisieren::PageMedien);
    answers << file;
    // Registered before the command is triggered, since the checks after the trigger rely on the
    // dialog being closed by then.
    WhenShown<TDlgImport>([&c](TDlgImport &d) {
        EXPECT_EQ(d.windowTitle(), "Importieren von Medien-Informationen ...");
        EXPECT_TRUE(d.RBNrFragen->isChecked());
        EXPECT_TRUE(d.RBZuProjekt->isChecked());
        EXPECT_TRUE(d.RBZuStandort->isChecked());
        EXPECT_EQ(d.CBProjekt->currentText(), "(Ohne Projekt)");
        EXPECT_EQ(d.CBStandort->currentText(), DefaultStandort()->Name);
        d.findChild<QRadioButton *>(QString::fromLatin1(c.number))->click();
        d.findChild<QRadioButton *>(QString::fromLatin1(c.project))->click();
        d.findChild<QRadioButton *>(QString::fromLatin1(c.location))->click();
        EXPECT_EQ(d.CBPraefix->isEnabled(), QLatin1String(c.number) == QLatin1String("RBNrPraefix"));
        // The combo box shows just with the options that need a choice, so its visibility must
        // agree with whether the case names one.
        EXPECT_EQ(d.CBProjekt->isVisible(), *c.projectChoice != 0);
        EXPECT_EQ(d.CBStandort->isVisible(), *c.locationChoice != 0);
        // Typed in lower case, kept in upper case.
        if (*c.prefix)
            QTest::keyClicks(d.CBPraefix->lineEdit(), QString::fromLatin1(c.prefix).toLower());
        if (*c.projectChoice)
            d.CBProjekt->setCurrentIndex(d.CBProjekt->findText(QString::fromUtf8(c.projectChoice)));
        if (*c.locationChoice)
            d.CBStandort->setCurrentIndex(d.CBStandort->findText(QString::fromUtf8(c.locationChoice)));
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    // Medium 1 is selected merely to open the menu; the import does not go into it.
    MenuAction(MediaListMenu({ 1 }), "MI_KLImportieren")->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, "Medien-Daten importieren ...");
    EXPECT_FALSE(asked[0].save);
    if (*c.prefix) {
        // The typed prefix has joined the known ones, in upper case: "zz" was typed and "ZZ" is
        // found.
        EXPECT_TRUE(MediumPrefixes().contains(QLatin1String(c.prefix)));
    }
    // From here on the records are new objects, so the imported medium is searched for afterwards.
    Reopen();
    EXPECT_EQ(MediaByLfdNr().Count(), c.media);
    TMediumInfo *imported = nullptr;
    const TSortList &all = MediaByLfdNr();
    // Found by its displayed number, prefix included, for example "ZZ-007".
    for (int i = 0; i < all.Count(); ++i)
        if (MediumNumberText(all.Item<TMediumInfo>(i)) == QLatin1String(c.numberText))
            imported = all.Item<TMediumInfo>(i);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->Titel, title);
    EXPECT_EQ(imported->Projekt->Bezeichnung, QString::fromUtf8(c.projectName));
    EXPECT_EQ(imported->Standort->Name, QString::fromUtf8(c.locationName));
    EXPECT_EQ(imported->AufnListe.Count(), 2);
}

// The next free number after six media is 7, hence "007" and "ZZ-007". The "Ggf" options fall back
// to the choice because the file's project and location are missing. Replacing keeps "005" and the
// count of six.
INSTANTIATE_TEST_SUITE_P(EachOption, ImportOptionsTest,
    ::testing::Values(ImportCase { "RBNrNeuNummer", "", "RBZuProjekt", "Archiv", "RBZuStandort", "Regal",
                          "007", "Archiv", "Regal", 7 },
        ImportCase { "RBNrPraefix", "ZZ", "RBGgfProjekt", "Archiv", "RBGgfStandort", "Regal", "ZZ-007",
            "Archiv", "Regal", 7 },
        ImportCase {
            "RBNrFragen", "", "RBNeuProjekt", "", "RBNeuStandort", "", "077", "Urlaub", "Keller", 7 },
        ImportCase { "RBNrErsetzen", "", "RBZuProjekt", "(Ohne Projekt)", "RBZuStandort", "<keine Zuordnung>",
            "005", "(Ohne Projekt)", "<keine Zuordnung>", 6 }),
    [](const ::testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.number); });

TEST_F(PrintExchangeTest, ACancelledOrFailedImportChangesNothing)
{
    const QString file = temp.file(QStringLiteral("medium.xml"));
    ExportMediumXML(Medium(5), file);
    ShowWindow(TFrmOrganisieren::PageMedien);
    // The options dialog cancelled.
    answers << file;
    // Cancelling here comes after the file was chosen, so this covers the second way out of the
    // command.
    WhenShown<TDlgImport>([](TDlgImport &d) { QTest::mouseClick(d.BtnCancel, Qt::LeftButton); });
    MenuAction(MediaListMenu({ 1 }), "MI_KLImportieren")->trigger();
    EXPECT_EQ(MediaByLfdNr().Count(), 6);
    // A file that is no exchange file.
    const QString broken = temp.file(QStringLiteral("kaputt.xml"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Well-formed up to its end, but both elements stay open, so reading it must fail.
        f.write("<?xml version=\"1.0\"?>\n<tvx2-medien><medium>");
    }
    answers << broken;
    WhenShown<TDlgImport>([](TDlgImport &d) { QTest::mouseClick(d.BtnOK, Qt::LeftButton); });
    DialogAnswers messages;
    messages.Answer(mrOk);
    MenuAction(MediaListMenu({ 1 }), "MI_KLImportieren")->trigger();
    EXPECT_EQ(messages.Last().name, "MsgImportError");
    EXPECT_EQ(messages.Last().title, "Fehler!");
    // Just the start and the end are compared; the text between them is the reason, whose wording
    // is not fixed here.
    EXPECT_TRUE(messages.Last().text.startsWith(
        QStringLiteral("Beim Überprüfen der Datei \"%1\" trat folgender Fehler auf:\n\n").arg(broken)));
    EXPECT_TRUE(messages.Last().text.endsWith(QStringLiteral("\n\nEs wurden keine Daten importiert!")));
    // Read back from disk, so a medium that was saved before the failure would be noticed.
    Reopen();
    EXPECT_EQ(MediaByLfdNr().Count(), 6);
}

TEST_F(PrintExchangeTest, ARecordingIsImportedIntoTheMediumOfItsNode)
{
    const QString file = temp.file(QStringLiteral("titel.xml"));
    ExportAufnahmeXML(RecordingOn(5, 0), file);
    const QString title = RecordingOn(5, 0)->Titel;
    ShowWindow(TFrmOrganisieren::PageStandorte);
    // The selected node decides which medium receives the recording.
    window->StandorteL->SelectNode(Node(Medium(4)), false);
    answers << file;
    // The entry window opens on the imported recording: none here.
    const QPoint pos = window->StandorteL->visualItemRect(window->StandorteL->currentItem()).center();
    emit window->StandorteL->customContextMenuRequested(pos);
    window->PMKassetten->hide();
    MenuAction(window->PMKassetten, "MI_StdTitelImportieren")->trigger();
    EXPECT_EQ(asked.last().title, "Einzelne Aufnahme importieren ...");
    Reopen();
    ASSERT_EQ(Medium(4)->AufnListe.Count(), 3);
    // Medium 4 had two recordings, so the imported one is appended as the third, at index 2.
    EXPECT_EQ(Medium(4)->AufnListe.Item<TAufnInfo>(2)->Titel, title);
}

// The chosen project and location are numbers, looked up in the database
// open at the import: another database's number is no choice there.
TEST_F(PrintExchangeTest, TheChosenProjectAndLocationBelongToTheOpenDatabaseOnly)
{
    const QString file = temp.file(QStringLiteral("medium.xml"));
    ExportMediumXML(Medium(5), file);
    MediaImportOptions.ProjectMode = TImportPlaceMode::Chosen;
    MediaImportOptions.LocationMode = TImportPlaceMode::Chosen;
    MediaImportOptions.ProjectNr = FindProjektByName(QStringLiteral("Archiv"))->LfdNr;
    MediaImportOptions.LocationNr = Location(QStringLiteral("Regal"))->LfdNr;
    // First the choice must resolve in its own database; otherwise the null results further down
    // would prove nothing.
    EXPECT_EQ(ImportProject(), FindProjektByName(QStringLiteral("Archiv")));
    EXPECT_EQ(ImportLocation(), Location(QStringLiteral("Regal")));

    // Another database, without projects and locations of its own.
    CloseDatabaseFiles();
    databaseFolder = temp.file(QStringLiteral("Andere")) + QStringLiteral("/");
    MakeSampleCatalogue(databaseFolder, QStringLiteral("Andere"), 2, 1);
    SetCurrentDatabase(databaseFolder, QStringLiteral("Andere"));
    OpenDatabaseIni(CurrentDBFolder, CurrentDBName);
    ASSERT_EQ(OpenDatabaseFiles(CurrentDBTablesFolder), OpenResultOK);
    // A number that is not found gives null here, not a default. The import itself then falls back
    // to "(Ohne Projekt)" and the default location.
    EXPECT_EQ(ImportProject(), nullptr);
    EXPECT_EQ(ImportLocation(), nullptr);
    QString error;
    ASSERT_FALSE(ImportMedienXML(file, error)) << error.toStdString();
    // The imported medium has the highest number, so it stands last in number order.
    TMediumInfo *imported = MediaInNumberOrder().Item<TMediumInfo>(MediaInNumberOrder().Count() - 1);
    EXPECT_EQ(imported->Projekt, OhneProjekt());
    EXPECT_EQ(imported->Standort, DefaultStandort());
}

TEST_F(PrintExchangeTest, SelectedCassettesAreQueuedForLabelsAndOthersSkipped)
{
    ShowWindow(TFrmOrganisieren::PageMedien);
    MediaListMenu({ 3, 5, 6 });
    // This queue answers message boxes and hides the fixture's member of the same name, which
    // holds file names.
    DialogAnswers answers;
    answers.Answer(mrOk).Answer(mrOk);
    // False queues the labels and true the inserts, as the two message titles show.
    window->QueueSelectedMedia(false);
    window->QueueSelectedMedia(true);
    ASSERT_EQ(answers.Asked().size(), 2);
    EXPECT_EQ(answers.Asked()[0].name, "DlgEinEtiDruck");
    EXPECT_EQ(answers.Asked()[0].title, "Etiketten \"drucken\"");
    // Three media are selected but two are counted: one is no cassette to be labelled and is
    // passed over.
    EXPECT_EQ(answers.Asked()[0].text, "Es wurden 2 Etiketten \nzum Etiketten-Drucken vorgemerkt.");
    EXPECT_FALSE(answers.Asked()[0].sound);
    EXPECT_EQ(answers.Asked()[1].title, "Einleger \"drucken\"");
    EXPECT_EQ(answers.Asked()[1].text, "Es wurden 2 Einleger \nzum Einleger-Drucken vorgemerkt.");
}

} // namespace
