// The display check boxes of the options, written to the database settings.
#include "DatabaseSettingsControls.h"
#include "DatabaseSettings.h"
#include "QStringPrinter.h"
#include "TMyCheckBox.h"

#include <gtest/gtest.h>

// The flag is the value last known: the box is compared with it, and only a difference is written
// and copied back into the flag.
TEST(SaveDisplayCheckBox, WritesOnlyAChange)
{
    DatabaseIni = std::make_unique<TMyMemIniFile>(QString());
    TMyCheckBox box;
    bool flag = false;
    SaveDisplayCheckBox(&box, QStringLiteral("KlasseAZ"), flag);
    EXPECT_EQ(DatabaseIni->GetText(), QString()) << "unchanged: nothing written";
    box.SetChecked(true);
    SaveDisplayCheckBox(&box, QStringLiteral("KlasseAZ"), flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(DatabaseIni->GetText(), QStringLiteral("[Anzeige]\nKlasseAZ=1\n\n"));
    // The settings object is now null, which stands for no open database; the call must cope with
    // that and still update the flag.
    DatabaseIni.reset();
    box.SetChecked(false);
    SaveDisplayCheckBox(&box, QStringLiteral("KlasseAZ"), flag);
    EXPECT_FALSE(flag) << "without a database the flag follows all the same";
}
