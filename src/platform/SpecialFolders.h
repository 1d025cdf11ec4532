#pragma once

#include <QString>

#include <optional>

// The desktop's per-user folders that the program keeps its files in, as
// folder texts ending with "/". Empty when the system cannot tell, so that
// callers can fall back as the program expects.
class SpecialFolders
{
public:
    enum Kind {
        AppData, // the program's own data folder (QStandardPaths::AppDataLocation)
        LocalData, // the per-user data root shared by applications (GenericDataLocation)
        Documents,
        Temp,
        Home,
    };

    static QString location(Kind kind);

    // Tests point a folder somewhere private (or make it "unknown" with an
    // empty text); std::nullopt goes back to the system's answer.
    static void overrideLocation(Kind kind, std::optional<QString> folder);
};

// The login name of the user running the program; empty when unknown.
QString currentUserName();
