#pragma once

#include "Exception.h"

// Copies the catalogue of a version-1 installation (Version1Folder) into the
// tables of the open database, with the action status window showing the
// nine phases. The whole copy is one engine transaction: a failure leaves
// the tables as they were and reaches the caller. The caller opens the
// database again afterwards, so that memory shows what the tables hold.
//
// The target must hold no medium and no recording (the command is offered
// only then); otherwise EVersion1TargetNotEmpty and nothing is written,
// since rows that keep their version-1 numbers would replace the user's.
void ImportVersion1Data();

class EVersion1TargetNotEmpty : public Exception
{
public:
    EVersion1TargetNotEmpty();
};
