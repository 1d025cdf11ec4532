#include "InstallSearchWindow.h"

#include "TFrmSuchen.h"
#include "TView.h"

#include <QPointer>

namespace {

// The search window as the main window hosts it; the view owns the form.
class TSuchenView : public TView
{
public:
    TSuchenView()
        : m_form(new TFrmSuchen)
    { }
    ~TSuchenView() override { delete m_form.data(); }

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
            m_form->HideView(true);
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
    int ActivePage() const override { return m_form ? m_form->ActivePage() : -1; }

private:
    QPointer<TFrmSuchen> m_form;
};

} // namespace

void InstallSearchWindow()
{
    RegisterView(ViewSuchen, [] { return new TSuchenView; });
}
