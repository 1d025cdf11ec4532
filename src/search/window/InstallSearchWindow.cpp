#include "InstallSearchWindow.h"

#include "TFormView.h"
#include "TFrmSuchen.h"

namespace {

// The search window as the main window hosts it: it frees itself a while
// after it is hidden, prints its results and takes the extra captions.
class TSuchenView : public TFormView<TFrmSuchen>
{
public:
    TSuchenView()
        : TFormView(new TFrmSuchen)
    { }

    void HideView() override
    {
        if (m_form)
            m_form->HideView(true);
    }
    bool CanPrint() const override { return m_form && m_form->CanPrint(); }
    void PrintView() override
    {
        if (m_form)
            m_form->PrintResults();
    }
    void OptionsApplied() override
    {
        if (m_form)
            m_form->SetExtraCaptions();
    }
};

} // namespace

void InstallSearchWindow()
{
    RegisterView(ViewSuchen, [] { return new TSuchenView; });
}
