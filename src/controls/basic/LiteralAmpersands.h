#pragma once

#include <QString>

// A user's text (a title, a name, a caption the user gave) for a caption
// that marks its accelerator with "&": every ampersand doubled, so that it
// shows as itself and underlines nothing.
inline QString LiteralAmpersands(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
