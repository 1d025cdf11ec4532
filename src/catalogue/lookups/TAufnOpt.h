#pragma once

#include "OptionCheckBox.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QPainter;

inline constexpr int AufnOptCount = 32;
inline constexpr int AufnOptSymbolSize = 20;

// Flags of TAufnOpt::System.
inline constexpr quint16 AufnOptPredefined = 1;
inline constexpr quint16 AufnOptInUse = 2;
inline constexpr quint16 AufnOptPictureGroup = 4;
inline constexpr quint16 AufnOptSoundGroup = 8;
inline constexpr quint16 AufnOptExtraGroup = 16;

// Option 0 marks LongPlay recordings, option 1 recordings whose time counts
// as free.
inline constexpr int AufnOptLongPlay = 0;
inline constexpr int AufnOptErasable = 1;

// One of the 32 yes/no options a recording carries in its option set, as
// the database's table "TVX2-AufnOpts" defines it. Only options in use
// (flag AufnOptInUse) are shown, offered or named.
struct TAufnOpt
{
    int ID = 0;
    quint32 BitMaske = 0;
    QString Text;
    quint16 System = 0;
    // 20 x 20; fuchsia pixels are transparent.
    QImage Symbol;
    bool Geaendert = false;
    bool SymbolGeaendert = false;
};

// Slot i holds option number i, whatever the table's row order: a missing
// row leaves its slot unused (no text, not in use) and moves no other option.
extern std::array<TAufnOpt, AufnOptCount> AufnOptList;

// Reads the options of the open database. Raises ETabError when the table
// cannot be opened or lacks ID, Text, System or Symbol.
void LoadAufnOpts();
void FreeAufnOpts();
// Writes the option's row when the table has one.
void SaveAufnOpt(int number);

// The first of the options 1 to 31 in use whose text equals the given one
// without regard to case; -1 when none. Never option 0.
int AufnOptIdByText(const QString &text);
// Adds the options named by the texts, where the allowed set has their bit.
void AufnOptsFromTexts(const QStringList &texts, quint32 allowed, quint32 &options);

void SetAufnOptCheckBox(OptionCheckBox &box, int number);
// Each box's Tag is an option number; checked adds its bit, unchecked removes it.
void OptionsFromCheckBoxes(quint32 &options, const QList<OptionCheckBox *> &boxes);
// Copies the symbol to (0, 0, 20, 20), fuchsia showing the button face.
void DrawAufnOptSymbol(QPainter &canvas, int number);

// The texts of the options in use and in the set, joined by the separator:
// A the picture infos 2 to 9, B the sound infos 10 to 17, C the extra
// infos 18 to 25.
QString AufnOptTextsA(quint32 options, QChar separator);
QString AufnOptTextsB(quint32 options, QChar separator);
QString AufnOptTextsC(quint32 options, QChar separator);

// Every test asks for all bits of the option's BitMaske; numbers outside
// 0 to 31 are never set and change nothing.
bool OptionSetHas(quint32 options, int number);
void SetOptionBit(quint32 &options, int number, bool on);
bool IsLongPlay(quint32 options);
bool IsErasable(quint32 options);

// The same for a recording's option set (its AufnOpts).
template<class Recording> bool RecordingIsLongPlay(const Recording *recording)
{
    return IsLongPlay(recording->AufnOpts);
}
template<class Recording> bool RecordingIsErasable(const Recording *recording)
{
    return IsErasable(recording->AufnOpts);
}
template<class Recording> bool RecordingHasOption(const Recording *recording, int number)
{
    return OptionSetHas(recording->AufnOpts, number);
}
template<class Recording> void SetRecordingOption(Recording *recording, int number, bool on)
{
    SetOptionBit(recording->AufnOpts, number, on);
}
