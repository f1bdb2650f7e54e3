/*
 * Builds the environment a general-working test runs in and turns its results into comparable
 * values. The constructor loads the JSON master data and the macro numbers, then initialises the
 * job; the destructor empties the rules handling and the host data, which are reached through
 * static calls and so outlive a single fixture. In between, a test inserts its rule rows with
 * AddRule, runs a working on a bar joined to the job, and passes the resulting macros through
 * Placed. PrintTo makes those values legible when a comparison fails.
 */
#include "GeneralWorkingsFixture.h"

#include "dbi/DirectSQL.h"
#include "host/HostDataFile.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestHostData.h"
#include "support/TestMacroNumbers.h"


namespace {

// The ids and articles are what the tests refer to, so changing one changes the cases built on it.
// Opening type 0 has no vents and belongs to the family FixingGlass, while 300 has one vent: the
// glazing clip tests use this pair for glazed and vent fields. Articles VENT15-0 to VENT15-6
// differ in lFittingFlags alone and run through the four combinations of bits 2 and 4. System 203
// has welt 0 but weltOpenOut 5, so the two values can be told apart.
const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2, "families": ["WF"], "welt": 23.0 },
    { "id": 1, "name": "AK 1", "kind": 2, "families": ["AK"], "welt": 20.0 },
    { "id": 111, "name": "Faltschiebe", "kind": 2, "welt": 0.0 },
    { "id": 228, "name": "Schiebe 228", "kind": 2, "welt": 0.0 },
    { "id": 17, "name": "Fest 17", "kind": 2, "welt": 10.0 },
    { "id": 18, "name": "Fest 18", "kind": 2, "welt": 12.0 },
    { "id": 31, "name": "Fest 31", "kind": 2, "welt": 8.0 },
    { "id": 8, "name": "Schale 8", "kind": 2, "families": ["WF"], "welt": 6.0 },
    { "id": 203, "name": "Welt 203", "kind": 2, "welt": 0.0, "weltOpenOut": 5.0 },
    { "id": 90, "name": "Ovin 90", "kind": 2, "families": ["Ovin"] }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] },
                { "id": 27, "name": "Flügelrahmen", "families": ["Vent"] },
                { "id": 201, "name": "Schiebeflügel", "families": ["Vent"] } ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "470687", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [687],
      "splitArticles": ["470687-2"] },
    { "article": "470188", "profileType": 40, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 256 } },
    { "article": "470547", "profileType": 547, "width": 50.0, "depth": 72.0 },
    { "article": "470264", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [264] },
    { "article": "470268", "profileType": 3, "width": 50.0, "depth": 72.0, "sides": [268] },
    { "article": "471267", "profileType": 54, "width": 50.0, "depth": 72.0, "sides": [1267] },
    { "article": "470020", "profileType": 1, "width": 50.0, "depth": 72.0 },
    { "article": "470013", "profileType": 1, "width": 50.0, "depth": 72.0 },
    { "article": "VENT15-0", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 0 } },
    { "article": "VENT15-2", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 2 } },
    { "article": "VENT15-4", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 4 } },
    { "article": "VENT15-6", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 6 } },
    { "article": "470021", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [21] },
    { "article": "470422", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [422] },
    { "article": "470MIS", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "dMiSlot": 5.0 } },
    { "article": "470MI1", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "dMiSlot": 0.1 } },
    { "article": "GLIDON", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["Ovin_BS_GlidonWindow"] }
  ],
  "profileTypeFamilies": { "DoorMullion": [60] },
  "kindFamilies": { "Window": [1], "HouseDoor": [7] },
  "openingCodes": { "Inward": [21, 22], "Outward": [41, 42], "DIN_Rechts": [21, 41], "DIN_Links": [22, 42] },
  "openingTypes": [ { "id": 0, "vents": 0, "families": ["FixingGlass"] },
                    { "id": 300, "vents": 1, "families": ["TiltWindow"] },
                    { "id": 310, "vents": 1 },
                    { "id": 320, "vents": 1, "families": ["PivoraWindow"] },
                    { "id": 330, "vents": 1, "families": ["VerticalPivotWindow"] },
                    { "id": 340, "vents": 1, "families": ["HorizontalPivotWindow"] } ],
  "lookups": { "ventFrameType": [ { "article": "470020", "result": "Fluegel QV102 mit Glasleiste 20 mm" },
                                  { "article": "470013", "result": "Fluegel QV102 mit Glasleiste 13 mm" } ] },
  "fabricationData": [
    { "number": 1, "drainage": { "minLength": 300, "middleSlotLength": 800, "maxSpacing": 600 },
      "drainageByUseCase": [ { "useCase": 10, "minLength": 111, "middleSlotLength": 222, "maxSpacing": 333 },
                             { "useCase": 28, "minLength": 444, "middleSlotLength": 555, "maxSpacing": 666 } ] }
  ]
})";

} // namespace

