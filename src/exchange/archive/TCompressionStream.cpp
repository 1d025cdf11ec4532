/*
 * Feeds bytes through zlib's deflate into a fixed buffer and passes that buffer to the target
 * device whenever it fills. Construction readies the stream, any number of Write calls follow, and
 * Finish drains what deflate still holds. The position reached in the target is kept between
 * flushes, so the output stays in one piece while callbacks run.
 */
#include "TCompressionStream.h"

#include "ArchiveErrors.h"

#include <QIODevice>

#include <zlib.h>

#include <vector>

namespace {
constexpr int BufferSize = 65536;
}

int ZlibLevel(TCompressionLevel level)
{
    switch (level) {
    case colNone:
        return 0;
    case colFastest:
        return 1;
    case colDefault:
        return Z_DEFAULT_COMPRESSION;
    case colMax:
        return 9;
    }
    return Z_DEFAULT_COMPRESSION;
}

struct TCompressionStream::State
{
    z_stream z {};
    std::vector<unsigned char> buffer = std::vector<unsigned char>(BufferSize);
    bool initialised = false;
};

TCompressionStream::TCompressionStream(TCompressionLevel level, QIODevice &target)
    : d(std::make_unique<State>())
    , FTarget(target)
    , FTargetPosition(target.pos())
{
    CheckDeflateResult(deflateInit(&d->z, ZlibLevel(level)));
    d->initialised = true;
    d->z.next_out = d->buffer.data();
    d->z.avail_out = BufferSize;
}

TCompressionStream::~TCompressionStream()
{
    // An unfinished stream is finished here; an error while unwinding is
    // swallowed, since the archive is being abandoned anyway.
    try {
        if (!FFinished)
            Finish();
    } catch (...) { }
    if (d->initialised)
        deflateEnd(&d->z);
}

void TCompressionStream::flushBuffer(qint64 bytes)
{
    // A callback may have moved the target since the last flush; going back to the remembered
    // position keeps the stream contiguous.
    if (FTarget.pos() != FTargetPosition)
        FTarget.seek(FTargetPosition);
    const qint64 written = FTarget.write(reinterpret_cast<const char *>(d->buffer.data()), bytes);
    if (written != bytes && OnShortWrite)
        OnShortWrite();
    FTargetPosition = FTarget.pos();
    d->z.next_out = d->buffer.data();
    d->z.avail_out = BufferSize;
}

qint64 TCompressionStream::Write(const char *buffer, qint64 count)
{
    d->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(buffer));
    d->z.avail_in = uInt(count);
    // Deflate may hold input back, so a call can return with nothing yet written to the target.
    while (d->z.avail_in > 0) {
        CheckDeflateResult(deflate(&d->z, Z_NO_FLUSH));
        if (d->z.avail_out == 0) {
            flushBuffer(BufferSize);
            if (OnProgress)
                OnProgress();
        }
    }
    return count;
}

void TCompressionStream::Finish()
{
    // Set before the work, so that the destructor does not start a second finish when this one
    // throws.
    FFinished = true;
    d->z.next_in = nullptr;
    d->z.avail_in = 0;
    for (;;) {
        const int result = CheckDeflateResult(deflate(&d->z, Z_FINISH));
        if (d->z.avail_out == 0)
            flushBuffer(BufferSize);
        if (result == Z_STREAM_END)
            break;
    }
    // With 65000 bytes free in the buffer, the last 536 are written here; a buffer just emptied
    // writes nothing.
    if (d->z.avail_out < uInt(BufferSize))
        flushBuffer(BufferSize - d->z.avail_out);
}

qint64 TCompressionStream::Position() const
{
    return qint64(d->z.total_in);
}
