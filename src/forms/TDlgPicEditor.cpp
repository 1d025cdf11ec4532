/*
 * Lets the user draw a small pictogram cell by cell and gives it back as an image. PictogramPixels
 * holds the picture as a square of colours, one of which stands for the background; the drawing
 * area and the previews keep no copy but read it from the dialog at each paint. Code that changes
 * pixels must call PictureChanged afterwards, which repaints these views and sets the shift
 * buttons. Files come in scaled to the grid and go out as BMP. Execute edits a copy and writes to
 * the caller's image only on OK.
 */
#include "TDlgPicEditor.h"

#include "ColorText.h"
#include "Colors.h"
#include "EventGuard.h"
#include "FileErrors.h"
#include "FontSubstitution.h"
#include "FormHelpers.h"
#include "TColorButton.h"
#include "TDMPiktogramme.h"
#include "TExtDialog.h"
#include "TImgButton.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <vector>

namespace {

constexpr int CellSize = 8;
constexpr int CellOrigin = 2;
// The margin counts on both sides: 2 * 2 + 20 * 8 = 164, so the cells cover the points 2 to 161.
constexpr int AreaSize = 2 * CellOrigin + PictogramPixels::Size * CellSize; // 164
constexpr TColor Transparent = PictogramTransparentColor;
// Pictures from outside are read with this limit (in MB), so that a file
// that claims a huge size cannot exhaust memory.
constexpr int PictureAllocationLimitMB = 64;

struct PaletteEntry
{
    const char *name;
    TColor color;
};
// The 16 standard colours in the palette's order.
const PaletteEntry Palette[16] = {
    { "BtnCBlack", clBlack },
    { "BtnCMaroon", clMaroon },
    { "BtnCRed", clRed },
    { "BtnCGreen", clGreen },
    { "BtnCOlive", clOlive },
    { "BtnCLime", clLime },
    { "BtnCYellow", clYellow },
    { "BtnCNavy", clNavy },
    { "BtnCPurple", clPurple },
    { "BtnCTeal", clTeal },
    { "BtnCGray", clGray },
    { "BtnCSilver", clSilver },
    { "BtnCBlue", clBlue },
    { "BtnCFuchsia", clFuchsia },
    { "BtnCAqua", clAqua },
    { "BtnCWhite", clWhite },
};

// Empty until SetPictureFileQuestion fills it; while it holds a function, AskPictureFile calls
// that in place of the file dialog.
PictureFileQuestion &fileQuestion()
{
    static PictureFileQuestion question;
    return question;
}

// "Text|*.a;*.b|..." as Qt's filter list "Text (*.a *.b)".
QStringList QtFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Text and patterns come in pairs; a text left at the end without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts.at(i);
        // Patterns already named in the text are cut off, as they are appended anew with blanks
        // between them: "Bitmaps (*.bmp)|*.bmp" becomes "Bitmaps" and then "Bitmaps (*.bmp)".
        const qsizetype open = text.indexOf(QLatin1String(" ("));
        if (open >= 0)
            text.truncate(open);
        filters << text + QStringLiteral(" (")
                + QString(parts.at(i + 1)).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// An empty result means that no file was chosen; both callers then return without a message.
QString AskPictureFile(QWidget *parent, bool save, const QString &caption, const QString &filter,
    int filterIndex, const QString &defaultExtension)
{
    if (fileQuestion())
        return fileQuestion()(save, caption, filter, filterIndex, defaultExtension);
    QFileDialog dialog(parent, caption);
    const QStringList filters = QtFilters(filter);
    dialog.setNameFilters(filters);
    // The index counts from 1: the 4 passed for loading selects filters.at(3), the bitmaps. An
    // index outside the list leaves the choice to the dialog.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters.at(filterIndex - 1));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void FillCell(QPainter &painter, const QRect &cell, TColor color)
{
    if (color == Transparent)
        painter.drawTiledPixmap(cell, TColorButton::TransparentPattern());
    else
        painter.fillRect(cell, ColorToQColor(color));
}

// The drawing area: the pixels as cells of 8, a grid between them.
class PictureArea : public QWidget
{
public:
    explicit PictureArea(TDlgPicEditor *editor)
        : QWidget(editor)
        , m_editor(editor)
    {
        setFixedSize(AreaSize, AreaSize);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const PictogramPixels &pixels = m_editor->Pixels();
        for (int y = 0; y < PictogramPixels::Size; ++y) {
            for (int x = 0; x < PictogramPixels::Size; ++x)
                FillCell(painter, CellRect(x, y), pixels.At(x, y));
        }
        painter.setPen(Qt::black);
        const int end = CellOrigin + PictogramPixels::Size * CellSize;
        for (int i = 0; i <= PictogramPixels::Size; ++i) {
            // Each line lies on the first pixel of its cell. The line after the last cell would
            // fall at 2 + 20 * 8 = 162, outside the cells, so it is drawn one pixel earlier, at
            // 161.
            const int at = CellOrigin + i * CellSize - (i == PictogramPixels::Size ? 1 : 0);
            painter.drawLine(at, CellOrigin, at, end - 1);
            painter.drawLine(CellOrigin, at, end - 1, at);
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        int x = 0;
        int y = 0;
        if (!TDlgPicEditor::CellAt(event->position().toPoint(), size(), x, y))
            return;
        PictogramPixels &pixels = m_editor->Pixels();
        const TColor current = m_editor->CurrentColor();
        // Tested before the plain left button, which would otherwise take the Shift click too. A
        // fill starts no drag.
        if (event->button() == Qt::MiddleButton
            || (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier))) {
            pixels.FloodFill(x, y, current);
        } else if (event->button() == Qt::LeftButton) {
            // A press on a cell that already has the current colour erases it. The choice is made
            // once and kept for the whole drag: with black current, a drag begun on a black cell
            // clears every cell it crosses, whatever their colours.
            m_dragColor = pixels.At(x, y) == current ? Transparent : current;
            pixels.Set(x, y, m_dragColor);
            m_dragging = true;
            m_dragPoint = event->position();
        } else if (event->button() == Qt::RightButton) {
            // Picks up the colour under the pointer; the picture stays as it is, so PictureChanged
            // is left out.
            m_editor->SetCurrentColor(pixels.At(x, y));
            return;
        } else {
            return;
        }
        m_editor->PictureChanged();
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_dragging || !(event->buttons() & Qt::LeftButton))
            return;
        // A quick drag reports points cells apart: every cell on the way
        // from the last point is painted, those outside the cells not.
        const QPointF from = m_dragPoint;
        const QPointF to = event->position();
        m_dragPoint = to;
        const QPointF way = to - from;
        // One step per pixel of the longer direction, so that no step can jump over a cell of 8: a
        // move of 30 across and 12 down gives 30 steps of 1 and 0.4. The minimum of 1 keeps the
        // division below valid when the pointer has not moved.
        const int steps = std::max(1, int(std::ceil(std::max(std::abs(way.x()), std::abs(way.y())))));
        bool changed = false;
        for (int i = 1; i <= steps; ++i) {
            int x = 0;
            int y = 0;
            // CellAt is asked first, because x and y are valid for At only when it returns true.
            // Cells that already have the drag colour are passed over, so a move inside one cell
            // causes no repaint.
            if (!TDlgPicEditor::CellAt((from + way * i / steps).toPoint(), size(), x, y)
                || m_editor->Pixels().At(x, y) == m_dragColor)
                continue;
            m_editor->Pixels().Set(x, y, m_dragColor);
            changed = true;
        }
        if (changed)
            m_editor->PictureChanged();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_dragging = false;
    }

private:
    static QRect CellRect(int x, int y)
    {
        return QRect(CellOrigin + x * CellSize, CellOrigin + y * CellSize, CellSize, CellSize);
    }

    TDlgPicEditor *m_editor;
    TColor m_dragColor = 0;
    bool m_dragging = false;
    QPointF m_dragPoint; // where the pointer was last seen in the drag
};

// The picture at its real size, centred, magenta showing the background.
class Preview : public QWidget
{
public:
    Preview(TDlgPicEditor *editor, bool white)
        : QWidget(editor)
        , m_editor(editor)
        , m_white(white)
    {
        // Leaves a margin of 4 on each side of the picture: (28 - 20) / 2.
        setFixedSize(PictogramPixels::Size + 8, PictogramPixels::Size + 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_white ? QColor(Qt::white) : palette().color(QPalette::Button));
        const int left = (width() - PictogramPixels::Size) / 2;
        const int top = (height() - PictogramPixels::Size) / 2;
        const PictogramPixels &pixels = m_editor->Pixels();
        for (int y = 0; y < PictogramPixels::Size; ++y) {
            for (int x = 0; x < PictogramPixels::Size; ++x) {
                // Background pixels are not drawn, so the button colour or the white filled in
                // above shows through.
                if (pixels.At(x, y) != Transparent)
                    painter.fillRect(left + x, top + y, 1, 1, ColorToQColor(pixels.At(x, y)));
            }
        }
    }

private:
    TDlgPicEditor *m_editor;
    bool m_white;
};

// A TColor has red in its lowest byte and blue in the third, the reverse of QRgb: pure red
// 0xFF0000 becomes 0x0000FF. The alpha byte is dropped, so that a pixel can equal the palette
// colours and the background colour exactly.
TColor TColorOf(QRgb rgb)
{
    return TColor(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace

PictogramPixels::PictogramPixels()
{
    Clear();
}

void PictogramPixels::Clear()
{
    m_pixels.fill(Transparent);
}

void PictogramPixels::Load(const QImage &picture)
{
    // The loop reads Size by Size pixels whatever picture was passed in, so it relies on
    // PictogramBitmap to return an image at least that large.
    const QImage image = PictogramBitmap(picture).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x)
            Set(x, y, TColorOf(image.pixel(x, y)));
    }
}

// The background goes out as its ordinary colour, since RGB32 carries no transparency; Load
// recognises it again by that colour.
QImage PictogramPixels::Image() const
{
    QImage image(Size, Size, QImage::Format_RGB32);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x)
            image.setPixel(x, y, ColorToQColor(At(x, y)).rgb());
    }
    return image;
}

