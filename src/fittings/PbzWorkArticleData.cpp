/*
 * Compares, clears, copies and lists the members of a work-article record by expanding the one
 * member list with a different macro each time, so a member added to that list reaches all four
 * operations. The search key is instead filled by hand from a bar, a working and the fitting part
 * and leaf behind it. It overwrites selected members only, and what it skips keeps its earlier
 * value, which is why it relies on a cleared record.
 */
#include "fittings/PbzWorkArticleData.h"

#include "eav/CatchChain.h"
#include "eav/EavException.h"
#include "pbz/PbzField.h"
#include "pbz/PbzFittingPart.h"
#include "pbz/PbzTools.h"
#include "pbz/PbzWorkPiece.h"
#include "pbz/PbzWorking.h"
#include "workings/fitting/TarmexWorkingHelper.h"

static const wchar_t* const s_pszSource = L".\\PbzWorkArticleData.cpp";

namespace {

// Text numbers of the search key.
constexpr long s_lAny = 30404;
constexpr long s_lYes = 30406;
constexpr long s_lNo = 30407;
constexpr long s_lWithMiddleCut = 30402;
constexpr long s_lWithoutMiddleCut = 30300;
constexpr long s_lLeafPosition = 30351;
constexpr long s_lBottomRailMarked = 31823;

long YesNo(bool b)
{
    return b ? s_lYes : s_lNo;
}

} // namespace

CPbzWorkArticleData::~CPbzWorkArticleData() = default;

bool CPbzWorkArticleData::operator==(const CPbzWorkArticleData& other) const
{
// Each member adds one && term. A member not compared yields true without being looked at, and the
// chain stops at the first false term.
#define PBZ_WORK_ARTICLE_EQUAL_(Kind, Name, Cleared, bCompared, bCopied) \
    &&(!(bCompared) || PBZ_WORK_ARTICLE_MEMBER_(Kind, Name) == other.PBZ_WORK_ARTICLE_MEMBER_(Kind, Name))
    return true PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_EQUAL_);
#undef PBZ_WORK_ARTICLE_EQUAL_
}

void CPbzWorkArticleData::Clear()
{
#define PBZ_WORK_ARTICLE_CLEAR_(Kind, Name, Cleared, bCompared, bCopied) PBZ_WORK_ARTICLE_MEMBER_(Kind, Name) = Cleared;
    PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_CLEAR_)
#undef PBZ_WORK_ARTICLE_CLEAR_
}

void CPbzWorkArticleData::SetData(const CPbzWorkArticleData& other)
{
    other.GetData(*this);
}

void CPbzWorkArticleData::GetData(CPbzWorkArticleData& other) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
// bCopied is a literal from the member list, so a member marked false is never assigned and keeps
// its value in other.
#define PBZ_WORK_ARTICLE_COPY_(Kind, Name, Cleared, bCompared, bCopied) \
    if constexpr (bCopied)                                              \
        other.PBZ_WORK_ARTICLE_MEMBER_(Kind, Name) = PBZ_WORK_ARTICLE_MEMBER_(Kind, Name);
        PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_COPY_)
#undef PBZ_WORK_ARTICLE_COPY_
    });
}

const std::vector<CPbzWorkArticleData::SMember>& CPbzWorkArticleData::GetMembers()
{
// Picks an entry macro by kind. Each one brings its own trailing comma, so a kind that expands to
// nothing leaves no gap in the initializer list.
#define PBZ_WORK_ARTICLE_ENTRY_(Kind, Name, Cleared, bCompared, bCopied) PBZ_WORK_ARTICLE_ENTRY_##Kind##_(Name)
#define PBZ_WORK_ARTICLE_ENTRY_Long_(Name) {L"" #Name, &CPbzWorkArticleData::m_l##Name},
#define PBZ_WORK_ARTICLE_ENTRY_Double_(Name) {L"" #Name, &CPbzWorkArticleData::m_d##Name},
#define PBZ_WORK_ARTICLE_ENTRY_Text_(Name) {L"" #Name, &CPbzWorkArticleData::m_str##Name},
#define PBZ_WORK_ARTICLE_ENTRY_TextByValue_(Name) {L"" #Name, &CPbzWorkArticleData::m_str##Name},
#define PBZ_WORK_ARTICLE_ENTRY_Bool_(Name)
#define PBZ_WORK_ARTICLE_ENTRY_State_(Name)
    static const std::vector<SMember> s_vct = {PBZ_WORK_ARTICLE_MEMBERS(PBZ_WORK_ARTICLE_ENTRY_)};
    return s_vct;
#undef PBZ_WORK_ARTICLE_ENTRY_
}

