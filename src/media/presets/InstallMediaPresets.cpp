#include "InstallMediaPresets.h"

#include "PresetsInvalidation.h"
#include "TFrmMenue.h"
#include "TFrmVorgaben.h"
#include "TView.h"

#include <QPointer>

namespace {

// The presets window as the main window hosts it. The view owns the form,
// which the main window frees 60 s after it was hidden.
class TVorgabenView : public TView
{
public:
    TVorgabenView()
        : m_form(new TFrmVorgaben)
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
    ~TVorgabenView() override
    {
        SetPresetsInvalidation({});
        delete m_form.data();
    }

    QWidget *Form() override { return m_form; }
    void ShowView(int page) override
    {
        if (m_form)
            m_form->ShowView(page);
    }
    void SelectPage(int page) override
    {
        if (m_form)
            m_form->SelectPage(page);
    }
    void HideView() override
    {
        if (m_form)
            m_form->HideView();
    }
    void DatabaseOpened() override
    {
        if (m_form)
            m_form->DatabaseOpened();
    }
    void DatabaseClosed() override
    {
        if (m_form)
            m_form->DatabaseClosed();
    }
    int ActivePage() const override { return m_form ? m_form->ActivePage() : -1; }

private:
    QPointer<TFrmVorgaben> m_form;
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