void PictogramPixels::FloodFill(int x, int y, TColor color)
{
    const TColor old = At(x, y);
    // Needed for the loop to end: with equal colours a filled cell would still match the old
    // colour and push its neighbours again without end.
    if (old == color)
        return;
    std::vector<std::pair<int, int>> stack { { x, y } };
    while (!stack.empty()) {
        // Copied and not bound by reference, because pop_back destroys the element.
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked and sorted out here. The bounds come before At, which
        // must not be asked outside the square; a cell pushed twice has its new colour by the
        // second time and is skipped.
        if (cx < 0 || cy < 0 || cx >= Size || cy >= Size || At(cx, cy) != old)
            continue;
        Set(cx, cy, color);
        // Only the four direct neighbours, so the fill does not slip through a diagonal line.
        stack.insert(stack.end(), { { cx + 1, cy }, { cx - 1, cy }, { cx, cy + 1 }, { cx, cy - 1 } });
    }
}

// Tells whether a shift by one cell loses nothing: the row or column at the edge it moves towards
// must be all background. For (-1, 0) that is column 0, for (0, 1) row 19. One of the two
// arguments has to be 0, else only a corner is looked at.
bool PictogramPixels::CanShift(int dx, int dy) const
{
    for (int i = 0; i < Size; ++i) {
        const int x = dx < 0 ? 0 : dx > 0 ? Size - 1 : i;
        const int y = dy < 0 ? 0 : dy > 0 ? Size - 1 : i;
        if (At(x, y) != Transparent)
            return false;
    }
    return true;
}

