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

bool CTarmexOpeningTypeWords::HasUnknownWords(const CPbzField& field)
{
    return !LacksWords(field) && !SystemData().FindOpeningTypeByName(field.GetOpeningType());
}

SHFEnums::ERail CTarmexOpeningTypeWords::GetVentRailNo(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField,
                                                      long lLeafNo, const wchar_t* pszMissed)
{
    const CString strWords = pField ? pField->GetOpeningType() : CString();
    const SHFEnums::ERail eRail = CPbzTools::GetVentRailNo(lSystem, strWords, lLeafNo);
    if (!pField || eRail != SHFEnums::eRailNone)
        return eRail;
    CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
    const CString* pWords = AwaitedVentRailWords(lSystem, *pField, lLeafNo);
    if (!pWords) {
        // No row would answer, whatever the field's words: the lookup lacks the row the working needs.
        summary.Note(piece, pszMissed, {lSystem, lLeafNo, pField->GetID()}, strWords.GetString(), 2);
        return eRail;
    }
    if (LacksWords(*pField)) {
        // The words are the host data's, which lives as long as the job: no copy is kept.
        summary.Note(piece,
                     L"the field {1} is of opening type {0}, which the host data names by no words, and the host data's "
                     L"lookup ventRailNo compares the words \"{w}\", which a field of no words never matches, so the rail "
                     L"its vent runs on is not found; naming opening type {0} in the host data's openingTypes, or giving "
                     L"the lookup a row without openingType, lets it apply",
                     {pField->GetOpeningTypeAsLong(), pField->GetID()}, pWords->GetString(), 1);
        return eRail;
    }
    // A row waiting on the words of another opening type is that type's: this type has no row. Where the
    // field's words or the row's are words no opening type of the host data carries, the two never meet:
    // the words are the fault.
    const bool bFieldWordsUnknown = HasUnknownWords(*pField);
    const bool bRowWordsUnknown = !SystemData().FindOpeningTypeByName(*pWords);
    if (!bFieldWordsUnknown && !bRowWordsUnknown) {
        // The lookup has rows for other opening types, none for this one.
        summary.Note(piece, pszMissed, {lSystem, lLeafNo, pField->GetID()}, strWords.GetString(), 2);
        return eRail;
    }
    const long lType = pField->GetOpeningTypeAsLong();
    CString strWhat = L"\"" + strWords + L"\"";
    if (bFieldWordsUnknown) {
        const CPbzSystemData::SOpeningType* pType = SystemData().FindOpeningType(lType);
        strWhat += L", words no opening type of the host data carries (the host data names opening type " + ToString(lType) +
                   (pType && !pType->strName.IsEmpty() ? L" \"" + pType->strName + L"\")" : CString(L" by no words)"));
    }
    strWhat += L", and the host data's lookup ventRailNo compares the words \"" + *pWords + L"\"" +
               (bRowWordsUnknown ? CString(L", which no opening type of the host data carries") : CString());
    summary.Note(piece,
                 L"the field {1} names its opening type {0} {w}, so the rail its vent runs on is not found; naming the "
                 L"field's opening type by the words the lookup compares (and the host data's opening type {0} so), or "
                 L"giving the lookup a row without openingType, lets it apply",
                 {lType, pField->GetID()}, summary.KeepText(strWhat), 1);
    return eRail;
}

const CString* CTarmexOpeningTypeWords::AwaitedVentRailWords(long lSystem, const CPbzField& field, long lLeafNo)
{
    const CPbzLookupTable* pTable = SystemData().FindLookup(s_pszVentRailLookup);
    return pTable ? pTable->FindAwaitedWords({ToString(lSystem), field.GetOpeningType(), ToString(lLeafNo)},
                                             s_nVentRailWords)
                  : nullptr;
}

bool CTarmexOpeningTypeWords::IsOfFamily(const CPbzField& field, const wchar_t* pszFamily)
{
    if (!LacksWords(field) && !HasUnknownWords(field))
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
