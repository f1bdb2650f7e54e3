/*
 * Builds the post with its transom joint, runs a drilling on it and turns the outcome into strings
 * that tests can compare. The constructor sets up the bars and the working before a test changes
 * them. Names() runs the drilling and leaves its macros in m_vctMacros, from which Macros() reads.
 * Technical values, article values and once-only messages live in global objects, so they are
 * reset around each test.
 */
#include "TCleatDrillingTestSupport.h"

#include "host/Brantor2000App.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "working/TarmexAppearOnceMessages.h"

#include <map>

CTCleatDrillingTest::CTCleatDrillingTest(long lWorkID) : m_bar(60, 3000.0, L"322150", 41)
{
    Piece()->SetCreator(&m_creator);
    Piece()->SetTechID(7001);
    Piece()->SetDepth(100.0);
    m_bar.Joint(4, 8, 1000.0, 61).Working(2, lWorkID, 4, 0);
    Joined()->SetArticleNo(L"322160");
    Joined()->SetDepth(100.0);
    m_pWorking = Piece()->GetFirstWorking();
    CTarmexAppearOnceMessages::GetObjectW().Reinitialize();
}

CTCleatDrillingTest::~CTCleatDrillingTest()
{
    CPbzDBHandling::GetObjectW()->GetSystemData()->Reset();
    EavGetComApp()->Reset();
}

CPbzWorkPiece* CTCleatDrillingTest::LinkedProfile()
{
    // The new joint comes after the transom's, so it has index 1 and Joint() and Joined() keep
    // meaning index 0.
    if (!m_pLinked) {
        m_bar.Joint(3, 8, 500.0, 0);
        Piece()->EnsureConnectionSide(PBZ::eSideLeft).AddLink(m_bar.GetJoint(1));
        m_pLinked = m_bar.GetJoined(1);
    }
    return m_pLinked;
}

void CTCleatDrillingTest::TechValue(long lKind, long lValue)
{
    EavGetComApp()->SetTechStammValues({{{7001, lKind}, lValue}});
}

void CTCleatDrillingTest::TechValues(std::initializer_list<std::pair<long, long>> lstKindValues)
{
    std::map<std::pair<long, long>, long> map;
    for (const auto& [lKind, lValue] : lstKindValues)
        map[{7001, lKind}] = lValue;
    EavGetComApp()->SetTechStammValues(map);
}

std::string CTCleatDrillingTest::Names(CTarmexFacade& facade)
{
    m_vctMacros = CTVector<CTarmexMacro>();
    // Lets one working be run repeatedly within a test.
    m_pWorking->SetExecuted(false);
    facade.Go(m_vctMacros, m_pWorking, Piece());
    CString str = facade.GetName1() + L"|" + facade.GetName2() + L"|" + facade.GetName3() + L"|" + facade.GetName4() + L"|" +
                  facade.GetName5() + L"|" + facade.GetName6();
    return str.ToUtf8();
}

std::vector<std::string> CTCleatDrillingTest::Macros(CTarmexFacade& facade)
{
    Names(facade);
    std::vector<std::string> vct;
    for (const CTarmexMacro& macro : m_vctMacros) {
        const auto masses = macro.GetMasses();
        CString str;
        // The masses are printed as whole numbers, so rules scale fractions up, such as
        // DistanceV*100.
        str.Format(L"%ld,%ld,%ld %s", masses.at(1), masses.at(2), masses.at(3), macro.GetReferencePoint().GetString());
        vct.push_back(str.ToUtf8());
    }
    return vct;
}
