/*
 * Sets up what the joint working tests run on and turns their results into text that can be
 * compared. The fixture loads a small set of host data, registers macro measure counts,
 * initialises the creator and builds a first bar; tests then add cleat data and rule rows and
 * replace the bar as they need. Host data and the rule handling are shared by the whole process,
 * so the fixture's destructor and the demo run both clear them at the end. The demo run does
 * without the fixture: it loads the demo project, dispatches the chosen joint workings and
 * collects their macros, trace and questions.
 */
#include "JointHolesFixture.h"

#include "dbi/DirectSQL.h"
#include "eav/EavTracer.h"
#include "host/HostDataFile.h"
#include "host/HostProjectFile.h"
#include "job/TarmexMachine/TarmexMachine.h"
#include "pbz/PbzProject.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestHostData.h"
#include "support/TestJointRules.h"
#include "support/TestMacroNumbers.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJointWorkingSet.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

// Systems: 55 is WF and Ovin, 56 WF only, 57 and 245 Ovin only, 59 Ovin and SL, 60 Ovin and AK, 77 AK,
// 52 and 90 BS, 91 BS and Ovin; 1030 a Dorvik door system standing for 30, 1099 one standing for 1500
// (not mapped); every other system number is plain. Profile type 254 is a sash bar, 85
// and 664 door bottom rails, 310 a door mullion; opening kind 1 is a window, 2 a fold-sliding opening, 3
// a house door; opening code 5 opens outwards. Profiles carry the sides, families, vent frame types and
// measures the boundary cases need.
const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2 },
    { "id": 55, "name": "Ovin WF", "kind": 2, "families": ["WF", "Ovin"] },
    { "id": 56, "name": "WF", "kind": 2, "families": ["WF"] },
    { "id": 77, "name": "AK", "kind": 2, "families": ["AK"] },
    { "id": 90, "name": "BS", "kind": 2, "families": ["BS"] },
    { "id": 57, "name": "Ovin", "kind": 2, "families": ["Ovin"] },
    { "id": 245, "name": "Ovin 245", "kind": 2, "families": ["Ovin"] },
    { "id": 59, "name": "Ovin SL", "kind": 2, "families": ["Ovin", "SL"] },
    { "id": 60, "name": "Ovin AK", "kind": 2, "families": ["Ovin", "AK"] },
    { "id": 52, "name": "BS 52", "kind": 2, "families": ["BS"] },
    { "id": 91, "name": "BS Ovin", "kind": 2, "families": ["BS", "Ovin"] },
    { "id": 1030, "name": "Dorvik 30", "kind": 2, "qvSystem": 30 },
    { "id": 1099, "name": "Dorvik 1500", "kind": 2, "qvSystem": 1500 }
  ],
  "profileTypeFamilies": { "SashBar": [254], "BottomRailDoor": [85, 664], "DoorMullion": [310] },
  "useCases": [ { "id": 8, "name": "Blendrahmen" } ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "STATIC", "profileType": 7, "width": 50.0, "depth": 72.0, "measures": { "bStaticOutsideAngular": true, "dReinDeOutside": 12.5,
      "dReinDeOutside_2": 4.0 } },
    { "article": "CONNSTATIC", "profileType": 7, "width": 50.0, "depth": 72.0, "measures": { "dReinDeOutside": 8.0 } },
    { "article": "REIN40", "profileType": 7, "width": 50.0, "depth": 72.0, "measures": { "dReinDeOutside_2": 4.0 } },
    { "article": "REIN399", "profileType": 7, "width": 50.0, "depth": 72.0, "measures": { "dReinDeOutside_2": 3.99 } },
    { "article": "DIFF205", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 20.5 } },
    { "article": "DIFF275", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 27.5 } },
    { "article": "DIFF27579", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 27.5, "dMiddleChamber1Inside": 7.9 } },
    { "article": "DIFF305", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 30.5 } },
    { "article": "DIFF306", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 30.6 } },
    { "article": "INSERT535", "profileType": 196, "width": 50.0, "depth": 72.0, "measures": { "dInsertDepth": 53.5 } },
    { "article": "INSERT5349", "profileType": 196, "width": 50.0, "depth": 72.0, "measures": { "dInsertDepth": 53.49 } },
    { "article": "SIDE61", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [61, 313] },
    { "article": "SIDE316", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [316] },
    { "article": "SIDE313", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [313, 21] },
    { "article": "SIDE840", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [840] },
    { "article": "SIDE842", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [842] },
    { "article": "SIDE21", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [21] },
    { "article": "SIDE21_837", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [21, 837] },
    { "article": "SIDE697", "profileType": 3, "width": 50.0, "depth": 72.0, "sides": [697] },
    { "article": "SIDE110", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [110] },
    { "article": "SIDE149", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [149] },
    { "article": "SIDE1267", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [1267] },
    { "article": "AKPROF", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["AK"] },
    { "article": "SLPROF", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["SL"] },
    { "article": "CHOOSE", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["ChooseableJointingForBottomRail"] },
    { "article": "SCREWCH", "profileType": 183, "width": 50.0, "depth": 72.0, "measures": { "bScrewInProfileComponent": true } },
    { "article": "INSERT30", "profileType": 85, "width": 50.0, "depth": 72.0, "measures": { "dInsertHeight": 30.0 } },
    { "article": "DRILL10", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dDrillMeasure": 10.0 } },
    { "article": "MEASURES", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dInsertWidth": 5.5,
      "dInnerChamberWall": 6.5, "dInnerWidth": 7.5, "dOuterWidth": 8.5, "dNailsOffset": 9.5 } },
    { "article": "REINFWIDTH", "profileType": 1, "width": 50.0, "depth": 72.0, "measures": { "dReinforcingWidth": 20.0 } },
    { "article": "OUTOPEN", "profileType": 40, "width": 50.0, "depth": 72.0, "measures": { "bOutsideOpening": true, "bOutsideGlazing": true } },
    { "article": "OUTGLAZE", "profileType": 40, "width": 50.0, "depth": 72.0, "measures": { "bOutsideGlazing": true } },
    { "article": "INSERT18", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dInsertWidth": 18.0 } },
    { "article": "INSERT19", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dInsertWidth": 19.0 } },
    { "article": "OFFSET75", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [193, 57], "measures": { "dOffsetY": 7.5 } },
    { "article": "OFFSET75B", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [193, 206], "measures": { "dOffsetY": 7.5 } },
    { "article": "OFFSET105", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [206, 1318], "measures": { "dOffsetY": 10.5 } },
    { "article": "OFFSETMISS", "profileType": 546, "width": 50.0, "depth": 72.0, "sides": [193, 57], "measures": { "dOffsetY": 10.5 } },
    { "article": "WALL1", "profileType": 56, "width": 50.0, "depth": 72.0, "measures": { "lWallAttachment": 1 } },
    { "article": "WALL2", "profileType": 56, "width": 50.0, "depth": 72.0, "measures": { "lWallAttachment": 2 } },
    { "article": "WALL3", "profileType": 56, "width": 50.0, "depth": 72.0, "measures": { "lWallAttachment": 3 } },
    { "article": "WALL4", "profileType": 56, "width": 50.0, "depth": 72.0, "measures": { "lWallAttachment": 4 } },
    { "article": "CHAMBERME16", "profileType": 53, "width": 50.0, "depth": 72.0, "measures": { "dChamberMe": 16 } },
    { "article": "CHAMBERME17", "profileType": 53, "width": 50.0, "depth": 72.0, "measures": { "dChamberMe": 17 } },
    { "article": "DOORFRAME", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["DoorOuterFrame"] },
    { "article": "VENT", "profileType": 15, "width": 50.0, "depth": 72.0 },
    { "article": "NOGROOVE", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGroove": false } },
    { "article": "GROOVE", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGroove": true } },
    { "article": "GROOVESHIFT", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "bLockingBarGrooveShift": true } },
    { "article": "VANTRIX", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix normal" } },
    { "article": "VANTRIXRWA", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "tInfo": "Vantrix RWA" } },
    { "article": "FLAGS2", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 2 } },
    { "article": "FLAGS40", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 64 } },
    { "article": "FLAGS80", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 128 } },
    { "article": "FLAGS100", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 256 } },
    { "article": "FLAGSC0", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 192 } },
    { "article": "SPECIAL2", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 2 } },
    { "article": "SPECIAL1", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 1 } },
    { "article": "SIDE306", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [306] },
    { "article": "UNITISED", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "bForUnitisedFacade": true } },
    { "article": "WALL160", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dInnerChamberWall": 16.0 } },
    { "article": "DIFF25WALL160", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 25.0,
      "dInnerChamberWall": 16.0 } },
    { "article": "DIFF25WALL170", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 25.0,
      "dInnerChamberWall": 17.0 } },
    { "article": "DIFF25WALL166", "profileType": 47, "width": 50.0, "depth": 72.0, "measures": { "dDifferenceMeasure": 25.0,
      "dInnerChamberWall": 16.6 } },
    { "article": "DOORVENT", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "doorVentType": "Tuerfluegel" } },
    { "article": "DOORVENTB", "profileType": 1, "width": 50.0, "depth": 72.0, "values": { "doorVentType": "Tuerfluegel B" } }
  ],
  "openingCodes": { "Outward": [5] },
  "lookups": { "ventFrameType": [ { "article": "VENT", "result": "Fluegel,aufschlag" },
                                  { "article": "FLAGS2", "result": "Fluegel,aufschlag" },
                                  { "article": "NOGROOVE", "system": 85, "result": "Fluegel,nach aussen" },
                                  { "article": "GROOVE", "system": 85, "result": "Fluegel,nach aussen" },
                                  { "article": "VANTRIX", "result": "Fluegel,nach aussen" },
                                  { "article": "VANTRIXRWA", "result": "Fluegel,nach aussen" },
                                  { "article": "SPECIAL2", "result": "Fluegel,spezielle Kammer,aufschlag" },
                                  { "article": "SPECIAL1", "result": "Fluegel,spezielle Kammer,aufschlag" } ] },
  "articles": [],
  "surfaces": [],
  "kindFamilies": { "Window": [1], "FoldSlidingOpening": [2], "HouseDoor": [3] },
  "techMasterValues": [],
  "openingTypes": [ { "id": 0, "vents": 0 } ],
  "fabricationData": [],
  "users": [ { "id": 1, "login": "werkstatt" } ],
  "currentUser": 1
})";

} // namespace

