// Shows the lookup delete dialog over the presets window with its list of
// replacements open on a real display, so that it can be looked at:
//   TVX_SHOW_MS=3000 QT_QPA_PLATFORM=xcb tvx_media_presets_tests --gtest_filter=ShowLookupDelete.*
// The state is announced on the standard output ("SHOW name") as it
// appears. Without TVX_SHOW_MS the test does nothing.
#include "PresetsFixture.h"

#include "TMyComboBox.h"
#include "TMyRadioButton.h"
#include "testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <cstdio>

namespace {

class ShowLookupDelete : public PresetsFixture
{
};

TEST_F(ShowLookupDelete, WithItsReplacementListOpen)
{
    const int ms = qEnvironmentVariableIntValue("TVX_SHOW_MS");
    if (ms <= 0)
        GTEST_SKIP() << "TVX_SHOW_MS not set";
    window->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Show(TFrmVorgaben::PgAufnInfos);
    TLookupInfo *old = SprachenLookup->Add(QStringLiteral("Klingonisch"));
    WhenShown<TDlgLookupDelete>([ms](TDlgLookupDelete &d) {
        d.RBAndereInfo->click();
        d.CBAuswahl->showPopup();
        testsupport::showFor(QStringLiteral("loeschen-auswahl-offen"), ms);
        d.CBAuswahl->hidePopup();
        d.reject();
    });
    TDlgLookupDelete::Execute(QStringLiteral("einer Sprache"), SprachenLookup, old);
}

} // namespace
