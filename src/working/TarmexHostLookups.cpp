#include "working/TarmexHostLookups.h"

#include "pbz/PbzDBHandling.h"
#include "pbz/PbzMDFAluFacade.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "working/TarmexJobSummary.h"

CString CTarmexHostLookups::VentFrameType(const CPbzWorkPiece& piece, const CString& strArticle, long lSystem, long lUseCase)
{
    CString strType = CPbzTools::GetVentFrameType(strArticle, lSystem, lUseCase);
    if (strType.IsEmpty())
        CTarmexJobSummary::GetObjectW().Note(
            piece,
            L"the host data's lookup ventFrameType has no row for article \"{w}\", system {0} and use case {1}, so the "
            L"working keys its rule rows by an empty profile text (\"ProfileType\") and finds only rows written for one",
            {lSystem, lUseCase}, strArticle.GetString());
    return strType;
}

CString CTarmexHostLookups::TypeForNotchForSlidingOpeningVent(const CPbzWorkPiece& piece, long lSubUseCase, long lWorkingType)
{
    CString strType = CPbzTools::GetTypeForNotchForSlidingOpeningVent(&piece, lSubUseCase, lWorkingType);
    if (strType.IsEmpty())
        CTarmexJobSummary::GetObjectW().Note(
            piece,
            L"the host data's lookup typeForNotchForSlidingOpeningVent has no row for article \"{w}\", subUseCase {0} and "
            L"workingType {1}, so the notch keys its rule rows by an empty profile type and finds only rows written for one",
            {lSubUseCase, lWorkingType}, piece.GetArticle().GetString());
    return strType;
}

long CTarmexHostLookups::WizardFoldSlideOpening(const CPbzWorkPiece& piece, long lIndex, const CString& strDescription)
{
    const long lOpeningType = CPbzTools::GetDataOfWizardCreatedFoldSlidOpening(lIndex, strDescription);
    if (lOpeningType == 0)
        CTarmexJobSummary::GetObjectW().Note(
            piece,
            L"the host data's lookup wizardFoldSlideOpening has no row for index {0} and description \"{w}\", so the "
            L"fold-sliding vent's window fitting turns its reference points as for no opening type (0)",
            {lIndex}, strDescription.GetString());
    return lOpeningType;
}

const CPbzMDFAluFacade& CTarmexHostLookups::FabricationData(const CPbzWorkPiece& piece, const wchar_t* pszSo)
{
    const CPbzDBHandling& handling = *CPbzDBHandling::GetObjectW();
    const long lNumber = piece.GetFabricationDataNo();
    // A bar naming no fabrication data (0) takes the empty ones as they are meant; a number the host data
    // lack is the miss.
    if (lNumber != 0 && !handling.HasMDFAluFacade(lNumber))
        CTarmexJobSummary::GetObjectW().Note(
            piece, L"the host data's fabricationData have no entry of number {0}, the bar's fabricationDataNo, so {w}",
            {lNumber}, pszSo);
    return *handling.GetObjectMDFAluFacade(lNumber);
}