// Delegates to the other constructor with the host data above, so a test class with its own JSON
// gets exactly the same setup around different systems and profiles.
CJointHolesTest::CJointHolesTest() : CJointHolesTest(s_pszHostData) {}

// Runs in a fixed order: host data, measure counts, creator, refused macro, bar. The bar comes
// last because NewBar hands the creator to its piece, and the refused macro can be set only on the
// machine the creator has after Init. The text must be complete host data, as nothing from the
// default set is merged in.
CJointHolesTest::CJointHolesTest(const char* pszHostData)
{
    LoadTestHostData(pszHostData);

    // Measure counts of the macros the rules name: 100, 101 and 500 three, 600 two, 330 three (refused).
    AddTestMacroNumbers({{100, 3}, {101, 3}, {600, 2}, {330, 3}, {500, 3}});
    {
        // The scope ends with the inner braces, so it takes only what Init says. Whatever a test
        // provokes later does not land in this scripted interface, and a test that wants to look
        // at questions opens a scope of its own.
        CScriptedUserInterfaceScope ui; // the settings hold no machine row: told once
        m_creator.Init();
    }
    // 330 has a measure count like the valid macros, so a rule that names it is turned down
    // because of this list and not for want of a count.
    m_creator.GetTarmexMachine()->AddInValidMacro(330);
    // Gives every test a bar of use case 8 from the start, so Bar() can be used without calling
    // NewBar first; a test that needs another use case, length or system simply replaces it.
    NewBar(8);
}

