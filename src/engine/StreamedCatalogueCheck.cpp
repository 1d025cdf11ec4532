#include "StreamedCatalogueCheck.h"

#include "CatalogueCheck.h"
#include "EngineError.h"
#include "Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#include <sys/mman.h>

namespace engine {

struct StreamedCatalogueCheck::Image
{
    QString file;
    qint64 size = 0;
    qint64 filled = 0;
    char *bytes = nullptr;
    std::size_t mapped = 0;

    bool started = false;
    std::thread thread;
    QStringList names;
    std::exception_ptr error;

    // The check of the bytes as a read-only database in memory: SQLite
    // uses them where they lie, without reading a file or copying a page.
    void check()
    {
        try {
            static char none = 0;
            sqlite::Connection connection(QStringLiteral(":memory:"), false, true);
            const int rc = sqlite3_deserialize(connection.handle(), "main",
                reinterpret_cast<unsigned char *>(bytes ? bytes : &none), filled, filled,
                SQLITE_DESERIALIZE_READONLY);
            if (rc != SQLITE_OK)
                connection.fail(rc);
            connection.exec(QStringLiteral("PRAGMA mmap_size=%1").arg(filled));
            names = detail::VerifyOpenCatalogue(connection, file);
        } catch (const EngineError &e) {
            error = std::make_exception_ptr(detail::DamagedCatalogue(file, e));
        } catch (...) {
            error = std::current_exception();
        }
    }
};

StreamedCatalogueCheck::StreamedCatalogueCheck(qint64 size, const QString &file)
    : m_image(std::make_unique<Image>())
{
    Image &image = *m_image;
    image.file = file;
    image.size = std::max<qint64>(0, size);
    // In large pages where the system has them: touching each small page
    // of a fresh mapping the first time can cost more than filling it.
    constexpr std::size_t largePage = std::size_t(2) << 20;
    image.mapped = (std::size_t(image.size) + largePage - 1) / largePage * largePage;
    if (image.mapped > 0) {
        void *p = ::mmap(nullptr, image.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        ::madvise(p, image.mapped, MADV_HUGEPAGE);
        image.bytes = static_cast<char *>(p);
    }
}

StreamedCatalogueCheck::~StreamedCatalogueCheck()
{
    if (m_image->thread.joinable())
        m_image->thread.join();
    if (m_image->mapped > 0)
        ::munmap(m_image->bytes, m_image->mapped);
}

void StreamedCatalogueCheck::append(const char *data, qint64 count)
{
    Image &image = *m_image;
    count = std::clamp<qint64>(count, 0, image.size - image.filled);
    if (count == 0 || image.started)
        return;
    std::memcpy(image.bytes + image.filled, data, std::size_t(count));
    image.filled += count;
    // The last byte: the check need not wait for the writer to make the
    // file durable.
    if (image.filled == image.size)
        finish();
}

void StreamedCatalogueCheck::finish()
{
    Image &image = *m_image;
    if (image.started)
        return;
    image.started = true;
    try {
        image.thread = std::thread([&image] { image.check(); });
    } catch (const std::system_error &) {
        // No thread to be had: the check runs here, only later than it could.
        image.check();
    }
}

QStringList StreamedCatalogueCheck::result()
{
    finish();
    if (m_image->thread.joinable())
        m_image->thread.join();
    if (m_image->error)
        std::rethrow_exception(m_image->error);
    return m_image->names;
}

} // namespace engine
