#pragma once

#include "TColor.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>

class QLabel;
class QToolButton;
class TColorButton;
class TImgButton;

// The picture of the pictogram editor: 20 x 20 colours, magenta standing
// for transparent, with the editor's changes apart from any widget.
class PictogramPixels
{
public:
    static constexpr int Size = 20;

    PictogramPixels();
    // The picture as it is shown: a null picture is all transparent, another
    // size is stretched.
    void Load(const QImage &picture);
    QImage Image() const;

    TColor At(int x, int y) const { return m_pixels[size_t(y * Size + x)]; }
    void Set(int x, int y, TColor color) { m_pixels[size_t(y * Size + x)] = color; }
    void Clear();
    // The connected area of the cell's colour takes the colour.
    void FloodFill(int x, int y, TColor color);
    // By one pixel; dx, dy one of -1, 0, 1. The row or column that becomes
    // free is transparent.
    void Shift(int dx, int dy);
    // Whether the edge that a shift would push out is all transparent.
    bool CanShift(int dx, int dy) const;

private:
    std::array<TColor, Size * Size> m_pixels;
};

// Where a file of a picture is chosen: the caption, the filter in the form
// "text|patterns|text|patterns", the filter chosen first (1-based) and the
// default extension; the answer is the file, empty when cancelled. Tests
// install their own; the program asks the desktop's file dialog.
using PictureFileQuestion = std::function<QString(bool save, const QString &caption, const QString &filter,
    int filterIndex, const QString &defaultExtension)>;
void SetPictureFileQuestion(PictureFileQuestion question);

// The pictogram editor ("Piktogramm-Editor"): draws a pictogram cell by
// cell in 16 colours, shifts it, clears it, loads a picture into it and
// saves it as a bitmap file.
class TDlgPicEditor : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPicEditor(QWidget *parent = nullptr);

    // Edits the bitmap (a null one for a new pictogram) in a new editor;
    // on OK the edited picture is copied back and the answer is true.
    static bool Execute(QImage &bitmap);
    // Makes Execute the pictogram store's editor.
    static void Install();

    PictogramPixels &Pixels() { return FPixels; }
    TColor CurrentColor() const { return FCurrentColor; }
    void SetCurrentColor(TColor color);
    void LoadBitmap(const QImage &bitmap);
    // Re-checks the four shift buttons and redraws the picture and previews.
    void PictureChanged();

    // The drawing area's cell of a point; false outside the cells.
    static bool CellAt(const QPoint &point, QSize area, int &x, int &y);

    QWidget *PBBild;
    QWidget *PBVorschau1;
    QWidget *PBVorschau2;
    std::array<TColorButton *, 16> ColorButtons {};
    QLabel *LblVerschieben;
    QToolButton *BtnMoveUp;
    QToolButton *BtnMoveDown;
    QToolButton *BtnMoveLeft;
    QToolButton *BtnMoveRight;
    TImgButton *BtnLoeschen;
    TImgButton *BtnLaden;
    TImgButton *BtnSpeichern;
    TImgButton *BtnHilfe;
    TImgButton *BtnOK;
    TImgButton *BtnCancel;

private:
    void BtnLadenClick();
    void BtnSpeichernClick();

    PictogramPixels FPixels;
    TColor FCurrentColor = 0;
};