// Takes the setup down before the members go. Without the two clearing calls the next test in the
// same process would start with this test's rules and host data.
CJointHolesTest::~CJointHolesTest()
{
    // The bar goes first, while the creator its piece points to and the host data it was built on
    // are still there.
    m_pBar.reset();
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}

// Replaces the fixture's bar and returns the new one for chained calls such as
// NewBar(8).Joint(...).Working(...). Joints, workings and fields of the earlier bar are gone
// afterwards, so a reference or pointer taken from it must not be used again. Cleat data and rule
// rows stay, since they belong to the database and not to the bar.
CTestBarBuilder& CJointHolesTest::NewBar(long lUseCase, double dLength, const wchar_t* pszArticle, long lSystem)
{
    // The new builder is complete before the assignment destroys the old one, so for a moment both
    // exist.
    m_pBar = std::make_unique<CTestBarBuilder>(lUseCase, dLength, pszArticle, lSystem);
    // The piece gets only a pointer: the creator stays a member of the fixture and serves each bar
    // in turn.
    m_pBar->Piece()->SetCreator(&m_creator);
    m_pBar->Piece()->SetProfileName(L"Stab");
    return *m_pBar;
}

// Writes one CleatsData row per parameter, all for the same article. AddCleatData(L"TS-2",
// {{L"Distance1", L"12.5"}}) gives the single row TS-2, Distance1, 12.5, and leaves TS-2 without a
// Distance2, which is how a test makes incomplete cleat data. Rows add up over several calls;
// nothing is replaced here.
void CJointHolesTest::AddCleatData(const wchar_t* pszArticle,
                                   std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> lstValues)
{
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    for (const auto& [pszParameter, pszValue] : lstValues) {
        // The values are bound as text, so a number arrives in the spelling the test gave it, and
        // characters such as quotes need no escaping.
        sql.Execute(L"INSERT INTO CleatsData (Article, Parameter, Value) VALUES (?, ?, ?)",
                    CDbiParams{CString(pszArticle), CString(pszParameter), CString(pszValue)});
    }
}

