// The dispatcher's door branch: the helper each door working type gets, a helper that refuses the
// working or its macros, and the one door fitting working per bar.

#include "FittingHelperFixture.h"

#include "dbi/DirectSQL.h"
#include "eav/Texts.h"
#include "job/TarmexPartData.h"
#include "support/TraceCapture.h"
#include "working/FittingPartTextId.h"
#include "working/PbzWorker.h"
#include "working/PbzWorkerTables.h"
#include "workings/fitting/TarmexBarrelHingeHelper.h"
#include "workings/fitting/TarmexHingeHelper.h"
#include "workings/fitting/TarmexLockFixingHelper.h"
#include "workings/fitting/TarmexLockHelper.h"
#include "workings/fitting/TarmexLockingPlateHelper.h"
#include "workings/fitting/TarmexPegHingeHelper.h"

#include <string>

namespace {

// A helper that takes the working but drops its macros.
class CDroppingHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    // Runs after the lookup, so the working still counts as executed and found although its macros
    // are thrown away.
    bool ChangeMeasures(CTVector<CTarmexMacro>& /*vctMacros*/) override { return false; }
};

// A helper that refuses the working.
class CRefusingHelper : public CTarmexWorkingHelper
{
public:
    using CTarmexWorkingHelper::CTarmexWorkingHelper;
    // Runs before the lookup, so a refused working is not marked as executed.
    bool Init() override { return false; }
};

} // namespace

// Gives the tests one bar, a first fitting part with article BAND-1 and a part data object that
// collects the macros of a dispatcher run. The table tests ask the helper tables directly, and the
// last test sends three workings through the whole dispatcher.
class DoorDispatchTest : public CFittingHelperTest
{
protected:
    DoorDispatchTest()
    {
        m_pPart->SetArticle(L"BAND-1");
        m_part.SetWorkPiece(m_bar.Piece());
    }
    // The macro numbers in the order in which they were stored, so a comparison also checks the
    // order of the workings.
    std::vector<long> Macros() const
    {
        std::vector<long> vct;
        for (const CTarmexMacro& macro : m_part.GetMacros())
            vct.push_back(macro.GetMakroNr());
        return vct;
    }

    CTarmexPartData m_part;
};

// Looks each type up in the product's own table, so a changed or lost entry fails here.
TEST_F(DoorDispatchTest, EveryDoorWorkingTypeGetsItsHelper)
{
    struct SCase
    {
        long lWorkingType;
        const wchar_t* pszHelper;
    };
    const SCase aCases[] = {
        {1, L"CTarmexHingeHelper"},        {23, L"CTarmexHingeHelper"},     {24, L"CTarmexBarrelHingeHelper"},
        {75, L"CTarmexPegHingeHelper"},    {6, L"CTarmexLockHelper"},       {7, L"CTarmexLockFixingHelper"},
        {17, L"CTarmexLockingPlateHelper"}, {16, L"CTarmexWorkingHelper"},  {25, L"CTarmexWorkingHelper"},
        {310, L"CTarmexWorkingHelper"},    {0, L"CTarmexWorkingHelper"},
    };
    const CPbzWorkerTables& tables = CPbzWorkerTables::GetProduct();
    // One working of type 1 serves all rows: the class depends on the type given to the table, not
    // on the type of the working.
    CPbzWorking* pWorking = AddWorking(1);
    for (const SCase& c : aCases) {
        // A type without an entry returns null, which the test counts as the base helper. Types
        // 16, 25, 310 and 0 are expected to end there.
        const CPbzWorkerTables::HelperEntry pfnEntry = tables.FindDoorHelper(c.lWorkingType);
        const CString strClass = pfnEntry ? CString(pfnEntry(pWorking, m_bar.Piece(), nullptr)->GetRuntimeClassName())
                                          : CString(L"CTarmexWorkingHelper");
        EXPECT_EQ(strClass, CString(c.pszHelper)) << c.lWorkingType;
    }
}

