/*
 * Builds the caption and value labels of the recording panels from the design table, then fills or
 * greys them for one panel at a time. MedienVerwInfosAufbauen comes first: it drops an earlier set
 * and turns each table row into a record that owns its controls. The records sit in one list that
 * the functions share, beside a pointer to the re-layout manager, which a record needs when it is
 * freed. ReleaseInfoFields therefore has to run while that manager still exists.
 */
#include "MedienVerwInfos.h"

#include "CatalogueSchema.h"
#include "ColorText.h"
#include "DisplayTexts.h"
#include "DrawColors.h"
#include "FontSubstitution.h"
#include "ScopedTable.h"
#include "TAufnOpt.h"
#include "TDynObjects.h"

#include <QPixmap>

#include <algorithm>

namespace {

// The re-layout manager the controls were registered with; it lives as
// long as the media window, which releases the fields before it goes.
TDynObjects *layoutManager = nullptr;

constexpr int RowHeight = 16;
constexpr int LeftMargin = 48;
constexpr int CaptionGap = 4;

TAlignment AlignmentOf(int value)
{
    switch (value) {
    case 1:
        return TAlignment::taRightJustify;
    case 2:
        return TAlignment::taCenter;
    default:
        return TAlignment::taLeftJustify;
    }
}

// Captions and values alike in the face the layout was measured in, so
// that the designed widths hold their texts.
QFont FieldFont(const QFont &base, bool bold, bool italic)
{
    QFont font = base;
    font.setFamily(SubstituteFontFamily(QStringLiteral("Arial")));
    font.setPointSize(9);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void SetTextColor(TMultiLabel *label, TColor color)
{
    QPalette pal = label->palette();
    // A colour that has no valid QColor leaves the palette's own text colour in place.
    const QColor colour = ToQColor(color, pal);
    if (colour.isValid())
        pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

// The label is parked at -1, -1 with the row height; only PlaceField gives it a real place and
// width.
TMultiLabel *NewFieldLabel(TPanels *panels)
{
    auto *label = new TMultiLabel(panels);
    label->setGeometry(-1, -1, label->width(), RowHeight);
    label->SetAutoSize(false);
    label->SetLayout(TTextLayout::tlTop);
    label->SetFont(FieldFont(label->font(), false, false));
    return label;
}

// Row 2 starts at 2 * 16 + 2 = 34. With Left 0 and LabelWidth 60 the caption starts at 48 and the
// value at 0 + 60 + 48 + 2 = 110; a right-aligned caption starts at 44 and so ends at 104. Without
// a caption the value itself starts at 48.
void PlaceField(TMVInfoField &field)
{
    const int top = field.Row * RowHeight + 2;
    int valueLeft = field.Left + LeftMargin;
    if (field.Caption) {
        // A right-aligned caption ends a few pixels short of its value
        // ("Zeitindex: 0:00:00", not "Zeitindex:0:00:00"); the value keeps
        // its place.
        const int gap = field.LabelAlignment == 1 ? CaptionGap : 0;
        field.Caption->setGeometry(field.Left + LeftMargin - gap, top, field.LabelWidth, RowHeight);
        field.Caption->SetAlignment(AlignmentOf(field.LabelAlignment));
        SetTextColor(field.Caption, field.LabelColor);
        field.Caption->SetFont(FieldFont(field.Caption->font(), field.LabelBold, field.LabelItalic));
        field.Caption->SetVisible(true);
        valueLeft = field.Left + field.LabelWidth + LeftMargin + 2;
    }
    TMultiLabel *info = field.Info;
    info->setGeometry(valueLeft, top, field.InfoWidth, RowHeight);
    info->SetAlignment(AlignmentOf(field.InfoAlignment));
    QPalette pal = info->palette();
    const TColor background = field.InfoBackground == clNone ? clBtnFace : field.InfoBackground;
    const QColor colour = ToQColor(background, pal);
    if (colour.isValid())
        pal.setColor(QPalette::Window, colour);
    info->setPalette(pal);
    SetTextColor(info, field.InfoColor);
    info->SetFont(FieldFont(info->font(), field.InfoBold, field.InfoItalic));
    info->SetVisible(true);
}

struct DesignFields
{
    int medienArt, fieldId, row, left, dynMove, labelShow, labelColor, labelBold, labelItalic, labelAlignment,
        labelWidth, infoColor, infoBold, infoItalic, infoAlignment, infoWidth, infoDynWidth, infoBackground;
};

// Looks the columns up by name once, so that the row loop can read by index. The values are
// matched to the members of DesignFields by order alone: a column added here must be added at the
// same position there.
DesignFields FieldPositions(const TMyTable &table)
{
    auto at = [&table](const char *name) { return table.FieldIndex(QString::fromLatin1(name), true); };
    return { at("MedienArt"), at("FieldID"), at("Row"), at("Left"), at("DynMove"), at("LabelShow"),
        at("LabelColor"), at("LabelBold"), at("LabelItalic"), at("LabelAlignment"), at("LabelWidth"),
        at("InfoColor"), at("InfoBold"), at("InfoItalic"), at("InfoAlignment"), at("InfoWidth"),
        at("InfoDynWidth"), at("InfoBackground") };
}

void BuildFields(TPanels *panels, TDynObjects *manager);

} // namespace

TMVInfoField::~TMVInfoField()
{
    for (QWidget *control : { static_cast<QWidget *>(Caption.data()), static_cast<QWidget *>(Info.data()),
             static_cast<QWidget *>(Image.data()) }) {
        if (!control)
            continue;
        // The manager holds the bare pointer, so the control has to leave it before it is deleted.
        if (layoutManager)
            layoutManager->Remove(control);
        delete control;
    }
}

std::vector<std::unique_ptr<TMVInfoField>> &MVInfoFields()
{
    static std::vector<std::unique_ptr<TMVInfoField>> fields;
    return fields;
}

void MedienVerwInfosAufbauen(TPanels *panels, TDynObjects *manager)
{
    // The old records go while layoutManager still names the manager they were registered with;
    // only then is the pointer changed.
    MVInfoFields().clear();
    layoutManager = manager;
    try {
        BuildFields(panels, manager);
    } catch (...) {
        // The window that asked is not made; its manager goes with it.
        layoutManager = nullptr;
        throw;
    }
}

namespace {

void BuildFields(TPanels *panels, TDynObjects *manager)
{
    ScopedTable table(QString(TableNames::MVInfoDesign));
    const DesignFields at = FieldPositions(*table);
    std::vector<std::unique_ptr<TMVInfoField>> fields;
    for (table->first(); !table->eof(); table->next()) {
        auto field = std::make_unique<TMVInfoField>();
        auto integer = [&table](int i) { return int(table->asInteger(i)); };
        field->MedienArt = integer(at.medienArt);
        field->FieldID = integer(at.fieldId);
        field->Row = integer(at.row);
        field->Left = integer(at.left);
        field->DynMove = integer(at.dynMove);
        field->LabelShow = table->asBoolean(at.labelShow);
        field->LabelColor = TColor(table->asInteger(at.labelColor));
        field->LabelBold = table->asBoolean(at.labelBold);
        field->LabelItalic = table->asBoolean(at.labelItalic);
        field->LabelAlignment = integer(at.labelAlignment);
        field->LabelWidth = integer(at.labelWidth);
        field->InfoColor = TColor(table->asInteger(at.infoColor));
        field->InfoBold = table->asBoolean(at.infoBold);
        field->InfoItalic = table->asBoolean(at.infoItalic);
        field->InfoAlignment = integer(at.infoAlignment);
        field->InfoWidth = integer(at.infoWidth);
        field->InfoDynWidth = integer(at.infoDynWidth);
        field->InfoBackground = TColor(table->asInteger(at.infoBackground));

        if (field->FieldID >= 132 && field->FieldID <= 155) {
            // The option symbols are read but never placed: the panels show
            // no symbols of their own.
            auto *image = new TMultiImage(panels);
            image->setGeometry(-1, -1, AufnOptSymbolSize, AufnOptSymbolSize);
            // FieldID 132 takes entry 2 of the option list and 155 takes entry 25.
            const QImage &symbol = AufnOptList.at(size_t(field->FieldID - 130)).Symbol;
            if (!symbol.isNull())
                image->SetPicture(QPixmap::fromImage(symbol));
            field->Image = image;
        } else {
            if (field->LabelShow) {
                field->Caption = NewFieldLabel(panels);
                field->Caption->SetTransparent(true);
                field->Caption->SetCaption(RecordingColumnTitle(field->FieldID) + QLatin1Char(':'));
            }
            field->Info = NewFieldLabel(panels);
            // A value wider than its field (a title of 90 characters) ends
            // in "…", so that the user sees there is more of it.
            field->Info->SetShowEllipsis(true);
        }
        // Rows for a particular kind are built, registered and later filled like the rest, but
        // they get no place on the panel.
        if (field->MedienArt == 0 && field->Info)
            PlaceField(*field);
        // Without a manager the controls are still built, but they keep their designed places when
        // the window grows.
        if (manager) {
            if (field->Caption)
                manager->Add(field->Caption, field->DynMove, 0, 0, 0);
            if (field->Info)
                manager->Add(field->Info, field->DynMove, 0, field->InfoDynWidth, 0);
            if (field->Image)
                manager->Add(field->Image, field->DynMove, 0, 0, 0);
        }
        fields.push_back(std::move(field));
    }
    table.close();
    // The primary index gives this order already; kept explicit for tables
    // opened without it.
    std::stable_sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) {
        // Rows with the same kind and field keep the order in which the table gave them.
        return std::pair(a->MedienArt, a->FieldID) < std::pair(b->MedienArt, b->FieldID);
    });
    // The shared list is replaced only when every row has been read. If a row raises an error, the
    // local records free their controls while the manager is still known, and the shared list
    // stays empty.
    MVInfoFields() = std::move(fields);
}

} // namespace

// Fills by column: RecordingColumnText turns the FieldID into the text. The new text goes into
// that panel's own entry of the shared label, so other panels keep theirs. Symbol records have no
// value label and are passed over, as is a label without an entry for the panel.
void MedienVerwInfosFuellen(int panel, const TAufnInfo *recording)
{
    for (const auto &field : MVInfoFields()) {
        if (!field->Info)
            continue;
        if (TMultiLabelInfo *info = field->Info->GetInfo(panel))
            info->Caption = RecordingColumnText(field->FieldID, recording, false, true);
    }
}

void SetInfoFieldsEnabled(int panel, bool enabled)
{
    for (const auto &field : MVInfoFields()) {
        // Either label may be null: symbol records have neither, and a row without LabelShow has
        // no caption.
        for (TMultiLabel *label : { field->Caption.data(), field->Info.data() }) {
            if (!label)
                continue;
            if (TMultiLabelInfo *info = label->GetInfo(panel))
                info->Enabled = enabled;
        }
    }
}

void ReleaseInfoFields()
{
    // The order matters: the destructors run inside clear() and still need the manager to take
    // their controls out of it.
    MVInfoFields().clear();
    layoutManager = nullptr;
}
