#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace engine {

// Checks a catalogue file while its bytes are still arriving, as a restore
// extracts it: VerifyCatalogue's check runs on a thread of its own over the
// bytes handed in so far, each of its reads waiting until the bytes it
// needs are there. The check thus keeps pace with the extraction and ends
// soon after the last byte, instead of reading the whole file again once it
// is written. The bytes are held in memory, at most the size given.
class StreamedCatalogueCheck
{
public:
    // size: the file's size as its writer announced it; file: where the
    // bytes are written, named in the messages. Throws std::bad_alloc when
    // the bytes cannot be held.
    StreamedCatalogueCheck(qint64 size, const QString &file);
    // Stops a check whose bytes did not all come (its reads fail) and
    // waits for its thread.
    ~StreamedCatalogueCheck();
    StreamedCatalogueCheck(const StreamedCatalogueCheck &) = delete;
    StreamedCatalogueCheck &operator=(const StreamedCatalogueCheck &) = delete;

    // The next bytes of the file. Bytes past the announced size are not
    // taken: the writer refuses such a file itself.
    void append(const char *data, qint64 count);
    // Every byte is in; the check goes on without waiting for more. A
    // file shorter than announced reads as cut off.
    void finish();
    // finish(), then waits for the check and answers what VerifyCatalogue
    // answers, or throws what it throws.
    QStringList result();

    struct Image;

private:
    std::unique_ptr<Image> m_image;
};

} // namespace engine
