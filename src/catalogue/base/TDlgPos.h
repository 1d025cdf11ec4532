#pragma once

// Where a dialog is placed when it is shown: as it was designed, centred on
// the screen, on the main window, on its owner or on the active window. Used
// by CenterFormOn and by the message box.
enum TDlgPos {
    poDefault = 0,
    poScreenCenter = 1,
    poAppCenter = 2,
    poParentCenter = 3,
    poActiveCenter = 4,
};
