#pragma once

#include "TMemIniFile.h"

// The longest texts the settings take where they are used. A settings file
// edited by hand must not put a text into a field or a caption that its use
// cannot hold: a longer text reads as absent, as an out-of-range number does.
namespace settingslimits {

// The separator's edit in the options holds one character.
inline constexpr qsizetype Separator = 1;
// The captions of the extra and user info fields: twenty characters.
inline constexpr qsizetype FieldCaption = 20;
// A face name has at most 31 characters on every desktop that names the
// classic faces.
inline constexpr qsizetype FontName = 31;
// The longest path the system takes (PATH_MAX).
inline constexpr qsizetype Folder = 4096;

} // namespace settingslimits

// The text of the key, or the default when it is absent or longer than
// maxLength.
inline QString ReadBoundedString(const TMemIniFile &ini, const QString &section, const QString &key,
    const QString &defaultValue, qsizetype maxLength)
{
    const QString value = ini.ReadString(section, key, defaultValue);
    return value.size() <= maxLength ? value : defaultValue;
}
