#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QIODevice;

// The compression levels of new entries, passed to deflate as 0, 1, the
// library default (-1) and 9.
enum TCompressionLevel { colNone, colFastest, colDefault, colMax };
int ZlibLevel(TCompressionLevel level);

// A write-only deflate stream (zlib format) into a target device, through
// a 65 536-byte output buffer. Finish (or destruction) ends the stream.
class TCompressionStream
{
public:
    TCompressionStream(TCompressionLevel level, QIODevice &target);
    ~TCompressionStream();
    TCompressionStream(const TCompressionStream &) = delete;
    TCompressionStream &operator=(const TCompressionStream &) = delete;

    // Takes all bytes (returns count); a short write into the target calls
    // OnShortWrite, which raises or lets the stream go on.
    qint64 Write(const char *buffer, qint64 count);
    // Deflate with finish; writes what is left. Only once.
    void Finish();
    // Bytes taken in so far (the seek by 0 from the current position).
    qint64 Position() const;

    std::function<void()> OnProgress; // after each full buffer written
    std::function<void()> OnShortWrite;

private:
    void flushBuffer(qint64 bytes);
    struct State;
    std::unique_ptr<State> d;
    QIODevice &FTarget;
    qint64 FTargetPosition = 0;
    bool FFinished = false;
};