void PictogramPixels::Shift(int dx, int dy)
{
    // Read from a copy, as the loop would otherwise fetch cells it has already overwritten. With
    // dx = 1 column 5 takes column 4, and column 0, whose source would be -1, becomes background.
    // Whatever passes the edge is lost; Shift does not ask CanShift itself.
    const std::array<TColor, Size *Size> old = m_pixels;
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const int sx = x - dx;
            const int sy = y - dy;
            const bool inside = sx >= 0 && sy >= 0 && sx < Size && sy < Size;
            Set(x, y, inside ? old[size_t(sy * Size + sx)] : Transparent);
        }
    }
}

void SetPictureFileQuestion(PictureFileQuestion question)
{
    fileQuestion() = std::move(question);
}

TDlgPicEditor::TDlgPicEditor(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgPicEditor"));
    setWindowTitle(QStringLiteral("Piktogramm-Editor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetHelpContext(this, 4100);
    QFont font = ProgramFont(QStringLiteral("Arial"), 0);
    font.setPointSize(9);
    setFont(font);

    PBBild = new PictureArea(this);
    PBBild->setObjectName(QStringLiteral("PBBild"));
    PBVorschau1 = new Preview(this, false);
    PBVorschau1->setObjectName(QStringLiteral("PBVorschau1"));
    PBVorschau2 = new Preview(this, true);
    PBVorschau2->setObjectName(QStringLiteral("PBVorschau2"));

    auto *palette = new QGridLayout;
    palette->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        auto *button = new TColorButton(this);
        button->setObjectName(QString::fromLatin1(Palette[i].name));
        button->SetColor(Palette[i].color);
        button->setCheckable(true);
        // Checking one button unchecks its siblings, so SetCurrentColor only has to check the new
        // one.
        button->setAutoExclusive(true);
        button->setFixedSize(22, 22);
        if (Palette[i].color == Transparent) {
            button->SetTransparent(true);
            button->setToolTip(QStringLiteral("Hintergrund (transparent)"));
        }
        // Captured by value, since the click comes long after this pass of the loop. The 16
        // entries fill two rows of 8: entry 10 lands in row 1, column 2.
        const TColor color = Palette[i].color;
        Connect(button, &QToolButton::clicked, this, [this, color] { SetCurrentColor(color); });
        ColorButtons[size_t(i)] = button;
        palette->addWidget(button, i / 8, i % 8);
    }

    LblVerschieben = new QLabel(QStringLiteral("Verschieben: "), this);
    LblVerschieben->setObjectName(QStringLiteral("LblVerschieben"));
    auto makeShift = [this](const char *name, Qt::ArrowType arrow, int dx, int dy) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setArrowType(arrow);
        // The shift is fixed per button by value. PictureChanged then judges the edges anew, so a
        // button disables itself once the drawing touches its edge.
        Connect(button, &QToolButton::clicked, this, [this, dx, dy] {
            FPixels.Shift(dx, dy);
            PictureChanged();
        });
        return button;
    };
    BtnMoveUp = makeShift("BtnMoveUp", Qt::UpArrow, 0, -1);
    BtnMoveDown = makeShift("BtnMoveDown", Qt::DownArrow, 0, 1);
    BtnMoveLeft = makeShift("BtnMoveLeft", Qt::LeftArrow, -1, 0);
    BtnMoveRight = makeShift("BtnMoveRight", Qt::RightArrow, 1, 0);

    auto makeButton = [this](const char *name, const QString &caption) {
        auto *button = new TImgButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->SetCaption(caption);
        return button;
    };
    BtnLoeschen = makeButton("BtnLoeschen", QStringLiteral("L&öschen"));
    Connect(BtnLoeschen, &QPushButton::clicked, this, [this] {
        FPixels.Clear();
        PictureChanged();
    });
    BtnLaden = makeButton("BtnLaden", QStringLiteral("&Laden"));
    Connect(BtnLaden, &QPushButton::clicked, this, &TDlgPicEditor::BtnLadenClick);
    BtnSpeichern = makeButton("BtnSpeichern", QStringLiteral("&Speichern"));
    Connect(BtnSpeichern, &QPushButton::clicked, this, &TDlgPicEditor::BtnSpeichernClick);
    BtnHilfe = new TImgButton(bkHelp, this);
    BtnHilfe->setObjectName(QStringLiteral("BtnHilfe"));
    Connect(BtnHilfe, &QPushButton::clicked, this, [this] { OpenHelpContext(HelpContextOf(this)); });
    // OK and Cancel need no connection here: the modal result of the button closes the dialog.
    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));

    auto *shifts = new QHBoxLayout;
    shifts->addWidget(LblVerschieben);
    for (QToolButton *button : { BtnMoveUp, BtnMoveDown, BtnMoveLeft, BtnMoveRight })
        shifts->addWidget(button);
    shifts->addStretch(1);

    auto *previews = new QHBoxLayout;
    previews->addWidget(PBVorschau1);
    previews->addWidget(PBVorschau2);
    previews->addStretch(1);

    auto *tools = new QVBoxLayout;
    tools->addLayout(palette);
    tools->addSpacing(6);
    tools->addLayout(shifts);
    tools->addSpacing(6);
    tools->addLayout(previews);
    tools->addStretch(1);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(BtnLoeschen);
    fileButtons->addWidget(BtnLaden);
    fileButtons->addWidget(BtnSpeichern);
    tools->addLayout(fileButtons);

    auto *top = new QHBoxLayout;
    top->addWidget(PBBild, 0, Qt::AlignTop);
    top->addLayout(tools);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnHilfe);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // A dialog of fixed size; Qt scales it for the screen's resolution itself.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes before the centring, which should work with the final size.
    adjustSize();
    CenterOnMainForm(this);
    // Both calls reach into the widgets, so they stand after all of them are created. The picture
    // is still empty here, so all four shift buttons start enabled.
    SetCurrentColor(clBlack);
    PictureChanged();
}

