// Makes the sample catalogue a new user is shown (every detail, persons,
// scenes, music titles, lendings): make_sample FOLDER NAME [MEDIA
// [RECORDINGS_PER_MEDIUM]].
// The folder ends up holding NAME.tx2db's tables ("DB") and pictures folder.
#include "SampleCatalogue.h"

#include "CreateDatabase.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tvx_make_sample FOLDER NAME [MEDIA [RECORDINGS_PER_MEDIUM]]\n");
        return 2;
    }
    QString folder = QDir(args[0]).absolutePath() + QLatin1Char('/');
    const int media = args.size() > 2 ? args[2].toInt() : 300;
    const int perMedium = args.size() > 3 ? args[3].toInt() : 3;
    if (QFileInfo::exists(folder + QStringLiteral("DB"))) {
        std::fprintf(stderr, "%s holds a database already\n", qPrintable(folder));
        return 1;
    }
    SetBitmapFolder(QStringLiteral(TVX_BITMAPS_DIR));
    try {
        MakeSampleCatalogue(folder, args[1], media, perMedium, SampleContent::Full);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 1;
    }
    // The settings file of the database, so that the program can be given it.
    QFile settings(folder + args[1] + QStringLiteral(".tx2db"));
    if (!settings.exists() && settings.open(QIODevice::WriteOnly))
        settings.close();
    std::printf("%s%s.tx2db\n", qPrintable(folder), qPrintable(args[1]));
    return 0;
}
