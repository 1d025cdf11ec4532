#pragma once

#include <QCursor>

// The program's own mouse cursors under the numbers the forms ask for them
// by: 98 closed hand, 99 open hand, 100 move, 101 rotate, 102 add an object,
// 103 centre, 104 zoom in, 105 zoom out, 106 edit cross. Made on first use
// (a GUI application must exist); any other number gives the arrow.
QCursor ProgramCursor(int number);