// Turns a point of the drawing area into a cell: 2 to 9 give cell 0, 10 gives cell 1, 161 gives
// cell 19. The lower bound has to be tested before dividing, because (1 - 2) / 8 is rounded to 0
// and would count as a cell. On false x and y are not to be used.
bool TDlgPicEditor::CellAt(const QPoint &point, QSize area, int &x, int &y)
{
    if (point.x() < CellOrigin || point.y() < CellOrigin || point.x() >= area.width() - CellOrigin
        || point.y() >= area.height() - CellOrigin)
        return false;
    x = (point.x() - CellOrigin) / CellSize;
    y = (point.y() - CellOrigin) / CellSize;
    return x < PictogramPixels::Size && y < PictogramPixels::Size;
}

void TDlgPicEditor::SetCurrentColor(TColor color)
{
    // Drawing goes by this value and not by the checked button: a colour picked from a loaded
    // picture may be missing from the palette, and then the loop below checks nothing.
    FCurrentColor = color;
    for (TColorButton *button : ColorButtons) {
        if (button->Color() == color)
            button->setChecked(true);
    }
}

void TDlgPicEditor::LoadBitmap(const QImage &bitmap)
{
    FPixels.Load(bitmap);
    PictureChanged();
}

// A shift button is enabled only while its shift would push no drawn pixel out. That keeps Shift
// from losing any, so each change of the pixels has to end here.
void TDlgPicEditor::PictureChanged()
{
    BtnMoveUp->setEnabled(FPixels.CanShift(0, -1));
    BtnMoveDown->setEnabled(FPixels.CanShift(0, 1));
    BtnMoveLeft->setEnabled(FPixels.CanShift(-1, 0));
    BtnMoveRight->setEnabled(FPixels.CanShift(1, 0));
    PBBild->update();
    PBVorschau1->update();
    PBVorschau2->update();
}

