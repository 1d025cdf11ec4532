/*
 * Collects the details of a new category, builds a TKategorie from them, stores it and hands it to
 * the caller. Typing in the long or short name decides whether the accept button is enabled.
 * Accepting runs the duplicate check, BuildCategory and SaveCategory in that order, and the dialog
 * closes with mrYes only after saving. The static Execute wraps all this in a dialog made for one
 * use and returns the stored category on that result alone.
 */
#include "TFrmKategorieNeu.h"

#include "ComboObjectStrings.h"
#include "EventGuard.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "TDMPiktogramme.h"
#include "TExtDialog.h"
#include "TImgButton.h"
#include "TKategorie.h"
#include "TMyCheckBox.h"
#include "TMyComboBox.h"
#include "TMyEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

TMyEdit *makeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new TMyEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// Starts disabled, since the list counts only once the check box above it is ticked. The fixed row
// height of 22 is the space DrawCategoryItem centres the pictogram in.
TMyComboBox *makeCategoryBox(QWidget *parent, const char *name)
{
    auto *box = new TMyComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetStyle(csOwnerDrawFixed);
    box->SetItemHeight(22);
    box->setEnabled(false);
    return box;
}

// Without a selection the result is nullptr, so BuildCategory treats a ticked box with no chosen
// category just like an unticked one.
TKategorie *selectedCategory(const TMyComboBox *box)
{
    const int index = box->ItemIndex();
    return index < 0 ? nullptr : static_cast<TKategorie *>(box->Items().GetObject(index));
}

} // namespace

