/*
 * Gives the display texts of the medium kinds, the order of the recordings on a medium, and typed
 * access to the details of a medium. Each medium hands the comparison to its recording list on
 * construction, so the list and other callers share one order.
 */
#include "TMediumInfo.h"

#include "TAufnInfo.h"

#include <cmath>

QString MediumKindShortText(int kind)
{
    switch (kind) {
    case MediumKindUnknown:
        return QStringLiteral("???");
    case MediumKindInternal:
        return QStringLiteral("int.DT");
    case MediumKindCassette:
        return QStringLiteral("Kass.");
    case MediumKindDvd:
        return QStringLiteral("DVD");
    case MediumKindExternal:
        return QStringLiteral("ext.DT");
    default:
        return QString();
    }
}

QString MediumKindLongText(int kind)
{
    switch (kind) {
    case MediumKindUnknown:
        return QStringLiteral("???");
    case MediumKindInternal:
        return QStringLiteral("interner DT");
    case MediumKindCassette:
        return QStringLiteral("Kassette");
    case MediumKindDvd:
        return QStringLiteral("DVD/CD");
    case MediumKindExternal:
        return QStringLiteral("externer DT");
    default:
        return QString();
    }
}

int CompareRecordingPositions(const void *a, const void *b, intptr_t)
{
    const auto *x = static_cast<const TAufnInfo *>(a);
    const auto *y = static_cast<const TAufnInfo *>(b);
    // Rounded to the even second, as the stored lists always were ordered.
    const int byPosition = CompareThreeWay(std::nearbyint(x->TimeCode - y->TimeCode), 0.0);
    if (byPosition != 0)
        return byPosition;
    const int byIndex = CompareThreeWay(x->Index, y->Index);
    // Copies onto a medium may tie with its own recordings: the number
    // decides, so that memory and a reopened catalogue agree.
    return byIndex != 0 ? byIndex : CompareThreeWay(x->LfdNr, y->LfdNr);
}

TMediumInfo::TMediumInfo()
    : AufnListe(CompareRecordingPositions, false)
{ }

// The details go with the medium, through their virtual destructor; the entries behind the plain
// pointers stay.
TMediumInfo::~TMediumInfo() = default;

// Returns the pointer itself by reference, so callers can also assign the field. An index outside
// 0 to 4 ends at field F.
TLookupInfo *&TMediumInfo::AnwInfo(int i)
{
    switch (i) {
    case 0:
        return AnwInfoA;
    case 1:
        return AnwInfoB;
    case 2:
        return AnwInfoC;
    case 3:
        return AnwInfoD;
    case 4:
        return AnwInfoE;
    default:
        return AnwInfoF;
    }
}

// Kind and record form must both match. If MedienArt was changed while Details still holds another
// form, the answer is nullptr and not a wrong cast.
TKassettenInfo *TMediumInfo::Kassette() const
{
    return MedienArt == MediumKindCassette && Details && Details->DetailForm == TMediumDetails::Form::Cassette
        ? static_cast<TKassettenInfo *>(Details.get())
        : nullptr;
}

// Two kinds share this record, so callers that must tell a DVD from an external carrier have to
// look at MedienArt.
TExtMedInfo *TMediumInfo::ExtMed() const
{
    return (MedienArt == MediumKindDvd || MedienArt == MediumKindExternal) && Details
            && Details->DetailForm == TMediumDetails::Form::External
        ? static_cast<TExtMedInfo *>(Details.get())
        : nullptr;
}

TIntMedInfo *TMediumInfo::IntMed() const
{
    return MedienArt == MediumKindInternal && Details && Details->DetailForm == TMediumDetails::Form::Internal
        ? static_cast<TIntMedInfo *>(Details.get())
        : nullptr;
}
