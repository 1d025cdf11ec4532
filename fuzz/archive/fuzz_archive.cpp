// Feeds any bytes to the archive reader as a backup archive: the directory
// is read and every entry extracted into a private folder, which is
// emptied after each input. Errors the reader reports are expected; a
// crash, a sanitizer report, a hang or a file outside the folder is not.
#include "ArchiveErrors.h"
#include "TYsflCompress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir &workFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir &work = workFolder();
    const QString archivePath = work.filePath(QStringLiteral("input.tx2bk"));
    const QString target = work.filePath(QStringLiteral("ziel"));
    {
        QFile file(archivePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    for (int levels : { 0, 2 }) {
        TYsflCompress archive;
        archive.FileSuffix = QStringLiteral("tx2bk");
        archive.SetCompressedFile(archivePath);
        archive.ExtractDirectory = target;
        archive.FolderLevels = levels;
        try {
            archive.Extract(0, -1);
        } catch (const Exception &) {
        } catch (const std::runtime_error &) { }
    }
    // Nothing but the input and the target folder may exist in the work folder.
    const QStringList names
        = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (names != QStringList({ QStringLiteral("input.tx2bk"), QStringLiteral("ziel") }))
        std::abort();
    return 0;
}