TFrmKategorieNeu::TFrmKategorieNeu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmKategorieNeu"));
    setWindowTitle(QStringLiteral("Neue Kategorie anlegen ..."));

    EdtKatName = makeEdit(this, "EdtKatName", 20);
    EdtKatKurz = makeEdit(this, "EdtKatKurz", 7);
    EdtKatTitel = makeEdit(this, "EdtKatTitel", 20);
    EdtKatKlasse = makeEdit(this, "EdtKatKlasse", 20);
    EdtKatTitel->setText(QStringLiteral("Titel"));
    EdtKatKlasse->setText(QStringLiteral("Klassifizierung"));
    CBKatKlasse = new TMyCheckBox(QStringLiteral("Klassifizierung anzeigen"), this);
    CBKatKlasse->setObjectName(QStringLiteral("CBKatKlasse"));
    CBBasiertAuf = new TMyCheckBox(QStringLiteral("Neue Kategorie basiert auf Standard-Kategorie:"), this);
    CBBasiertAuf->setObjectName(QStringLiteral("CBBasiertAuf"));
    CBBasis = makeCategoryBox(this, "CBBasis");
    CBWieKategorie = new TMyCheckBox(QStringLiteral("Stichwort- und Personen-Gruppen wie Kategorie:"), this);
    CBWieKategorie->setObjectName(QStringLiteral("CBWieKategorie"));
    CBKategorie = makeCategoryBox(this, "CBKategorie");
    LbHinweis = new QLabel(
        QStringLiteral("Weitere Angaben, sowie die Definition anderer oder neuer Stichwort- oder "
                       "Personen-Gruppen sind unter \"Vorgaben/Kategorie\" möglich."),
        this);
    LbHinweis->setObjectName(QStringLiteral("LbHinweis"));
    LbHinweis->setWordWrap(true);

    BtnUebernehmen = new TImgButton(bkYes, this);
    BtnUebernehmen->setObjectName(QStringLiteral("BtnUebernehmen"));
    BtnUebernehmen->SetCaption(QStringLiteral("&Übernehmen"));
    // The check runs before the dialog may close, so the button ends it itself.
    BtnUebernehmen->SetModalResult(mrNone);
    BtnVerwerfen = new TImgButton(bkNo, this);
    BtnVerwerfen->setObjectName(QStringLiteral("BtnVerwerfen"));
    BtnVerwerfen->SetCaption(QStringLiteral("&Verwerfen"));
    BtnVerwerfen->SetModalResult(mrNo);
    BtnVerwerfen->SetCancel(true);

    // Answers are numbered in button order, and UebernehmenClick relies on 1 being "&Ändern". Keep
    // that button first.
    DlgKatExists = MakeMessage(this, "DlgKatExists", QStringLiteral("Doppelte Kategorie!"), mtWarning,
        { QStringLiteral("Es gibt bereits eine (andere) Kategorie"),
            QStringLiteral("mit der Bezeichnung \"%s\"!"), QString(),
            QStringLiteral("Das Programm kann dies zwar verarbeiten,"),
            QStringLiteral("es ist aber zu empfehlen, die Bezeichnung so"),
            QStringLiteral("zu ändern, dass eine Unterscheidung möglich ist.") },
        QStringList { QStringLiteral("&Ändern"), QStringLiteral("&Beibehalten") });

    auto *grid = new QGridLayout;
    const auto addRow = [&](int row, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, QStringLiteral("Langbezeichnung:"), EdtKatName);
    addRow(1, QStringLiteral("Kurzbezeichnung:"), EdtKatKurz);
    addRow(2, QStringLiteral("Beschriftung des Titels:"), EdtKatTitel);
    addRow(3, QStringLiteral("Beschriftung der Klassifizierung:"), EdtKatKlasse);
    grid->addWidget(CBKatKlasse, 4, 1);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnUebernehmen);
    buttons->addWidget(BtnVerwerfen);

    auto *column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addSpacing(6);
    column->addWidget(CBBasiertAuf);
    column->addWidget(CBBasis);
    column->addWidget(CBWieKategorie);
    column->addWidget(CBKategorie);
    column->addSpacing(6);
    column->addWidget(LbHinweis);
    column->addStretch();
    column->addLayout(buttons);
    setMinimumWidth(440);

    ComboObjectStrings bases(CBBasis->Items());
    FillBaseCategoryStrings(bases);
    ComboObjectStrings categories(CBKategorie->Items());
    FillCategoryStrings(categories, FreeLongPlayCategory());
    // Both lists start without a choice, so ticking a check box alone neither sets a base nor
    // copies groups.
    CBBasis->SetItemIndex(-1);
    CBKategorie->SetItemIndex(-1);

    // The drawing needs the box itself as well as the row, for its canvas, its enabled state and
    // its palette, so each handler passes its own box.
    CBBasis->OnDrawItem = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState) {
        DrawCategoryItem(CBBasis, index, rect);
    };
    CBKategorie->OnDrawItem = [this](QWidget *, int index, const QRect &rect, TOwnerDrawState) {
        DrawCategoryItem(CBKategorie, index, rect);
    };
    // Unticking merely disables the list and leaves its selection in place. That is why
    // BuildCategory asks the check box before it looks at the selection.
    CBBasiertAuf->OnClick = [this](QObject *) { CBBasis->setEnabled(CBBasiertAuf->Checked()); };
    CBWieKategorie->OnClick = [this](QObject *) { CBKategorie->setEnabled(CBWieKategorie->Checked()); };
    Connect(EdtKatName, &QLineEdit::textChanged, this, &TFrmKategorieNeu::UpdateButtons);
    Connect(EdtKatKurz, &QLineEdit::textChanged, this, &TFrmKategorieNeu::UpdateButtons);
    Connect(BtnUebernehmen, &QPushButton::clicked, this, &TFrmKategorieNeu::UebernehmenClick);
    // No textChanged has arrived yet for the two empty names, so this first call is what disables
    // the accept button at the start.
    UpdateButtons();
}

// Both names are trimmed before the test, so blanks alone do not count as a name. The two captions
// are not tested and may be left empty.
void TFrmKategorieNeu::UpdateButtons()
{
    BtnUebernehmen->setEnabled(
        !EdtKatName->text().trimmed().isEmpty() && !EdtKatKurz->text().trimmed().isEmpty());
}