void CPbzWorkArticleData::SetSearchData(CPbzWorkPiece* pPiece, CPbzWorking* pWorking, CTarmexWorkingHelper* pHelper)
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // A key built from half a working would find rules of some other fitting; say which one it was.
        CPbzFittingPart* pPart = pWorking ? pWorking->GetFittingPart() : nullptr;
        CPbzField* pLeaf = pPart ? pPart->GetField() : nullptr;
        // A missing working or fitting part also leaves pLeaf null, so these two tests cover all
        // four objects. They run before the first assignment, so a rejected call leaves the record
        // as it was.
        if (!pPiece || !pLeaf) {
            // Names the first missing link only: without bar and working it reports the bar.
            const wchar_t* pszMissing = !pPiece ? L"no bar" : !pWorking ? L"no working" : !pPart ? L"no fitting part"
                                                                                                 : L"no leaf";
            throw CEavException(CEavException::FormatText(
                L"CPbzWorkArticleData::SetSearchData(): %s (bar %ld, working type %ld)", pszMissing,
                pPiece ? pPiece->GetID() : 0L, pWorking ? static_cast<long>(pWorking->GetWorkingType()) : 0L));
        }
        // The rebate test and the door rail probe below must look at this same side.
        const PBZ::EProfileSide eSide = pWorking->GetProfileSide();

        m_lWorkTypeID = pWorking->GetWorkingType();
        m_strArticle = pPart->GetArticle();
        // The retry after a search without hits asks for the rules of the bar's base system.
        m_lSystem = pWorking->IsSecondSystem() ? pPiece->GetBaseSystemID() : pPiece->GetSystem();
        m_lPBZUseCaseID = pWorking->GetPbzUseCase();
        // The bar's article goes into Profile, while Article holds the fitting part's. It has to
        // be set here because the door profile checks below read m_strProfile.
        m_strProfile = pPiece->GetArticle();
        m_lProfil_PBZ = YesNo(CPbzTools::IsDoorOutwardProfile(m_strProfile) || CPbzTools::IsDoorInwardProfile(m_strProfile));
        // An install type of 0 or less is not written, so a cleared record keeps 0 here.
        if (pPart->GetInstallType() > 0)
            m_lInstallationType = pPart->GetInstallType();
        if (!pLeaf->GetLockText().IsEmpty()) {
            m_strLock = pLeaf->GetLock();
            m_lLockType = pLeaf->GetLockType();
        } else {
            // Lock is a text member, so "any" is written as the text form of s_lAny.
            m_strLock = L"30404";
            m_lLockType = s_lAny;
        }
        m_lDoorMiddleCut = pLeaf->HasDoubleVentProfile() ? s_lWithMiddleCut : s_lWithoutMiddleCut;
        m_lOpeningDirection = CPbzTools::GetOpeningDirection(pLeaf, pWorking->GetLeafFlag());
        m_lPosition = s_lLeafPosition;
        // A rebate narrower than a tenth of a millimetre is no rebate.
        m_lI_Side = YesNo(pPiece->GetFalz(eSide).GetWelt() < 0.1);
        // A pattern for HasWorking with just the working type and the side set; the rest stays as
        // constructed.
        CPbzWorking probe;
        probe.SetWorkingType(static_cast<PBZ::EWorkingType>(16));
        probe.SetProfileSide(eSide);
        m_lDoorRail = YesNo(pPiece->HasWorking(probe));
        m_lDoubleVentDoor = YesNo(!CPbzTools::HasOneVent(pLeaf->GetOpeningTypeAsLong()));
        // PanelVent is written for a vent only; for other bars a cleared record keeps 30404. Find
        // answers -1 for an absent phrase, so a vent type with neither phrase counts as face
        // fitted and not as a panel vent.
        if (CPbzTools::IsVent(pPiece->GetUseCase())) {
            const CString strDoorVentType = CPbzTools::GetDoorVentType(m_strProfile);
            m_lProfileFaceFitted = YesNo(strDoorVentType.Find(L"nach innen aufschlagend") < 0);
            m_lPanelVent = YesNo(strDoorVentType.Find(L"Paneeltuerfluegel") >= 0);
        } else {
            m_lProfileFaceFitted = s_lYes;
        }
        // Three outcomes: 30407 without a bottom rail profile, 30406 with an unmarked one, 31823
        // with a marked one.
        bool bMarked = false;
        if (pLeaf->HasBottomRailProfile(bMarked))
            m_lBottomRailDoor = bMarked ? s_lBottomRailMarked : s_lYes;
        else
            m_lBottomRailDoor = s_lNo;
        m_lHDProfile = YesNo(pPiece->IsDorvikHD());

        // Runs last so that the helper sees the filled key and nothing here overwrites its
        // changes.
        if (pHelper)
            pHelper->SetWorkArticleSearchInfo(*this);
    });
}
