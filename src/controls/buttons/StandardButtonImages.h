#pragma once

#include "ImageButtonKinds.h"

#include <QImage>

class TMyImageList;

// Which of the standard lists a button draws from.
enum TBtnDefaultSize { dsImages18, dsImages22, dsImages32 };

int ImageSizeOf(TBtnDefaultSize size);

// The standard button pictures, one per kind (index kind - 1): 44 pictures
// at 18 pixels (bkOK to bkArrowEnd), 77 at 22 and 32. Each picture is the
// desktop theme's icon of the kind's freedesktop name when the theme has
// one, else our own built-in picture. Made on first use.
const TMyImageList &StandardButtonImages(TBtnDefaultSize size);
// The pictures of disabled buttons at 18 pixels (the others draw their
// picture greyed).
const TMyImageList &StandardDisabledImages18();
// Builds the lists again, after the icon theme changed.
void ReloadStandardButtonImages();

// The built-in picture of standard index `index` at 18, 22 or 32 pixels;
// a null image where there is none.
QImage BuiltInButtonPicture(int index, int size);