// Paints one row: background, pictogram, then text. An index below 0 stands for no item, and then
// just the background is filled.
void TFrmKategorieNeu::DrawCategoryItem(TMyComboBox *box, int index, const QRect &rect)
{
    QPainter *canvas = box->Canvas();
    canvas->fillRect(rect, canvas->brush());
    if (index < 0)
        return;
    const auto *category = static_cast<const TKategorie *>(box->Items().GetObject(index));
    const bool enabled = box->isEnabled();
    if (DMPiktogramme && category) {
        const int image = TDMPiktogramme::ImageIndexOf(category->PicNr);
        // Centres the pictogram vertically: one 16 pixels high in a row of 22 would start (22 -
        // 16) / 2 = 3 pixels below the top.
        const int y = rect.top() + (rect.height() - PictogramSize) / 2;
        if (enabled) {
            DMPiktogramme->ILPiktogramme.Draw(*canvas, rect.left() + 2, y, image);
        } else {
            // The reduced opacity is meant for the pictogram alone; without save and restore it
            // would also fade the text drawn further down.
            canvas->save();
            canvas->setOpacity(0.4);
            DMPiktogramme->ILPiktogramme.Draw(*canvas, rect.left() + 2, y, image);
            canvas->restore();
        }
    }
    if (!enabled)
        canvas->setPen(box->palette().color(QPalette::Disabled, QPalette::Text));
    // The text begins 26 pixels from the left whether or not a pictogram was drawn, so the names
    // stay aligned.
    canvas->drawText(rect.adjusted(26, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, box->Items().Get(index));
}

TKategorie *TFrmKategorieNeu::BuildCategory() const
{
    TKategorie *category = NewCategory(EdtKatName->text().trimmed());
    const TSortList &byRank = CategoriesByRank();
    // Places the new category after the last one: a last rank of 7 gives 8, and an empty list
    // gives 1. This relies on CategoriesByRank running in ascending order.
    category->Rang = byRank.Count() > 0 ? byRank.Item<TKategorie>(byRank.Count() - 1)->Rang + 1 : 1;
    category->Kurz = EdtKatKurz->text().trimmed();
    category->LbTitel = EdtKatTitel->text().trimmed();
    category->LbKlasse = EdtKatKlasse->text().trimmed();
    category->PicNr = 1;
    TKategorie *base = CBBasiertAuf->Checked() ? selectedCategory(CBBasis) : nullptr;
    // A category without a chosen base points to itself, so Basis is not null after this line, and
    // a category of its own can be told by Basis being equal to it.
    category->Basis = base ? base : category;
    // Takes the extra captions and the keyword and person groups from the chosen model. The slots
    // and their counts belong together, so copy both or neither. Without a model these fields keep
    // what NewCategory gave them.
    if (const TKategorie *model = CBWieKategorie->Checked() ? selectedCategory(CBKategorie) : nullptr) {
        category->LbExtraC = model->LbExtraC;
        category->LbExtraD = model->LbExtraD;
        for (int slot = 0; slot < TKategorie::StwGrpSlots; ++slot)
            category->StwGrp(slot) = model->StwGrp(slot);
        for (int slot = 0; slot < TKategorie::PersGrpSlots; ++slot) {
            category->PersGrp(slot) = model->PersGrp(slot);
            category->PersFkt(slot) = model->PersFkt(slot);
        }
        category->StwGrpCount = model->StwGrpCount;
        category->PersGrpCount = model->PersGrpCount;
    }
    category->Aktiv = true;
    category->Normal = true;
    category->Standard = false;
    category->ZeigeKlasse = CBKatKlasse->Checked();
    category->ZeigeExtraC = false;
    category->ZeigeExtraD = false;
    return category;
}

void TFrmKategorieNeu::UebernehmenClick()
{
    if (!BtnUebernehmen->isEnabled())
        return;
    const QString name = EdtKatName->text().trimmed();
    // Compares the trimmed name with the list texts, ignoring case, so "Film" matches "film". The
    // list was filled in the constructor and therefore holds the categories known when the dialog
    // was made.
    for (int i = 0; i < CBKategorie->Items().Count(); ++i) {
        if (CBKategorie->Items().Get(i).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // Answer 1 leads back to the name field with the dialog still open. With another answer
        // the double name is accepted, and the break keeps further matches from asking again.
        if (DlgKatExists->ExecuteFmt({ name }) == 1) {
            EdtKatName->setFocus();
            return;
        }
        break;
    }
    // The pointer owns the category until it is stored. If SaveCategory throws, the object is
    // freed and m_created stays nullptr.
    std::unique_ptr<TKategorie> category(BuildCategory());
    // A failure here reaches the application's handler and the dialog stays open.
    SaveCategory(category.get());
    // Ownership is given up only after saving. The dialog does not delete m_created, so the
    // category outlives it.
    m_created = category.release();
    done(mrYes);
}

TKategorie *TFrmKategorieNeu::Execute(QWidget *parent)
{
    // The form lives on the stack, so the pointer is fetched from it before it is destroyed on
    // return.
    TFrmKategorieNeu form(parent ? parent : ApplicationMainForm());
    CenterOnMainForm(&form);
    return form.exec() == mrYes ? form.Created() : nullptr;
}
