#pragma once

#include <QImage>
#include <QSize>

// The standard animations of the program (find folder, copy files and so
// on), drawn frame by frame in code: our own artwork in the manner of the
// system animations, addressed by the numbers the forms know them by.
enum class TCommonAVI {
    aviNone,
    aviFindFolder,
    aviFindFile,
    aviFindComputer,
    aviCopyFiles,
    aviCopyFile,
    aviRecycleFile,
    aviEmptyRecycle,
    aviDeleteFile
};

namespace standardanimations {

// 150 to 152 and 160 to 164; 0 for aviNone.
int ResourceNumber(TCommonAVI avi);
// 0 for aviNone.
int FrameCount(TCommonAVI avi);
QSize FrameSize(TCommonAVI avi);
// Frame 1 .. FrameCount; a null image outside.
QImage Frame(TCommonAVI avi, int frame);
// Milliseconds between two frames.
inline constexpr int FrameInterval = 66;

} // namespace standardanimations