void TDlgPicEditor::BtnLadenClick()
{
    const QString file = AskPictureFile(this, false, QStringLiteral("Bild laden"),
        QStringLiteral(
            "Alle Dateien (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
            "JPEG Bilddatei (*.jpg)|*.jpg|JPEG Bilddatei (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
            "Symbole (*.ico)|*.ico|Erweiterte Metadateien (*.emf)|*.emf|Metadateien (*.wmf)|*.wmf"),
        4, QString());
    if (file.isEmpty())
        return;
    // The limit holds for every image reader in the process, so it is lowered for this one read
    // and put back before the result is looked at, on success and failure alike.
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(PictureAllocationLimitMB);
    QImageReader reader(file);
    const QImage picture = reader.read();
    QImageReader::setAllocationLimit(oldLimit);
    if (picture.isNull()) {
        TExtDialog message(this);
        message.setObjectName(QStringLiteral("MsgLaden"));
        message.DialogType = mtError;
        message.Info = { QStringLiteral("Die Datei \"%s\" kann nicht als Bild geladen werden.") };
        message.ExecuteFmt({ file });
        return;
    }
    // Stretched to the square without regard to its proportions. The default fast scaling takes
    // over existing pixels and mixes no new colours, so an exact background colour survives.
    LoadBitmap(picture.scaled(PictogramPixels::Size, PictogramPixels::Size, Qt::IgnoreAspectRatio));
}