// The members are constructed before this body runs, in the order of their declaration: the rules
// database, the scripted user interface, then the creator. Host data and macro numbers are
// therefore added to an existing environment, and both are in place before Init.
GeneralWorkingsTest::GeneralWorkingsTest()
{
    LoadTestHostData(s_pszHostData);
    // The second number is the macro's count of measures. The third agrees with the TableNr that
    // AddRule writes: 1 for 857, 2 for the others.
    AddTestMacroNumbers({{310, 4, 2}, {312, 4, 2}, {857, 4, 1}, {405, 3, 2}});
    // Lives until the end of the constructor and so covers Init, nested inside the longer-lived
    // m_ui.
    CScriptedUserInterfaceScope ui; // the settings hold no row for the machine: told once
    m_creator.Init();
}

// The body runs before the members are destroyed, so both calls still find the database and the
// creator alive. Without them, data of one test could reach the next.
GeneralWorkingsTest::~GeneralWorkingsTest()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
}

void GeneralWorkingsTest::AddRule(long lWorkID, long lType, long lUseCaseID, long lSystem, const CString& strName1,
                                  const CString& strWert1, long lMacroNr, const CString& strRefPoint,
                                  const std::vector<CString>& vctFormulas, const CString& strName2,
                                  const CString& strWert2)
{
    // Static, so the key keeps counting across the tests of a process: the first row gets 1, and
    // no two rows inserted in one run share a number.
    static long s_lCurrentNr = 0;
    std::vector<CString> vct = vctFormulas;
    // Guarantees that vct[0] to vct[3] exist. A list of two formulas leaves M3 and M4 as empty
    // strings; a fifth formula would be dropped.
    vct.resize(4);
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    // The parameters are bound by position, so their order must follow the column list. Name2 and
    // Wert2 come before the macro here, although they are the last arguments of the method.
    sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, WorkID, Type, UseCaseID, System, Name1, Wert1, Name2, Wert2, "
                L"MacroNr, TableNr, RefPoint, M1, M2, M3, M4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                CDbiParams{++s_lCurrentNr, lWorkID, lType, lUseCaseID, lSystem, strName1, strWert1, strName2, strWert2,
                           lMacroNr, lMacroNr == 857 ? 1L : 2L, strRefPoint, vct[0], vct[1], vct[2], vct[3]});
}

// Keeps the order of the macros, so comparing the vectors also checks the order of placement.
std::vector<GeneralWorkingsTest::SPlaced> GeneralWorkingsTest::Placed(const CTVector<CTarmexMacro>& vctMacros)
{
    std::vector<SPlaced> vct;
    for (const CTarmexMacro& macro : vctMacros) {
        const std::map<long, long> mapMasses = macro.GetMasses();
        const auto it = mapMasses.find(1);
        // A macro without measure 1 yields -1, which keeps it distinct from one whose first
        // measure is 0.
        vct.push_back({macro.GetMakroNr(), it != mapMasses.end() ? it->second : -1,
                       std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint()))});
    }
    return vct;
}

// GoogleTest finds this overload by argument-dependent lookup. Each wide character is narrowed on
// its own, which suits plain ASCII reference points such as AOR.
void PrintTo(const GeneralWorkingsTest::SPlaced& placed, std::ostream* pOut)
{
    *pOut << "{" << placed.lMacroNr << ", " << placed.lMass1 << ", "
          << std::string(placed.strRefPoint.begin(), placed.strRefPoint.end()) << "}";
}
