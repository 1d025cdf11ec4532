#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace engine {

// Checks a catalogue file whose bytes are handed in as they are written,
// as a restore extracts it: the bytes are kept in memory (at most the size
// announced), and from the last one on VerifyCatalogue's check runs over
// them on a thread of its own, while the writer makes the file durable and
// goes on with other work, instead of reading the whole file again once it
// is written.
class StreamedCatalogueCheck
{
public:
    // size: the file's size as its writer announced it; file: where the
    // bytes are written, named in the messages. Throws std::bad_alloc when
    // the bytes cannot be held.
    StreamedCatalogueCheck(qint64 size, const QString &file);
    // Waits for a check under way; one whose bytes did not all come never
    // started.
    ~StreamedCatalogueCheck();
    StreamedCatalogueCheck(const StreamedCatalogueCheck &) = delete;
    StreamedCatalogueCheck &operator=(const StreamedCatalogueCheck &) = delete;

    // The next bytes of the file; the last announced one starts the check.
    // Bytes past the announced size are not taken: the writer refuses such
    // a file itself.
    void append(const char *data, qint64 count);
    // Every byte is in: starts the check if the last one has not. A file
    // shorter than announced is checked as what came.
    void finish();
    // finish(), then waits for the check and answers what VerifyCatalogue
    // answers, or throws what it throws.
    QStringList result();

private:
    struct Image;
    std::unique_ptr<Image> m_image;
};

} // namespace engine
