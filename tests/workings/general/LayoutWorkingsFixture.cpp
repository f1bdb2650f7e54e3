/*
 * Sets up the world the layout tests run in and turns their results into values that can be
 * compared. The constructor loads host data and macro numbers before it initialises the creator.
 * Derived test classes then insert their rules as database rows, and the workings under test match
 * against these. Two helpers reduce the resulting macros to number, measure 1 and reference point,
 * or to measure 1 alone. Rules and host data live in process-wide objects, so the destructor
 * empties them for the next test.
 */
#include "LayoutWorkingsFixture.h"

#include "dbi/DirectSQL.h"
#include "host/HostDataFile.h"
#include "pam/PamComponentLoader.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestHostData.h"
#include "support/TestMacroNumbers.h"


namespace {

// Tests rely on the families as much as on the ids: opening type 0 counts as fixed glazing through
// its family, while 300 has none. Where an isolator size appears under both measures and values,
// keep the two numbers equal.
const char* const s_pszHostData = R"({
  "format": "tarmex-host-data",
  "systems": [
    { "id": 12, "name": "W 72", "kind": 2, "welt": 10.0 },
    { "id": 5, "name": "BS 5", "kind": 2, "families": ["BS"] },
    { "id": 9, "name": "Festfluegel", "kind": 2 },
    { "id": 25, "name": "HS 25", "kind": 2 },
    { "id": 29, "name": "S 29", "kind": 2 },
    { "id": 30, "name": "S 30", "kind": 2 },
    { "id": 42, "name": "Elementfassade", "kind": 1, "families": ["AK"] },
    { "id": 60, "name": "BS 60", "kind": 2, "families": ["BS"] },
    { "id": 61, "name": "Ovin 61", "kind": 2, "families": ["Ovin"] },
    { "id": 170, "name": "S 170", "kind": 2 },
    { "id": 203, "name": "S 203", "kind": 2 },
    { "id": 232, "name": "S 232", "kind": 1 },
    { "id": 235, "name": "S 235", "kind": 2 }
  ],
  "useCases": [ { "id": 8, "name": "Blendrahmen", "families": ["OuterFrame"] },
                { "id": 27, "name": "Fluegelrahmen", "families": ["Vent"] },
                { "id": 59, "name": "Stulpfluegel", "families": ["Vent"] },
                { "id": 231, "name": "Doppelfluegel" },
                { "id": 300, "name": "Kopplung" },
                { "id": 396, "name": "Elementpfosten" },
                { "id": 397, "name": "Elementzwischenprofil" },
                { "id": 400, "name": "Elementriegel" } ],
  "profiles": [
    { "article": "470010", "profileType": 1, "width": 50.0, "depth": 72.0, "chamber": 24.0 },
    { "article": "GLIDON", "profileType": 1, "width": 50.0, "depth": 72.0, "families": ["Ovin_BS_GlidonWindow"] },
    { "article": "VENT15", "profileType": 15, "width": 50.0, "depth": 72.0, "measures": { "lFittingFlags": 4 } },
    { "article": "FR1155", "profileType": 1, "width": 50.0, "depth": 72.0, "sides": [1155] },
    { "article": "SHELL", "profileType": 15, "width": 50.0, "depth": 72.0, "components": [ { "article": "SH-9", "useCase": 2 } ] },
    { "article": "UFF-SG", "profileType": 64, "width": 50.0, "depth": 72.0, "families": ["UF_SG"] },
    { "article": "UFF425", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dIsolatorSize": 42.5 }, "values": { "isolatorSize": 42.5 } },
    { "article": "UFF4246", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dIsolatorSize": 42.46 }, "values": { "isolatorSize": 42.46 } },
    { "article": "UFF424", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dIsolatorSize": 42.4 }, "values": { "isolatorSize": 42.4 } },
    { "article": "UFF-D25", "profileType": 64, "width": 50.0, "depth": 72.0, "measures": { "dDistance": 25.0 } },
    { "article": "0232", "profileType": 70, "width": 50.0, "depth": 72.0 },
    { "article": "1230", "profileType": 70, "width": 50.0, "depth": 72.0 }
  ],
  "kindFamilies": { "Window": [1], "HouseDoor": [7] },
  "openingCodes": { "DIN_Rechts": [21], "DIN_Links": [22] },
  "openingTypes": [ { "id": 0, "name": "Festverglasung", "vents": 0, "families": ["FixingGlass"] },
                    { "id": 300, "name": "Dreh-Kipp", "vents": 1 },
                    { "id": 500, "name": "Stulp", "vents": 2 },
                    { "id": 510, "name": "Stulp gekoppelt", "vents": 2 },
                    { "id": 600, "name": "Hebe-Schiebe-Kipp", "vents": 1, "families": ["TiltSlidingOpening"] } ],
  "lookups": { "ventFrameType": [ { "system": 5, "result": "Fluegel,aufschlag" }, { "article": "*", "result": "Fluegel" } ] }
})";

} // namespace

LayoutWorkingsTest::LayoutWorkingsTest()
{
    LoadTestHostData(s_pszHostData);
    // Rules can give 701 instead of 642, so that the macro number alone tells which row matched.
    AddTestMacroNumbers({{642, 3, 2}, {701, 3, 2}});
    // Must stand before Init to receive its message, and ends with the constructor, so a test's
    // own message counts start without it.
    CScriptedUserInterfaceScope ui; // the settings hold no row for the machine: told once
    m_creator.Init();
}

LayoutWorkingsTest::~LayoutWorkingsTest()
{
    // Rules are read once and then kept; without this the next test would still match the rows of
    // this one.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
    CHostDataFile::Clear();
    CPamComponentLoader::GetObjectW()->Reset();
}

void LayoutWorkingsTest::AddRule(const SKey& key, long lMacroNr, const CString& strRefPoint,
                                 const std::vector<CString>& vctFormulas)
{
    // Runs on across all tests of the process, so no two inserted rows share a number.
    static long s_lCurrentNr = 0;
    std::vector<CString> vct = vctFormulas;
    // Pads missing formulas with empty strings, since three are bound below; a fourth or later one
    // would be dropped.
    vct.resize(3);
    CDirectSQL sql;
    sql.Connect(L"GeneralWorking");
    // The parameters are bound by position and must follow the column list; TableNr is 2 in every
    // row.
    sql.Execute(L"INSERT INTO GeneralWorking (CurrentNr, WorkID, Type, UseCaseID, System, Name1, Wert1, Name2, Wert2, "
                L"MacroNr, TableNr, RefPoint, M1, M2, M3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                CDbiParams{++s_lCurrentNr, key.lWorkID, key.lType, key.lUseCaseID, key.lSystem, key.strName1,
                           key.strWert1, key.strName2, key.strWert2, lMacroNr, 2L, strRefPoint, vct[0], vct[1], vct[2]});
}

