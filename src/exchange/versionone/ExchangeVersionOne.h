#pragma once

#include <QString>

#include <functional>

class QWidget;

// Installs the main window's command that takes over the data of a
// version-1 installation ("Daten-Übernahme aus Version 1").
void InstallExchangeVersionOne();

// The command itself: asks, imports into the open (empty) database and
// opens it again.
void AcDBConvertTVX1Execute();

// Without a known version-1 folder the command asks for it: the chosen
// folder, or empty when cancelled. Tests answer it; the program asks the
// desktop's folder dialog.
using TVersion1FolderQuestion
    = std::function<QString(QWidget *owner, const QString &title, const QString &startFolder)>;
void SetVersion1FolderQuestion(TVersion1FolderQuestion question);
