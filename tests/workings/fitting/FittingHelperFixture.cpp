#include "FittingHelperFixture.h"

#include "host/Item.h"
#include "host/Job.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"

CFittingHelperTest::CFittingHelperTest()
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.Reset();
    data.GetOpeningCodeFamilies().Add(L"Outward", s_lOutwardDinRight);
    data.GetOpeningCodeFamilies().Add(L"DIN_Rechts", s_lOutwardDinRight);
    data.GetOpeningCodeFamilies().Add(L"Inward", s_lInwardDinLeft);
    data.GetOpeningCodeFamilies().Add(L"DIN_Links", s_lInwardDinLeft);
    data.AddOpeningType({s_lAstDoor, L"Stulptuer", {L"AST_Door"}});
    CPamUseCaseData frame(s_lFrameUseCase, L"Tuerblendrahmen", true);
    frame.SetFamilies({L"OuterFrame"});
    CPamUseCaseData vent(s_lVentUseCase, L"Tuerfluegel", true);
    vent.SetFamilies({L"Vent"});
    CPamArticleAdmin::GetObjectW()->SetUseCases({frame, vent});

    m_bar.Field(1, s_lAstDoor, s_lOutwardDinRight);
    m_pLeaf = m_bar.GetField(1);
    m_pLeaf->SetNumber(3);
    m_bar.Piece()->SetCreator(&m_creator);
    m_bar.Piece()->SetHostObjects(std::make_shared<IJob>(4711, L"Auftrag"), std::make_shared<IItem>(815, 4711, L"Tuer"));
    m_pPart = AddPart(1, 30302);
}

CFittingHelperTest::~CFittingHelperTest()
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    CPamArticleAdmin::GetObjectW()->SetUseCases({});
}

CPbzWorking* CFittingHelperTest::AddWorking(long lType, CPbzFittingPart* pPart)
{
    CPbzWorking* pWorking = m_bar.Piece()->AddWorking(std::make_unique<CPbzWorking>(
        PBZ::eSortDoorFitting, static_cast<PBZ::EWorkingType>(lType), PBZ::eSideLeft));
    CPbzFittingPart* p = pPart ? pPart : m_pPart;
    pWorking->SetFittingPart(p);
    p->AddWorking(pWorking);
    return pWorking;
}

CPbzFittingPart* CFittingHelperTest::AddPart(long lFittingType, long lCode, const wchar_t* pszArticle)
{
    CPbzFittingPart* pPart = m_bar.Project().AddFittingPart(std::make_unique<CPbzFittingPart>(m_lNextPartID++));
    pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(lFittingType));
    pPart->SetFittingPartCode(lCode);
    pPart->SetArticle(pszArticle);
    pPart->SetField(m_pLeaf);
    m_pLeaf->AddFitting(pPart);
    return pPart;
}
