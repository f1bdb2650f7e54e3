/*
 * Turns the values a working has at hand into text keys, asks the host data by them, and turns the
 * row found into a text, a number or a rail. A missing row comes back as a null pointer and
 * becomes an empty text, 0 or eRailNone. The rail lookup splits asking from telling: VentRail only
 * asks, and TellVentRailMissed chooses, with the help of AwaitedVentRailWords, which of three
 * notes explains the miss. The summary keeps a note's words and pszSo by address, so both must be
 * literals; the quoted text it copies.
 */
#include "working/TarmexHostLookups.h"

#include "eav/Convert.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzField.h"
#include "pbz/PbzLookupTable.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzSystemData.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexFacadeTool.h"
#include "working/TarmexJobSummary.h"
#include "working/TarmexOpeningTypeWords.h"

#include <cwchar>
#include <vector>

namespace {

// The pointer is dereferenced as it comes, so the host data must be there before a lookup gets
// here.
const CPbzSystemData& SystemData()
{
    return *CPbzDBHandling::GetObjectW()->GetSystemData();
}

// Reads the leading number and ignores what follows it: "12a" gives 12, while an empty text or
// "abc" gives 0, just as a written 0 does.
long NumberOf(const CString& strResult)
{
    return std::wcstol(strResult.GetString(), nullptr, 10);
}

CTarmexJobSummary& Summary()
{
    return CTarmexJobSummary::GetObjectW();
}

} // namespace

CString CTarmexHostLookups::VentFrameType(const CPbzWorkPiece& piece, const CString& strArticle, long lSystem, long lUseCase)
{
    const CString* pType = CPbzTools::FindLookupRow(L"ventFrameType", {strArticle, ToString(lSystem), ToString(lUseCase)});
    if (!pType)
        Summary().Note(piece,
                       L"the host data's lookup ventFrameType has no row for article \"{w}\", system {0} and use case {1}, "
                       L"so the working keys its rule rows by an empty profile text (\"ProfileType\") and finds only rows "
                       L"written for one",
                       {lSystem, lUseCase}, strArticle.Str());
    // The pointer, not the text, tells a miss: a row holding an empty text returns the same empty
    // answer, but without a note.
    return pType ? *pType : CString();
}

CString CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(const CPbzWorkPiece& piece, long lSubUseCase, long lWorkingType)
{
    const CString* pType =
        CPbzTools::FindLookupRow(L"typeForNotchForSlidingOpeningVent", {piece.GetArticle(), ToString(lSubUseCase), ToString(lWorkingType)});
    if (!pType)
        Summary().Note(piece,
                       L"the host data's lookup typeForNotchForSlidingOpeningVent has no row for article \"{w}\", "
                       L"subUseCase {0} and workingType {1}, so the notch keys its rule rows by an empty profile type and "
                       L"finds only rows written for one",
                       {lSubUseCase, lWorkingType}, piece.GetArticle().Str());
    return pType ? *pType : CString();
}

long CTarmexHostLookups::WizardFoldSlideOpening(const CPbzWorkPiece& piece, long lIndex, const CString& strDescription)
{
    const CString* pOpening = CPbzTools::FindLookupRow(L"wizardFoldSlideOpening", {ToString(lIndex), strDescription});
    if (!pOpening)
        Summary().Note(piece,
                       L"the host data's lookup wizardFoldSlideOpening has no row for index {0} and description \"{w}\", "
                       L"so the fold-sliding vent's window fitting turns its reference points as for no opening type (0)",
                       {lIndex}, strDescription.Str());
    return pOpening ? NumberOf(*pOpening) : 0;
}

const CPbzMDFAluFacade& CTarmexHostLookups::FabricationData(const CPbzWorkPiece& piece, const wchar_t* pszSo)
{
    TellFabricationDataMissed(piece, pszSo);
    return FabricationDataAhead(piece);
}

const CPbzMDFAluFacade& CTarmexHostLookups::FabricationDataAhead(const CPbzWorkPiece& piece)
{
    return *CPbzDBHandling::GetObjectW()->GetObjectMDFAluFacade(piece.GetFabricationDataNo());
}

void CTarmexHostLookups::TellFabricationDataMissed(const CPbzWorkPiece& piece, const wchar_t* pszSo)
{
    // A bar naming no fabrication data (0) takes the empty ones as they are meant; a number the host data
    // lack is the miss.
    const long lNumber = piece.GetFabricationDataNo();
    // The 4 lets the number into the note's key, so bars naming 7 and bars naming 8 get a note
    // each.
    if (lNumber != 0 && !CPbzDBHandling::GetObjectW()->HasMDFAluFacade(lNumber))
        Summary().Note(piece,
                       L"the host data's fabricationData have no entry of number {0}, the bar's fabricationDataNo, so {s}",
                       {lNumber}, {}, 4, pszSo);
}

void CTarmexHostLookups::TechValueMissed(const CPbzWorkPiece& piece, long lKind, const wchar_t* pszSo)
{
    if (HasTechStammValue(piece, lKind))
        return;
    // In the second note only the kind is part of the key (the 1 before pszSo): bars of techId 5
    // and 9 that both lack kind 7 share one note, which shows the techId met first.
    if (piece.GetTechID() == 0)
        Summary().Note(piece, L"the bar names no technical value (its \"techId\"), whose value of kind {0} decides it, so {s}",
                       {lKind}, {}, 4, pszSo);
    else
        Summary().Note(piece, L"the host data's techMasterValues have no value of kind {0} for the bar's techId {1}, so {s}",
                       {lKind, piece.GetTechID()}, {}, 1, pszSo);
}

