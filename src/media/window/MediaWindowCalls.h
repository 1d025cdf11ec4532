#pragma once

#include <QString>

#include <functional>

struct TAufnInfo;
struct TMediumInfo;

// Installing a calls table takes the parts it brings and keeps those
// installed before where it brings none, so that each library can install
// its own parts in any order.
template<class F> void TakeInstalledCall(F &target, const F &source)
{
    if (source)
        target = source;
}

// What the media window asks of its neighbours: the main window's medium
// and recording routines and its quick-info panel, the lend dialog, the
// copy-target dialog, the XML exchange and the main window's file dialogs.
// Those libraries install their parts here (InstallMediaWindow installs the
// main window's once it offers them); a command whose part is empty stays
// disabled, and a quick-info call without a part does nothing.
struct TMediaWindowCalls
{
    // TFrmMenue.NewMedium: true when a medium was created; it is then the
    // current medium.
    std::function<bool()> newMedium;
    // TFrmMenue.AskDeleteMedium: true when the medium or only its
    // recordings were deleted (the variable is nullptr when the medium went).
    std::function<bool(TMediumInfo *&medium)> askDeleteMedium;
    // TFrmMenue.AskDeleteRecording: true when something was deleted or changed.
    std::function<bool(TAufnInfo *recording)> askDeleteRecording;
    // TFrmMenue.QueueLabelPrint and QueueInlayPrint, with the note flag.
    std::function<void(TMediumInfo *medium, bool note)> queueLabelPrint;
    std::function<void(TMediumInfo *medium, bool note)> queueInlayPrint;
    // TFrmMenue.ShowMediumQuickInfo, ShowRecordingQuickInfo, FillMediumQuickInfo.
    std::function<void(TMediumInfo *medium)> showMediumQuickInfo;
    std::function<void(TAufnInfo *recording)> showRecordingQuickInfo;
    std::function<void(TMediumInfo *medium)> fillMediumQuickInfo;
    // TDlgVerleih.LendMedium: true when confirmed.
    std::function<bool(TMediumInfo *medium)> lendMedium;
    // TFrmKopierZiel.AufnahmeKopieren in copy mode: true unless cancelled;
    // the variable then holds the copy.
    std::function<bool(TAufnInfo *&recording)> copyRecording;
    // TFrmKopierZiel.MediumKopieren: true unless cancelled; the variable
    // then holds the target medium.
    std::function<bool(TMediumInfo *&medium)> copyMedium;
    // ExportAufnahmeXML (recording, file).
    std::function<void(TAufnInfo *recording, const QString &file)> exportRecordingXml;
    // ImportAufnahmenXML (file, medium): the imported recording, or nullptr
    // with the error text set.
    std::function<TAufnInfo *(const QString &file, TMediumInfo *medium, QString &error)> importRecordingsXml;
    // The main window's save and open dialogs: the chosen file, or empty
    // when cancelled.
    std::function<QString(const QString &title, const QString &proposedName)> saveFileName;
    std::function<QString(const QString &title)> openFileName;
};

// Installs the members that are set; the empty ones keep what is installed.
void SetMediaWindowCalls(const TMediaWindowCalls &calls);
// Removes every part (tests).
void ClearMediaWindowCalls();
const TMediaWindowCalls &MediaWindowCalls();
