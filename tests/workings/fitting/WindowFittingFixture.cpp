/*
 * Fills the shared master data the fitting predicates read and puts one vent bar with its field,
 * fitting part and working under test in memory. The system data, article admin and component
 * loader outlive a test, so the constructor resets the system data before filling it and the
 * destructor empties all three. AddWorking, AddPart and AddProfile then extend that one project
 * with numbered pieces and parts.
 */
#include "WindowFittingFixture.h"

#include "FittingFixtureSupport.h"
#include "pam/PamArticleAdmin.h"
#include "pam/PamComponentLoader.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"

CWindowFittingTest::CWindowFittingTest()
{
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    data.Reset();
    // Each opening code lands in one inward or outward family and in one DIN family: 21 ends up in
    // Inward and DIN_Rechts, 42 in Outward and DIN_Links.
    for (long lCode : {s_lInwardRight, s_lInwardLeft})
        data.GetOpeningCodeFamilies().Add(L"Inward", lCode);
    for (long lCode : {s_lOutwardRight, s_lOutwardLeft})
        data.GetOpeningCodeFamilies().Add(L"Outward", lCode);
    for (long lCode : {s_lInwardRight, s_lOutwardRight})
        data.GetOpeningCodeFamilies().Add(L"DIN_Rechts", lCode);
    for (long lCode : {s_lInwardLeft, s_lOutwardLeft})
        data.GetOpeningCodeFamilies().Add(L"DIN_Links", lCode);
    data.AddOpeningType({300, L"Dreh-Kipp", {L"TiltWindow"}});
    data.AddOpeningType({301, L"Dreh-Kipp links", {L"TiltWindow"}});
    data.AddOpeningType({200, L"Kipp", {L"TopHungWindow"}});
    data.AddOpeningType({201, L"Kipp links", {L"TopHungWindow"}});
    data.AddOpeningType({s_lToplight, L"Oberlicht", {L"ToplightVent"}});
    // The empty family list gives the tests an opening type that is registered but belongs to no
    // window family.
    data.AddOpeningType({202, L"Schwing", {}});
    CPamUseCaseData vent(s_lVent, L"Fluegel", true);
    vent.SetFamilies({L"Vent"});
    CPamUseCaseData frame(s_lFrame, L"Blendrahmen", true);
    frame.SetFamilies({L"OuterFrame"});
    CPamUseCaseData doubleVent(s_lDoubleVent, L"Stulp", true);
    doubleVent.SetFamilies({L"DoubleVent"});
    CPamArticleAdmin::GetObjectW()->SetUseCases({vent, frame, doubleVent});

    m_bar.Field(1, 300, s_lInwardRight, 1);
    m_pField = m_bar.GetField(1);
    m_pField->SetOpeningType(L"Dreh-Kipp", 300);
    m_pField->AddVentProfile(m_bar.Piece(), 1, 4);
    m_bar.Piece()->SetProfileType(235);
    m_bar.Piece()->SetPositionCode(4);
    // AddPart reads m_pField, so this has to follow the GetField call above.
    m_pPart = AddPart(1, 0);
    m_working.SetWorkPiece(m_bar.Piece());
}

CWindowFittingTest::~CWindowFittingTest()
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    CPamArticleAdmin::GetObjectW()->SetUseCases({});
    CPamComponentLoader::GetObjectW()->Reset();
}

CPbzWorking* CWindowFittingTest::AddWorking(long lType, CPbzFittingPart* pPart)
{
    // A null pPart falls back to m_pPart, so a working without any fitting part cannot be made
    // through this method.
    return AddFittingWorking(*m_bar.Piece(), PBZ::eSortWindowFitting, lType, pPart ? pPart : m_pPart);
}

CPbzFittingPart* CWindowFittingTest::AddPart(long lFittingType, long lCode, const wchar_t* pszArticle)
{
    return AddFieldFittingPart(m_bar.Project(), m_pField, m_lNextPartID++, lFittingType, lCode, pszArticle);
}

CPbzWorkPiece* CWindowFittingTest::AddProfile(long lUseCase, long lProfileType, long lPositionCode, double dLength,
                                              const wchar_t* pszArticle)
{
    auto pPiece = std::make_unique<CPbzWorkPiece>();
    pPiece->SetID(m_lNextPieceID++);
    pPiece->SetArticleNo(pszArticle);
    pPiece->SetUseCase(static_cast<PamUseCase::EUseCase>(lUseCase));
    pPiece->SetProfileType(lProfileType);
    pPiece->SetPositionCode(lPositionCode);
    pPiece->SetLength(dLength);
    pPiece->SetSystemIDs(12, 0, 0);
    // The project takes ownership; callers hold a plain pointer and must not delete it.
    return m_bar.Project().AddWorkPiece(std::move(pPiece));
}