TEST_F(DoorDispatchTest, TheChoosingLinesDecideByCodeOrFittingType)
{
    // The first class is chosen for the listed codes or fitting type, the second for everything
    // else, including a working without a fitting part.
    const auto ByCode = &CPbzWorkerTables::HelperByCode<CTarmexHingeHelper, CTarmexLockHelper, 31415, 31416>;
    const auto ByType = &CPbzWorkerTables::HelperByFittingType<CTarmexHingeHelper, CTarmexLockHelper, 63>;
    CPbzWorking* pWorking = AddWorking(21);
    // The entry reads the fitting part when it is called, so the same working can be tested again
    // after its part has changed.
    const auto Class = [&](auto pfnEntry) { return CString(pfnEntry(pWorking, m_bar.Piece(), nullptr)->GetRuntimeClassName()); };
    for (long lCode : {31415L, 31416L}) {
        m_pPart->SetFittingPartCode(lCode);
        EXPECT_EQ(Class(ByCode), CString(L"CTarmexHingeHelper")) << lCode;
    }
    m_pPart->SetFittingPartCode(31417);
    EXPECT_EQ(Class(ByCode), CString(L"CTarmexLockHelper"));
    m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(63));
    EXPECT_EQ(Class(ByType), CString(L"CTarmexHingeHelper"));
    m_pPart->SetFittingType(static_cast<PBZ::EPbzFittingType>(62));
    EXPECT_EQ(Class(ByType), CString(L"CTarmexLockHelper"));
    pWorking->SetFittingPart(nullptr);
    EXPECT_EQ(Class(ByCode), CString(L"CTarmexLockHelper")) << "no fitting part";
    EXPECT_EQ(Class(ByType), CString(L"CTarmexLockHelper")) << "no fitting part";
}

TEST_F(DoorDispatchTest, AHelperThatRefusesTheWorkingOrItsMacrosLeavesTheNextWorkingAlone)
{
    // Work type 1 gets a helper that refuses the working, 2 one that drops its macros, 7 the base.
    const CPbzWorkerTables tables({}, {},
                                  {{1, &CPbzWorkerTables::Helper<CRefusingHelper>},
                                   {2, &CPbzWorkerTables::Helper<CDroppingHelper>}});
    // Puts the test tables in place of the product's until the end of the test. The tables are
    // declared before the scope and so outlive it.
    CPbzWorkerTablesScope scope(tables);
    // Gives the dropped working a row to find; without it an empty result would prove nothing
    // about the dropping.
    AddWorkType2(L"PBZ", L"BAND-1", 500, L"1");
    CDirectSQL sql;
    sql.Connect(L"PBZ");
    sql.Execute(L"INSERT INTO WorkType7 (Article, [System], Macro, TableNumber, ReferencPoint, Mass1, Mass2, Mass3) "
                L"VALUES ('BAND-2', 44, 192, 1, 'AOL', '1', '2', '3'), ('BAND-2', 44, 105, 1, 'AOL', '4', '5', '6')");
    CPbzWorking* pRefused = AddWorking(1);
    CPbzWorking* pDropped = AddWorking(2);
    CPbzWorking* pPlain = AddWorking(7, AddPart(1, 0, L"BAND-2"));

    CTraceCapture trace;
    CPbzWorker(m_bar.Piece()).Go(m_part);
    EXPECT_FALSE(pRefused->IsExecuted()) << "never looked up";
    EXPECT_TRUE(pDropped->IsExecuted());
    EXPECT_TRUE(pDropped->IsFound()) << "its rows were found, then dropped";
    EXPECT_TRUE(pPlain->IsExecuted());
    // Both macros come from the BAND-2 rows of the plain working. Macro 500 is missing although
    // its row was found, and the two workings before did not stop the third.
    EXPECT_EQ(Macros(), (std::vector<long>{192, 105}));
    const CString strPart = L"\t\tFittingPart = " + GetFittingPartTextId(1) + L", BAND-1, ID = 1, " + DbiGetText(0);
    // The refused and the dropped working share the BAND-1 part, and each writes its part line and
    // a macro count of 0. The plain working accounts for the count of 2.
    EXPECT_EQ(CountOf(trace.Text(), strPart.ToUtf8()), 2u);
    EXPECT_EQ(CountOf(trace.Text(), "Anzahl Makros = 0"), 2u);
    EXPECT_EQ(CountOf(trace.Text(), "Anzahl Makros = 2"), 1u);
}
