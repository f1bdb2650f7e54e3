/*
 * Builds the data a door helper test runs on, partly as rows in the rules database and partly as
 * objects held by singletons and by the fixture itself. The constructor writes the criteria rows
 * before it starts the job creator, then fills the system, use case and opening type data, and
 * sets up the bar last. Tests add parts and workings to that bar, and write further rule rows
 * through functions that each open their own connection. The destructor clears shared data that
 * would otherwise outlive the test.
 */
#include "DoorHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "fittings/PbzWorkArticleData.h"
#include "pam/PamArticleAdmin.h"
#include "pbz/PbzDBHandling.h"
#include "pbz/PbzSystemData.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestMacroNumbers.h"

CDoorHelperTest::CDoorHelperTest()
{
    AddTestMacroNumbers({{105, 4}, {112, 4}});
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The rule rows of the nested lookups' work types are selected by their system.
    sql.Execute(L"INSERT INTO FilterPriorities (TextNumber, Priority) VALUES (30384, 1)");
    // Work types 6 and 15 are those AddLockRow and AddBoltRow write rows for, so the lSystem
    // passed there matters to the selection.
    sql.Execute(L"INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES (30384, 6), (30384, 15), (30384, 21)");
    {
        // This scope covers Init alone, while the member m_ui spans the whole test.
        CScriptedUserInterfaceScope ui;
        m_creator.Init();
    }
    CPamSystemVector vctSystems;
    for (const long lID : {30L, 31L, 40L, 68L, 79L, 85L, 86L, 105L, 194L, 228L, 235L, 237L}) {
        CPamSystem system(lID, L"System", 1);
        // Only system 40, the bar's own, has 100; a result based on 50 shows that another system
        // was asked.
        system.SetHandleDistance(lID == 40 ? 100.0 : 50.0);
        system.SetWorkDistance(20.0);
        system.SetDepth(70.0);
        if (lID == 228)
            system.SetFamilies({L"SlidingDoor"});
        vctSystems.push_back(system);
    }
    CPamArticleAdmin::GetObjectW()->SetSystemVector(vctSystems);
    CPamUseCaseData frame(8, L"Tuerrahmen", true);
    frame.SetFamilies({L"OuterFrame"});
    CPamUseCaseData vent(31, L"Tuerfluegel", true);
    vent.SetFamilies({L"Vent"});
    CPamUseCaseData vent204(204, L"Tuerfluegel oben", true);
    vent204.SetFamilies({L"Vent"});
    CPamUseCaseData doubleVent(58, L"Stulp", true);
    doubleVent.SetFamilies({L"DoubleVent"});
    // A double vent of another use case than 58: what a helper asks of it shows which use case it asked with.
    CPamUseCaseData doubleVent59(59, L"Stulpfluegel", true);
    doubleVent59.SetFamilies({L"DoubleVent"});
    CPamArticleAdmin::GetObjectW()->SetUseCases({frame, vent, vent204, doubleVent, doubleVent59, CPamUseCaseData(196, L"Schiebe", true),
                                                 CPamUseCaseData(197, L"Schiebe", true), CPamUseCaseData(198, L"Schiebe", true),
                                                 CPamUseCaseData(299, L"Schiebe", true), CPamUseCaseData(300, L"Schiebe", true)});
    CPbzSystemData& data = *CPbzDBHandling::GetObjectW()->GetSystemData();
    // The system data belongs to a singleton, so it is reset before the four opening types are
    // added.
    data.Reset();
    for (const auto& [lID, pszName] : {std::pair{500L, L"2A"}, {501L, L"2B"}, {502L, L"3E"}, {503L, L"2D"}})
        data.AddOpeningType({lID, pszName, {L"SlidingOpening"}});

    // Field 1 has to be created before GetField can return it as the leaf.
    m_bar.Field(1, 0);
    m_pLeaf = m_bar.GetField(1);
    // The piece keeps the creator's address. m_creator is declared before m_bar and therefore
    // destroyed after it.
    m_bar.Piece()->SetCreator(&m_creator);
    m_bar.Piece()->SetSystemIDs(40, 0, 0);
}

CDoorHelperTest::~CDoorHelperTest()
{
    // The destructor body runs before the members go, so the database and the creator still exist
    // during this clean-up.
    ForgetFittingFixtureData();
    CPbzDBHandling::GetObjectW()->SetMDFAluFacades({});
}

