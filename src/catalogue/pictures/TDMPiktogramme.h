#pragma once

#include "MaskedImageList.h"
#include "TMyTable.h"

#include <QImage>
#include <QString>

#include <functional>

class ObjectStrings;

// The pictograms: small 20 x 20 pictures of media, locations, categories,
// keywords, persons and projects. The first images are the program's own
// (from its resources, each with its transparent colour); from the empty
// pictogram on, pictogram number n is image PicBase + n, user pictogram n
// being the row of "TVX2-Piktogramme" whose LfdNr is n.
//
// The image indexes of the built-in pictograms, set by LoadPictograms.
extern int PicStandort;
extern int PicKassette;
extern int PicUntergenre;
extern int PicHauptgenre;
extern int PicThema;
extern int PicArt;
extern int PicPerson;
extern int PicStichwort;
extern int PicMusik;
extern int PicKlasse;
extern int PicStwGrp;
extern int PicProjekt;
// The index of the empty pictogram, number 0.
extern int PicBase;

inline constexpr int PictogramSize = 20;
// The transparent colour of user pictograms: magenta.
inline constexpr TColor PictogramTransparentColor = 0xFF00FF;

// The stored form of a pictogram: 20 x 20 (another size is stretched,
// without keeping the aspect ratio), indexed with the 16 standard colours,
// transparent and half-transparent pixels magenta, every other pixel the
// nearest standard colour. A null picture gives a pictogram all magenta.
QImage PictogramBitmap(const QImage &picture);

// The pictogram editor: edits the bitmap in place (a null bitmap for a new
// pictogram) and answers true on OK. The editor window installs it; without
// one every edit counts as cancelled.
using PictogramEditor = std::function<bool(QImage &bitmap)>;
void SetPictogramEditor(PictogramEditor editor);

// The data module that holds the image list of all pictograms and the
// pictogram table, which it opens only around each access.
class TDMPiktogramme
{
public:
    TDMPiktogramme();
    ~TDMPiktogramme();
    TDMPiktogramme(const TDMPiktogramme &) = delete;
    TDMPiktogramme &operator=(const TDMPiktogramme &) = delete;

    MaskedImageList ILPiktogramme { PictogramSize, PictogramSize };
    TMyTable TabPiktogramme;

    // Rebuilds the image list from the built-in pictograms and the table
    // prefix + "-Piktogramme" of that tables folder. Engine errors reach the
    // caller; the table is closed in every case.
    void LoadPictograms(const QString &databaseName, const QString &tablePrefix);
    // The new pictogram's number; -1 when the editor was cancelled.
    int NewPictogram();
    // Edits the user pictogram at that image index; true when stored.
    bool EditPictogram(int imageIndex);
    // Takes back a new user pictogram that nothing came to use: its row
    // goes, and so does its image when it is the last one (else it shows
    // empty, as a number missing between rows does).
    void DropPictogram(int number);
    // "0", "1", ... for every pictogram from the empty one on, each with its
    // number as object.
    void FillNumbers(ObjectStrings &strings) const;

    // The number of pictograms from the empty one on.
    int PictogramCount() const;
    // The image index of pictogram number n.
    static int ImageIndexOf(int number) { return PicBase + number; }
    // Pictogram number n with alpha; a null image for an unknown number.
    QImage Pictogram(int number) const;

private:
    void placeUserPictogram(int number, const QImage &bitmap);
};

// The data module made at program start; nullptr before and after.
extern TDMPiktogramme *DMPiktogramme;
