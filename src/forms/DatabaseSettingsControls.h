#pragma once

class QCheckBox;
class QString;

// When the box's state differs from the flag: the flag takes the state, and
// it is written as a Boolean under the key in section "Anzeige" of
// DatabaseIni (when a database is open).
void SaveDisplayCheckBox(const QCheckBox *box, const QString &key, bool &flag);