CTarmexHostLookups::SVentRail CTarmexHostLookups::VentRail(long lSystem, const CPbzField* pField, long lLeafNo)
{
    const CString strWords = pField ? pField->GetOpeningType() : CString();
    // The words must stay at index 1, the place s_nVentRailWords names, and AwaitedVentRailWords
    // passes the same three values in the same order; change all of them together. A null pField
    // still asks, with empty words.
    const CString* pRail = CPbzTools::FindLookupRow(s_pszVentRailLookup, {ToString(lSystem), strWords, ToString(lLeafNo)});
    if (!pRail)
        return {};
    // bRow is true whatever the row holds, so a result that reads as 0 counts as an answer and
    // VentRailNo notes nothing.
    return {static_cast<SHFEnums::ERail>(NumberOf(*pRail)), true};
}

SHFEnums::ERail CTarmexHostLookups::VentRailNo(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField,
                                               long lLeafNo, const wchar_t* pszMissed)
{
    const SVentRail rail = VentRail(lSystem, pField, lLeafNo);
    if (!rail.bRow)
        TellVentRailMissed(piece, lSystem, pField, lLeafNo, pszMissed);
    return rail.eRail;
}

void CTarmexHostLookups::TellVentRailMissed(const CPbzWorkPiece& piece, long lSystem, const CPbzField* pField, long lLeafNo,
                                            const wchar_t* pszMissed)
{
    if (!pField)
        return;
    CTarmexJobSummary& summary = Summary();
    const CString& strWords = pField->GetOpeningType();
    // Null here means that other words would not help either, so the lookup lacks a row and the
    // field's words are not to blame.
    const CString* pWords = AwaitedVentRailWords(lSystem, *pField, lLeafNo);
    // The field's words are those of an opening type the host data carries: a row for them is what the
    // lookup lacks, whatever words its other rows compare.
    if (!pWords || (!CTarmexOpeningTypeWords::LacksWords(*pField) && !CTarmexOpeningTypeWords::HasUnknownWords(*pField))) {
        // The 2 keys the note by system, leaf number and words but not by field: the same missing
        // row met in fields 11 and 12 is one note, naming the field met first.
        summary.Note(piece, pszMissed, {lSystem, lLeafNo, pField->GetID()}, strWords.Str(), 2);
        return;
    }
    if (CTarmexOpeningTypeWords::LacksWords(*pField)) {
        // Keyed by the opening type and the awaited words; the field's ID is only shown, again
        // that of the first field met.
        summary.Note(piece,
                     L"the field {1} is of opening type {0}, which the host data names by no words, and the host data's "
                     L"lookup ventRailNo compares the words \"{w}\", which a field of no words never matches, so the rail "
                     L"its vent runs on is not found; naming opening type {0} in the host data's openingTypes, or giving "
                     L"the lookup a row without openingType, lets it apply",
                     {pField->GetOpeningTypeAsLong(), pField->GetID()}, pWords->Str(), 1);
        return;
    }
    // Words no opening type of the host data carries: a slip in the field's words, most likely, which a
    // row for them would only hide.
    const long lType = pField->GetOpeningTypeAsLong();
    // Null where the host data do not know the type at all; the text below then says "by no
    // words", as for a type with an empty name.
    const CPbzSystemData::SOpeningType* pType = SystemData().FindOpeningType(lType);
    // A note has room for one text, {w}, so the field's words, the host data's name for the type
    // and the awaited words are joined into it. As the text is part of the key, each different
    // combination makes a note of its own.
    const CString strWhat =
        L"\"" + strWords + L"\", words no opening type of the host data carries (the host data names opening type " +
        ToString(lType) + (pType && !pType->strName.IsEmpty() ? L" \"" + pType->strName + L"\")" : CString(L" by no words)")) +
        L", and the host data's lookup ventRailNo compares the words \"" + *pWords + L"\"" +
        (SystemData().FindOpeningTypeByName(*pWords) ? CString() : CString(L", which no opening type of the host data carries"));
    summary.Note(piece,
                 L"the field {1} names its opening type {0} {w}, so the rail its vent runs on is not found; naming the "
                 L"field's opening type by the words the lookup compares (and the host data's opening type {0} so), or "
                 L"giving the lookup a row for the field's words or without openingType, lets it apply",
                 {lType, pField->GetID()}, strWhat.Str(), 1);
}

const CString* CTarmexHostLookups::AwaitedVentRailWords(long lSystem, const CPbzField& field, long lLeafNo)
{
    // Host data without this lookup give null, which TellVentRailMissed reports as a missing row.
    const CPbzLookupTable* pTable = SystemData().FindLookup(s_pszVentRailLookup);
    return pTable ? pTable->FindAwaitedWords({ToString(lSystem), field.GetOpeningType(), ToString(lLeafNo)},
                                             s_nVentRailWords)
                  : nullptr;
}
