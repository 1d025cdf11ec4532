#include "InstallMediaPresets.h"

#include "PresetsInvalidation.h"
#include "TFormView.h"
#include "TFrmMenue.h"
#include "TFrmVorgaben.h"

namespace {

// The presets window as the main window hosts it. The view owns the form,
// which the main window frees 60 s after it was hidden.
class TVorgabenView : public TFormView<TFrmVorgaben>
{
public:
    TVorgabenView()
        : TFormView(new TFrmVorgaben)
    {
        m_form->OnRelease = [] {
            if (TFrmMenue *main = FrmMenue())
                main->FreeView(ViewVorgaben);
        };
        SetPresetsInvalidation([form = m_form] {
            if (form)
                form->InvalidatePages(false);
        });
    }
    ~TVorgabenView() override { SetPresetsInvalidation({}); }
};

} // namespace

void InstallMediaPresets()
{
    RegisterView(ViewVorgaben, [] { return new TVorgabenView; });
}

void PresetsCatalogueImported()
{
    if (FrmVorgaben)
        FrmVorgaben->InvalidatePages(true);
}