// Keeps the order of the macros, which tests compare too: plates come as 1900, 14050, 10000, 5950,
// 18100, not sorted by position.
std::vector<LayoutWorkingsTest::SPlaced> LayoutWorkingsTest::Placed(const CTVector<CTarmexMacro>& vctMacros)
{
    std::vector<SPlaced> vct;
    for (const CTarmexMacro& macro : vctMacros) {
        // The local map keeps the iterator valid and gives find and end the same container.
        const std::map<long, long> mapMasses = macro.GetMasses();
        const auto it = mapMasses.find(1);
        // A macro without measure 1 shows as -1.
        vct.push_back({macro.GetMakroNr(), it != mapMasses.end() ? it->second : -1,
                       std::wstring(static_cast<const wchar_t*>(macro.GetReferencePoint()))});
    }
    return vct;
}

// Drops the reference point, so a holder 100 mm from the end reads 1000, just like one 100 mm from
// the start.
std::vector<long> LayoutWorkingsTest::Mass1(const CTVector<CTarmexMacro>& vctMacros)
{
    std::vector<long> vct;
    for (const SPlaced& placed : Placed(vctMacros))
        vct.push_back(placed.lMass1);
    return vct;
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of the fixture class.
void PrintTo(const LayoutWorkingsTest::SPlaced& placed, std::ostream* pOut)
{
    *pOut << "{" << placed.lMacroNr << ", " << placed.lMass1 << ", "
          << std::string(placed.strRefPoint.begin(), placed.strRefPoint.end()) << "}";
}