void TDlgPicEditor::BtnSpeichernClick()
{
    const QString file = AskPictureFile(this, true, QStringLiteral("Bild speichern"),
        QStringLiteral("Alle Dateien (*.*)|*.*|Bitmaps (*.bmp)|*.bmp"), 2, QStringLiteral("bmp"));
    if (file.isEmpty())
        return;
    const auto refuse = [this, &file](const QString &cause) {
        TExtDialog message(this);
        message.setObjectName(QStringLiteral("MsgSpeichern"));
        message.DialogType = mtError;
        message.Info
            = { QStringLiteral("Die Datei \"%s\" kann nicht geschrieben werden."), QStringLiteral("%s") };
        message.ExecuteFmt({ file, cause + QLatin1Char('.') });
    };
    // The folder and a file to be replaced are judged as every other
    // file the program writes (the owner's write bit, root too).
    const QFileInfo info(file);
    // The folder is judged first, then the file itself if there is one; the first refusal is
    // reported and nothing has been opened by then.
    FileCause refusal = WriteRefusal(info.absolutePath());
    if (refusal == FileCause::None && info.exists())
        refusal = WriteRefusal(file);
    if (refusal != FileCause::None) {
        refuse(FileCauseText(refusal));
        return;
    }
    // Written whole or not at all; the cause in German, not the system's words.
    QSaveFile out(file);
    // Cleared before each step and saved right after it, so that the cause reported belongs to the
    // step that failed and not to an earlier or later call.
    errno = 0;
    // Without a buffer the data goes to the system during the write, so a full disk, for example,
    // shows there and not only at the commit.
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    int error = errno;
    if (written) {
        // The format is named outright, so the file is a BMP whatever ending the user typed.
        QImageWriter writer(&out, "bmp");
        errno = 0;
        written = writer.write(PictogramBitmap(FPixels.Image()));
        error = errno;
        if (written) {
            errno = 0;
            // Only the commit puts the new file in the place of the old one. After a failed write
            // it is not reached, and the old file keeps its content.
            written = out.commit();
            error = errno;
        }
    }
    if (!written)
        refuse(FileErrorCause(out, error));
}

bool TDlgPicEditor::Execute(QImage &bitmap)
{
    TDlgPicEditor editor(ApplicationMainForm());
    editor.LoadBitmap(bitmap);
    // 1 is QDialog::Accepted. Any other result leaves the caller's bitmap untouched, as the editor
    // has worked on its own pixels.
    if (editor.exec() != 1)
        return false;
    bitmap = editor.FPixels.Image();
    return true;
}

void TDlgPicEditor::Install()
{
    // Hands Execute over as a callback; the lambda captures nothing, and each call builds a dialog
    // of its own.
    SetPictogramEditor([](QImage &bitmap) { return Execute(bitmap); });
}
