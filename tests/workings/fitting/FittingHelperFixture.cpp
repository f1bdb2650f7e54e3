/*
 * Prepares a door bar with one leaf and one hinge for the fitting tests, and offers short calls to
 * add more parts, workings and rule rows. The constructor first fills the filter tables and starts
 * the job creator, then sets the shared system data and use cases, and last builds on the bar,
 * which needs the creator and the leaf. The destructor clears the shared data again, so the next
 * test starts from its own setup.
 */
#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "host/Item.h"
#include "host/Job.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "support/TestMacroNumbers.h"

CFittingHelperTest::CFittingHelperTest()
{
    AddTestMacroNumbers({{105, 3}, {112, 4}, {192, 3}, {500, 3}});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // Work type 2 selects by system and opening direction, the hinge and lock types by system.
    sql.Execute(L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 1), (30388, 2)");
    // Each pair ties a selection criterion to a work type: 30384 is the system and 30388 the
    // opening direction, which is why work type 2 appears with both.
    sql.Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 2), (30388, 2), (30384, 1), "
                L"(30384, 6), (30384, 7), (30384, 17), (30384, 24), (30384, 75)");
    {
        // A job's start: the machine model (told once that the settings hold no row for it).
        CScriptedUserInterfaceScope ui;
        m_creator.Init();
    }
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    // Reset comes before the additions, so entries of an earlier test do not mix with these.
    data.Reset();
    data.GetOpeningCodeFamilies().Add(L"Outward", s_lOutwardDinRight);
    // One code may belong to several families: 41 is both outward and DIN right.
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
    m_bar.Piece()->SetSystemIDs(44, 0, 0); // no second system: no retry of a lookup without rows
    m_bar.Piece()->SetHostObjects(std::make_shared<IJob>(4711, L"Auftrag"), std::make_shared<IItem>(815, 4711, L"Tuer"));
    m_pPart = AddPart(1, 30302);
}

CFittingHelperTest::~CFittingHelperTest()
{
    // The body of a destructor runs before the members are destroyed, so m_db still exists here.
    ForgetFittingFixtureData();
}

CPbzWorking* CFittingHelperTest::AddWorking(long lType, CPbzFittingPart* pPart)
{
    // Without a part the working goes to the fixture's hinge.
    return AddFittingWorking(*m_bar.Piece(), PBZ::eSortDoorFitting, lType, pPart ? pPart : m_pPart);
}

CPbzFittingPart* CFittingHelperTest::AddPart(long lFittingType, long lCode, const wchar_t* pszArticle)
{
    return AddFieldFittingPart(m_bar.Project(), m_pLeaf, m_lNextPartID++, lFittingType, lCode, pszArticle);
}

void CFittingHelperTest::AddWorkType2(const wchar_t* pszDatabase, const CString& strArticle, long lMacro,
                                      const CString& strMass1, const CString& strMass2, long lSystem, long lOpening)
{
    CDirectSQL sql;
    sql.Connect(pszDatabase);
    // System and opening direction must both match the lookup for the row to be found.
    sql.Execute(L"INSERT INTO WorkType2 (Article, [System], OpeningDirection, Macro, TableNumber, ReferencPoint, "
                L"Mass1, Mass2, Mass3, Mass4) VALUES (?, ?, ?, ?, 1, 'AOL', ?, ?, '0', '0')",
                CDbiParams().Add(strArticle).Add(lSystem).Add(lOpening).Add(lMacro).Add(strMass1).Add(strMass2));
}
