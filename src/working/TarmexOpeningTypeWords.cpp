#include "working/TarmexOpeningTypeWords.h"

#include "eav/Convert.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

#include <vector>

namespace {

const CPbzSystemData& SystemData()
{
    return *CPbzDBHandling::GetObjectW()->GetSystemData();
}

} // namespace

bool CTarmexOpeningTypeWords::LacksWords(const CPbzField& field)
{
    return field.GetOpeningType().IsEmpty();
}

SHFEnums::ERail CTarmexOpeningTypeWords::GetVentRailNo(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField,
                                                      long lLeafNo)
{
    const CString strWords = pField ? pField->GetOpeningType() : CString();
    const SHFEnums::ERail eRail = CPbzTools::GetVentRailNo(lSystem, strWords, lLeafNo);
    if (!pField || !LacksWords(*pField))
        return eRail;
    const CPbzLookupTable* pTable = SystemData().FindLookup(s_pszVentRailLookup);
    const CString* pWords =
        pTable ? pTable->FindAwaitedWords({ToString(lSystem), strWords, ToString(lLeafNo)}, s_nVentRailWords) : nullptr;
    if (pWords) {
        // The words are the host data's, which lives as long as the job: no copy is kept.
        CTarmexJobSummary::GetObjectW().Note(
            piece,
            L"the field {1} is of opening type {0}, which the host data names by no words, and the host data's lookup "
            L"ventRailNo compares the words \"{w}\", which a field of no words never matches, so the rail its vent runs "
            L"on is not found; naming opening type {0} in the host data's openingTypes lets the row apply where those "
            L"are its words",
            {pField->GetOpeningTypeAsLong(), pField->GetID()}, pWords->GetString(), 1);
    }
    return eRail;
}

bool CTarmexOpeningTypeWords::IsOfFamily(const CPbzField& field, const wchar_t* pszFamily)
{
    if (!LacksWords(field))
        return SystemData().IsOpeningTypeNameOfFamily(field.GetOpeningType(), pszFamily);
    return SystemData().IsOpeningTypeOfFamily(field.GetOpeningTypeAsLong(), pszFamily);
}

bool CTarmexOpeningTypeWords::HasWordsToCompare(const CPbzWorkPiece& piece, const CPbzField& field, const wchar_t* pszWhat)
{
    if (!LacksWords(field))
        return true;
    CTarmexJobSummary::GetObjectW().Note(piece,
                                         L"the field {1} is of opening type {0}, which the host data names by no words, "
                                         L"and {w}, so it machines the field as one of none of them; naming opening type "
                                         L"{0} in the host data's openingTypes lets its rule apply",
                                         {field.GetOpeningTypeAsLong(), field.GetID()}, pszWhat, 1);
    return false;
}