// Adds one rule row for a working type (lWorkID) at a joint type (lJointID). lstNamesAndValues
// alternates name and value, so it needs an even count: L"System", L"68", L"Dummy", L"-1" are two
// conditions. lstFormulas holds the macro's measures in order, so {L"M1*10", L"5", L"5"} fills the
// three of macro 100. All rows of a test must be in before its first lookup.
void CJointHolesTest::AddJointRule(long lCurrentNr, long lWorkID, long lJointID,
                                   std::initializer_list<const wchar_t*> lstNamesAndValues, long lMacroNr,
                                   std::initializer_list<const wchar_t*> lstFormulas)
{
    // The inner braces build the callee's containers from the two ranges, because an initializer
    // list does not convert to them by itself.
    AddTestJointRule(lCurrentNr, lWorkID, lJointID, {lstNamesAndValues.begin(), lstNamesAndValues.end()}, lMacroNr,
                     {lstFormulas.begin(), lstFormulas.end()});
}

// Writes the working's four extra names and values as one line, so a test can compare the whole
// rule key at once, in the form System=68|ProfileType=TELVOR|Dummy=-1|ConnProfileType=Width<140.
// All four places are written even when empty: an unset pair shows as a bare equals sign, so a
// value in the wrong place is seen.
std::string KeyOf(CTarmexWorking& working)
{
    std::string str;
    // The extra names and values are counted from 1, not from 0.
    for (long i = 1; i <= 4; ++i) {
        if (i > 1)
            str += "|";
        str += working.GetExtraName(i).ToUtf8() + "=" + working.GetExtraValue(i).ToUtf8();
    }
    return str;
}