CPbzFittingPart* CDoorHelperTest::AddPart(long lFittingType, long lCode, const wchar_t* pszArticle)
{
    // Part IDs count up from 1 within each test, so no two parts of a fixture share one.
    return AddFieldFittingPart(m_bar.Project(), m_pLeaf, m_lNextPartID++, lFittingType, lCode, pszArticle);
}

CPbzWorking* CDoorHelperTest::AddWorking(long lType, CPbzFittingPart* pPart, CPbzWorkPiece* pPiece)
{
    // Without pPiece the working goes to the bar's own piece. The sort is fixed to door fitting; a
    // test that needs another sort changes it afterwards.
    return AddFittingWorking(pPiece ? *pPiece : *m_bar.Piece(), PBZ::eSortDoorFitting, lType, pPart);
}

void CDoorHelperTest::AddRebateRow(const wchar_t* pszArticle, long lDirection, long lWorking, const wchar_t* pszLengthOffset,
                                   const wchar_t* pszPbzDepth, const wchar_t* pszWorkDistance)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The values are bound in column order, and the opening direction goes in as text while
    // Working stays a number.
    sql.Execute(L"INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection, "
                L"PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES (?, '0', '0', ?, ?, ?, '0', ?, ?)",
                CDbiParams().Add(CString(pszArticle)).Add(CString(pszLengthOffset)).Add(CString(std::to_wstring(lDirection).c_str()))
                    .Add(CString(pszPbzDepth)).Add(CString(pszWorkDistance)).Add(lWorking));
}

void CDoorHelperTest::AddBoltRow(const wchar_t* pszArticle, const wchar_t* pszMass1, double dPassiveOffset, long lSystem)
{
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    // The passive leaf offset is bound before Mass1, the reverse of the parameter order, because
    // the placeholders follow the columns.
    sql.Execute(L"INSERT INTO WorkType15 (Article, HandleOffsetYPassiveLeaf, InstallationType, Macro, Mass1, PBZUseCaseID, "
                L"ProfileFaceFitted, ReferencPoint, [System], TableNumber) VALUES (?, ?, 30404, 105, ?, 100, 30404, 'AOL', ?, 1)",
                CDbiParams().Add(CString(pszArticle)).Add(dPassiveOffset).Add(CString(pszMass1)).Add(lSystem));
}

void CDoorHelperTest::AddLockRow(const wchar_t* pszArticle, const wchar_t* pszMass1, double dXCylinderOffset, long lSystem)
{
    // The counter is static, so work numbers keep rising across the tests of one run and never tie
    // a new B row to an older lock row.
    static long s_lWorkNumber = 0;
    const long lWorkNumber = ++s_lWorkNumber;
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO WorkType6A (Article, Macro, Mass1, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, "
                L"[System], TableNumber, WorkNumber) VALUES (?, 105, ?, 100, 30404, 30404, 'AOL', ?, 1, ?)",
                CDbiParams().Add(CString(pszArticle)).Add(CString(pszMass1)).Add(static_cast<double>(lSystem)).Add(lWorkNumber));
    // The shared work number joins the two rows: the first call writes 1 into both WorkType6A and
    // WorkType6B.
    sql.Execute(L"INSERT INTO WorkType6B (WorkNumber, [Type], XCylinderOffset) VALUES (?, 4, ?)",
                CDbiParams().Add(lWorkNumber).Add(dXCylinderOffset));
}

CTarmexMacro CDoorHelperTest::Macro(long lMakroNr, const std::map<long, long>& mapMasses)
{
    CTarmexMacro macro;
    macro.SetMakroNr(lMakroNr);
    // Table number 1 matches the TableNumber that the bolt and lock rows carry.
    macro.SetTableNr(1);
    macro.SetMasses(mapMasses);
    return macro;
}

CEavAttrList OneLong(const wchar_t* pszName, long lValue)
{
    CEavAttrList list;
    list.AddLong(pszName, lValue);
    return list;
}

CPbzWorkArticleData CloserDistanceRow(const wchar_t* pszUseCase, const wchar_t* pszRow, const wchar_t* pszMain, const wchar_t* pszShift)
{
    CPbzWorkArticleData row;
    row.SetDistance(pszUseCase);
    // The second text goes to Mass4 and the third to Mass2, so the arguments do not follow the
    // numbering of the measures.
    row.SetMass4(pszRow);
    row.SetMass2(pszMain);
    row.SetMass6(pszShift);
    return row;
}
