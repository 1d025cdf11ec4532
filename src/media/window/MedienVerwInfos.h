#pragma once

#include "TColor.h"
#include "TPanels.h"

#include <QPointer>

#include <memory>
#include <vector>

class TDynObjects;
struct TAufnInfo;

// The information fields of the media window's recording panels. Which
// recording fields a panel shows, where, with which caption, width, colours
// and styles is read from the catalogue table "TVX2-MVInfoDesign" once,
// when the media window is made; every row becomes a caption label and a
// value label on the panel stack (or a picture for the option symbols).
struct TMVInfoField
{
    int MedienArt = 0; // 0: every kind (only these are shown)
    int FieldID = 0; // recording column; 132 to 155 the symbol of option FieldID - 130
    int Row = 0; // 16 pixels a row
    int Left = 0; // from 48 pixels right of the panel's left edge
    int DynMove = 0; // percent of the window's growth by which both labels move
    bool LabelShow = false;
    TColor LabelColor = 0;
    bool LabelBold = false;
    bool LabelItalic = false;
    int LabelAlignment = 0; // 0 left, 1 right, 2 centred
    int LabelWidth = 0;
    TColor InfoColor = 0;
    bool InfoBold = false;
    bool InfoItalic = false;
    int InfoAlignment = 0;
    int InfoWidth = 0;
    int InfoDynWidth = 0; // percent of the window's growth by which the value widens
    TColor InfoBackground = 0; // clNone: the button face

    // Guarded: the stack may free its controls before the list goes.
    QPointer<TMultiLabel> Caption;
    QPointer<TMultiLabel> Info;
    QPointer<TMultiImage> Image;

    TMVInfoField() = default;
    ~TMVInfoField();
    TMVInfoField(const TMVInfoField &) = delete;
    TMVInfoField &operator=(const TMVInfoField &) = delete;
};

// The records in the order of "MedienArt", then "FieldID"; the list owns
// them, and a record that goes takes its controls out of the re-layout and
// frees them.
std::vector<std::unique_ptr<TMVInfoField>> &MVInfoFields();

// Reads the layout from the table and builds the controls on the stack,
// registering them with the re-layout manager. A missing field raises
// ETabError (field missing).
void MedienVerwInfosAufbauen(TPanels *panels, TDynObjects *layoutManager);
// The value labels of that panel get the texts of the recording.
void MedienVerwInfosFuellen(int panel, const TAufnInfo *recording);
// The captions and values of that panel drawn normally or greyed.
void SetInfoFieldsEnabled(int panel, bool enabled);
// Frees every record with its controls and forgets the re-layout manager.
void ReleaseInfoFields();
