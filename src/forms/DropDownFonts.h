#pragma once

// A drop-down list is a window of its own, and Qt gives windows the
// application's font, not their parent's: a box in a window with a smaller
// font (the main window's Arial, a dialog's MS Sans Serif) dropped its list
// in a larger one. From now on every combo box's list takes the box's font
// and palette.
void InstallDropDownFonts();