// Writes a macro as number, measures and reference point. Macro 857 with the measures 0, 720, 170
// and 30 at EOL becomes "857:0,720,170,30 EOL". The space before the reference point is written
// even if that is empty.
std::string MeasuresOf(const CTarmexMacro& macro)
{
    std::string str = std::to_string(macro.GetMakroNr()) + ":";
    // The comma depends on the measure's index, not on its place in the loop. If the first stored
    // measure is number 2, the list starts with a comma and the missing one shows; a gap further
    // on, such as 1 and 3, does not show.
    for (const auto& [lIndex, lValue] : macro.GetMasses())
        str += (lIndex > 1 ? "," : "") + std::to_string(lValue);
    return str + " " + macro.GetReferencePoint().ToUtf8();
}

// Dispatches the demo project's joint workings of the given types and returns copies of all
// results, so nothing in them refers to the project after it is gone. The types must be ones the
// product's table has an entry for, since the entry found is called directly. A type the demo does
// not use just adds nothing: the demo test asks for eight types and gets six workings.
SDemoJointRun RunDemoJointWorkings(const std::set<long>& setTypes)
{
    // Declared first and so destroyed last: the rules database outlives the project, the creator
    // and the clearing of the rule handling below.
    CTestRulesDatabase db;
    // Opened before loading, so questions asked while the project loads or the creator starts
    // count as well as those of the workings.
    CScriptedUserInterfaceScope ui;
    const std::filesystem::path pathDemo = TestDataDirectory() / "demo" / "DemoProject.json";
    // The host data go in before the project that is built on them. The dereference requires that
    // the demo project leads to a host data file.
    CHostDataFile::Load(*CHostProjectFile::GetHostDataPath(pathDemo));
    std::unique_ptr<CPbzProject> pProject = CHostProjectFile::Load(pathDemo);
    CPbzAluCreator creator;
    creator.Init();

    // The process number keeps test processes running side by side from writing into one another's
    // trace.
    const std::filesystem::path pathTrace =
        std::filesystem::temp_directory_path() / ("tarmex-demo-joints-" + std::to_string(::getpid()) + ".log");
    CEavTracer& tracer = CEavTracer::GetObjectW();
    // The tracer is shared by the process, so its target is remembered here and put back after the
    // run.
    const CString strPreviousTarget = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(pathTrace.string()));

    SDemoJointRun run;
    for (CPbzWorkPiece* pPiece : pProject->GetWorkPieces()) {
        pPiece->SetCreator(&creator);
        for (CPbzWorking* pWorking : pPiece->GetWorkingCollection()) {
            const long lType = pWorking->GetWorkingType();
            // Both conditions count: a working with a listed type number but another sort is left
            // out and not counted.
            if (pWorking->GetWorkingSort() != PBZ::eSortJoint || !setTypes.count(lType))
                continue;
            // Counted before dispatch, so a working that makes no macro is included and shows up
            // again in vctEmpty.
            ++run.nWorkings;
            CTVector<CTarmexMacro> vctMacros;
            // One working can give several macros. In the demo the T-cleat holes, type 207, give
            // two, at 5950 and 6350, which is why six workings make seven macros.
            CPbzWorkerTables::GetProduct().FindJoint(lType)(pPiece, pWorking, vctMacros);
            const std::string strWorking = pPiece->GetProfileName().ToUtf8() + " " + std::to_string(lType);
            if (vctMacros.empty())
                run.vctEmpty.push_back(strWorking);
            // The macros stay in the order of pieces, workings and dispatch, and the demo test
            // compares the whole list, so a change of order fails it too.
            for (const CTarmexMacro& macro : vctMacros)
                run.vctMacros.push_back(strWorking + " " + MeasuresOf(macro));
        }
    }
    // Flushed while the target is still the temporary file, so that buffered lines reach it before
    // it is read.
    tracer.Flush();
    tracer.SetTarget(strPreviousTarget);
    std::ifstream in(pathTrace);
    // Stream buffer iterators keep spaces and line ends, so the text can be searched exactly as it
    // was traced. A file that cannot be opened gives an empty text.
    run.strTrace.assign(std::istreambuf_iterator<char>(in), {});
    in.close();
    std::filesystem::remove(pathTrace);
    run.nQuestions = ui->GetQuestions().size();

    // Done while the test database still exists, so that the next test reads its own rules and
    // host data and not the demo's.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
    return run;
}
