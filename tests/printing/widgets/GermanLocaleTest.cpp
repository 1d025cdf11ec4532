// Dates and numbers are German on a machine that speaks C: in the list
// prints and in the dialogs Qt draws itself.
#include "PdfReader.h"
#include "ProgramSettings.h"
#include "QStringPrinter.h"
#include "TitleListPrint.h"
#include "testsupport.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

const char *const childFlag = "TVX_GERMAN_LOCALE_CHILD";

// The row of the file in the detail view of the file dialog, once the
// dialog has read the folder; column 1 is the size, 3 the date.
QStringList fileDialogRow(QFileDialog &dialog, const QString &name)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return {};
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QAbstractItemModel *model = view->model();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() != name)
                continue;
            const QString date = model->index(row, 3, root).data().toString();
            if (!date.isEmpty())
                return { model->index(row, 1, root).data().toString(), date };
        }
    }
    return {};
}

void checkGermanDates()
{
    testsupport::TempFolder temp;
    const QString name = QStringLiteral("Liste.xml");
    testsupport::writeBytes(temp.file(name), QByteArray(1536, 'x'));
    QFile file(temp.file(name));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime(QDate(2026, 12, 17), QTime(2, 24, 33)), QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), temp.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    EXPECT_EQ(fileDialogRow(dialog, name), QStringList({ "1,50 KiB", "17.12.26 02:24" }));
    dialog.hide();

    ProgramOptions.PrintDialog = false;
    TitleListPrint list(temp.file("liste.pdf"));
    const QDate today = QDate::currentDate();
    ASSERT_TRUE(list.Print());
    const QString text = testsupport::pdfText(list.pdf);
    const QRegularExpression printedAt(QStringLiteral("(\\d\\d\\.\\d\\d\\.\\d\\d) \\d\\d:\\d\\d"));
    const QRegularExpressionMatch match = printedAt.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_TRUE(match.captured(1) == today.toString(QStringLiteral("dd.MM.yy"))
        || match.captured(1) == QDate::currentDate().toString(QStringLiteral("dd.MM.yy")))
        << text.toStdString();
}

// A file of a few bytes: its size in the detail view.
void checkGermanByteCount()
{
    testsupport::TempFolder temp;
    const QString name = QStringLiteral("klein.txt");
    testsupport::writeBytes(temp.file(name), QByteArray(5, 'x'));
    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"), temp.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    const QStringList row = fileDialogRow(dialog, name);
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row.at(0), QStringLiteral("5 Bytes"));
    dialog.hide();
}

// The locale is read as the process starts: the test runs again in a
// process of its own under C.
void runUnderTheCLocale(const char *test)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.insert(QString::fromLatin1(childFlag), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=GermanLocaleTest.") + QString::fromLatin1(test) });
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace

TEST(GermanLocaleTest, UnderTheCLocaleTheFileDialogAndTheListPrintsShowGermanDates)
{
    if (qEnvironmentVariableIsSet(childFlag)) {
        checkGermanDates();
        return;
    }
    runUnderTheCLocale("UnderTheCLocaleTheFileDialogAndTheListPrintsShowGermanDates");
}

// The file dialog's "Byte" is no translation of Qt's catalogues but the
// word of the system locale Qt reads while the application starts.
TEST(GermanLocaleTest, UnderTheCLocaleTheFileDialogCountsBytesInGerman)
{
    if (qEnvironmentVariableIsSet(childFlag)) {
        checkGermanByteCount();
        return;
    }
    runUnderTheCLocale("UnderTheCLocaleTheFileDialogCountsBytesInGerman");
}
