/*
 * Sorts a field's opening type into three cases: no words, words the host data does not know, and
 * known words. LacksWords is the test the other methods start from. In the family question known
 * words are looked up by name, and the other two cases go by number.
 */
#include "working/TarmexOpeningTypeWords.h"

#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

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

bool CTarmexOpeningTypeWords::HasUnknownWords(const CPbzField& field)
{
    // Empty text does not count as unknown, and testing it first spares the lookup.
    return !LacksWords(field) && !SystemData().FindOpeningTypeByName(field.GetOpeningType());
}

bool CTarmexOpeningTypeWords::IsOfFamily(const CPbzField& field, const wchar_t* pszFamily)
{
    if (!LacksWords(field) && !HasUnknownWords(field))
        return SystemData().IsOpeningTypeNameOfFamily(field.GetOpeningType(), pszFamily);
    return SystemData().IsOpeningTypeOfFamily(field.GetOpeningTypeAsLong(), pszFamily);
}

bool CTarmexOpeningTypeWords::HasWordsToCompare(const CPbzWorkPiece& piece, const CPbzField& field, const wchar_t* pszWhat)
{
    // Words the host data does not know still pass here; only empty text leads to the note.
    if (!LacksWords(field))
        return true;
    CTarmexJobSummary::GetObjectW().Note(piece,
                                         L"the field {1} is of opening type {0}, which the host data names by no words, "
                                         L"and {s}, so it machines the field as one of none of them; naming opening type "
                                         L"{0} in the host data's openingTypes lets its rule apply",
                                         {field.GetOpeningTypeAsLong(), field.GetID()}, {}, 1, pszWhat);
    return false;
}
