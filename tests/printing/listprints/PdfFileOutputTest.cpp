// Every print kind of the print window into the PDF file output, as a user
// prints: an existing file is replaced only when the user agrees, and a
// file that cannot be written (a full disk, a missing folder) is said with
// its name and cause and leaves no file behind, neither an empty one nor a
// part.

#include "ListPrintWindowFixture.h"
#include "testsupport.h"

#include "EventGuard.h"
#include "FileErrors.h"
#include "FullDisk.h"
#include "TLayoutInfo.h"

#include <QDir>
#include <QFile>
#include <QTabBar>

#include <optional>

namespace {

class PdfFileOutputTest : public ListPrintWindowFixture
{
protected:
    void TearDown() override
    {
        SetUnhandledExceptionHandler(std::move(m_handler));
        ListPrintWindowFixture::TearDown();
    }

    // Three cassettes to print, queued for the labels and the inlays; no
    // print options asked.
    void Prepare()
    {
        start();
        ProgramOptions.PrintDialog = false;
        const std::vector<TMediumInfo *> tapes = Cassettes(3);
        m_labels = LabelLayout(QStringLiteral("Rücken"), 0, 3, 1);
        m_inlays = InlayLayout(QStringLiteral("Hülle"), 0);
        QueueMediaForLayout(false, m_labels, Numbers(tapes));
        QueueMediaForLayout(true, m_inlays, Numbers(tapes));
    }

    // The window on the tab, over the three cassettes.
    TFrmDrucken *OpenKind(int tab)
    {
        TFrmDrucken *w = Open(tab, m_labels, m_inlays);
        if (!w)
            return nullptr;
        w->ShowLabelQueueCount();
        w->ShowInlayQueueCount();
        if (tab >= TFrmDrucken::TabInhalt && !RangeUpTo(w, 3))
            return nullptr;
        return w;
    }

    int QueuedFor(int tab) const
    {
        return tab == TFrmDrucken::TabEtiketten ? QueueRowCount(false, m_labels)
            : tab == TFrmDrucken::TabEinleger   ? QueueRowCount(true, m_inlays)
                                                : 3;
    }

    // Prints by a click; the failures the window reports are kept.
    void Print(TFrmDrucken *w)
    {
        m_handler = SetUnhandledExceptionHandler([this](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const EFileError &e) {
                reported.append(e.message());
            } catch (const std::exception &e) {
                reported.append(QStringLiteral("other: ") + QString::fromUtf8(e.what()));
            }
        });
        {
            // The refusals are this test's to provoke.
            const testsupport::ExpectedReports expected;
            QTest::mouseClick(w->BtnDrucken, Qt::LeftButton);
        }
        SetUnhandledExceptionHandler(std::exchange(m_handler, {}));
    }

    // Answers the window's questions after a print: the sheets are printed
    // and stay queued; the question about the file is answered as given.
    static void AnswerAll(DialogAnswers &answers, int replace)
    {
        answers.SetAnswerer([replace](const AskedDialog &a) {
            if (a.name == QStringLiteral("DlgDateiErsetzen"))
                return DialogAnswer::Result(replace);
            if (a.name == QStringLiteral("DlgDruckOK"))
                return DialogAnswer::Result(mrNo);
            return DialogAnswer::Result(a.results.value(0, mrOk));
        });
    }

    static QStringList Asked(const DialogAnswers &answers)
    {
        QStringList names;
        for (const AskedDialog &a : answers.Asked())
            names.append(a.name);
        return names;
    }

    // What the folder holds besides the catalogue.
    QStringList PdfFiles() const
    {
        return QDir(temp.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files | QDir::Hidden);
    }

    QStringList reported;

private:
    UnhandledExceptionHandler m_handler;
    int m_labels = 0;
    int m_inlays = 0;
};

struct Kind
{
    const char *what;
    int tab;
};

const Kind kinds[] = {
    { "labels", TFrmDrucken::TabEtiketten },
    { "inlays", TFrmDrucken::TabEinleger },
    { "contents", TFrmDrucken::TabInhalt },
    { "multi-line list", TFrmDrucken::TabMListen },
    { "single-line list", TFrmDrucken::TabEListen },
};

TEST_F(PdfFileOutputTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees)
{
    Prepare();
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.what);
        TFrmDrucken *w = OpenKind(k.tab);
        ASSERT_NE(w, nullptr);
        const QString pdf = PdfTarget(QStringLiteral("druck"));
        testsupport::writeBytes(pdf, "the last job");

        // "Nein": nothing printed, the file as it was, nothing else asked.
        DialogAnswers answers;
        AnswerAll(answers, mrNo);
        Print(w);
        ASSERT_FALSE(answers.Asked().isEmpty());
        const AskedDialog &asked = answers.Asked().front();
        EXPECT_EQ(asked.name, QStringLiteral("DlgDateiErsetzen"));
        EXPECT_EQ(asked.text,
            QStringLiteral("Die Datei \"%1\" gibt es bereits.\nSoll sie ersetzt werden?").arg(pdf));
        EXPECT_EQ(asked.defaultButton, 2);
        EXPECT_EQ(answers.Asked().size(), 1);
        EXPECT_EQ(testsupport::readBytes(pdf), QByteArray("the last job"));

        // "Ja": the job's pages take its place.
        AnswerAll(answers, mrYes);
        Print(w);
        EXPECT_EQ(Asked(answers).count(QStringLiteral("DlgDateiErsetzen")), 2);
        EXPECT_GE(testsupport::pdfPageCount(pdf), 1);
        EXPECT_EQ(PdfFiles(), QStringList { QStringLiteral("druck.pdf") }) << "no part is left";
        EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
        QFile::remove(pdf);
    }
}

TEST_F(PdfFileOutputTest, AFileThatCannotBeWrittenIsSaidAndLeavesNoFile)
{
    Prepare();
    for (const Kind &k : kinds) {
        for (const bool fullDisk : { true, false }) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QString::fromUtf8(k.what), fullDisk ? "full disk" : "missing folder")
                             .toStdString());
            TFrmDrucken *w = OpenKind(k.tab);
            ASSERT_NE(w, nullptr);
            const QString folder = temp.file(QStringLiteral("fehlt"));
            const QString pdf
                = fullDisk ? PdfTarget(QStringLiteral("voll")) : folder + QStringLiteral("/liste.pdf");
            if (!fullDisk)
                ZorPrinter().SetPdfOutput(pdf, 600);
            DialogAnswers answers;
            AnswerAll(answers, mrYes);
            reported.clear();
            {
                std::optional<testsupport::ScopedFullDisk> full;
                if (fullDisk)
                    full.emplace(4096);
                Print(w);
            }
            ASSERT_EQ(reported.size(), 1) << reported.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(reported.front(),
                QStringLiteral("Die PDF-Datei \"%1\" kann nicht geschrieben werden: %2.")
                    .arg(pdf,
                        fullDisk ? QStringLiteral("der Datenträger ist voll")
                                 : QStringLiteral("das Verzeichnis \"%1\" gibt es nicht").arg(folder)));
            EXPECT_FALSE(QFile::exists(pdf));
            EXPECT_FALSE(QFile::exists(folder));
            EXPECT_TRUE(PdfFiles().isEmpty()) << PdfFiles().join(QLatin1Char(' ')).toStdString();
            EXPECT_FALSE(ZorPrinter().Printing());
            EXPECT_EQ(w->Buttons->currentIndex(), 0);
            // The queue keeps its media for the next try.
            EXPECT_EQ(QueuedFor(k.tab), 3);
        }
    }
}

} // namespace
