#pragma once

class QPainter;
struct TAufnInfo;
struct TMediumInfo;

// The small pictures of printed pages: a medium's pictogram and the symbols
// of the recording options. Both only draw; neither lets events run, as
// they are also called while a preview paints.

// Draws the medium's pictogram into the square of the size at (x, y) and
// returns the x behind it; a medium without pictogram draws nothing and
// returns x.
int DrawMediumPictogram(QPainter &painter, int x, int y, int size, const TMediumInfo *medium);

// The option's 20 x 20 symbol in a box of boxWidth at (x, y), when the
// recording carries the option and the option is in use; then drawn becomes
// true and the result is x + the box width + blankWidth. Draw false only
// measures (a page that is not printed). Otherwise x comes back.
int DrawOptionSymbol(QPainter &painter, int x, int y, const TAufnInfo *recording, int option, bool draw,
    bool &drawn, int boxWidth, int blankWidth);
