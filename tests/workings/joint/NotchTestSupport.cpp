/*
 * Sets up and tears down what the notch tests share, and gives them short ways to a bar's
 * workings, joints and measures. The base fixture holds the host data for the length of one test;
 * the job fixture builds on it with a creator started on the test rules. Both the host data and
 * the rules handling are reached through static calls, so the destructors must clear them or the
 * next test would see them.
 */
#include "NotchTestSupport.h"

#include "host/HostDataFile.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "support/TestJointRules.h"

#include <cmath>
#include <limits>

CNotchTest::CNotchTest()
{
    CHostDataFile::Load(std::filesystem::path(TARMEX_SOURCE_DIR) / "tests" / "fixtures" / "notches" / "NotchHostData.json");
}

CNotchTest::~CNotchTest()
{
    CHostDataFile::Clear();
}

CPbzWorking* WorkingOf(CTestBarBuilder& bar, size_t nIndex)
{
    return bar.Piece()->GetWorkingCollection().at(nIndex);
}

void SetPartnerSide(CTestBarBuilder& bar, long i, long lSide)
{
    CPbzConnection* pPartner = bar.GetJoint(i)->GetPartnerConnection();
    bar.GetJoined(i)->EnsureConnectionSide(static_cast<PBZ::EProfileSide>(lSide)).AddConnection(pPartner);
}

double Measure(const CEavAttrList& measures, const wchar_t* pszName)
{
    // NaN equals nothing, itself included, so a missing measure fails an equality check where 0
    // could pass.
    return measures.Includes(pszName) ? measures.GetDouble(pszName) : std::numeric_limits<double>::quiet_NaN();
}

CNotchJobTest::CNotchJobTest()
{
    {
        // The inner block ends this second interface before the test body runs.
        CScriptedUserInterfaceScope ui; // the start may tell that the settings hold no row for the machine
        m_creator.Init();
    }
}

CNotchJobTest::~CNotchJobTest()
{
    // Runs before m_db and the base class are destroyed, so the rules handling is cleared while
    // they still exist.
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}

void CNotchJobTest::AddJointRule(long lCurrentNr, long lWorkID, long lJointID, const std::vector<CString>& vctPairs,
                                 long lMacroNr, const std::vector<CString>& vctFormulas)
{
    AddTestJointRule(lCurrentNr, lWorkID, lJointID, vctPairs, lMacroNr, vctFormulas);
}

std::string CNotchJobTest::Describe(const CTarmexMacro& macro)
{
    // The index of a measure is dropped: macro 12 of table 1 at AOL with 0 and 125 gives "12 1
    // AOL: 0 125".
    std::string str = std::to_string(macro.GetMakroNr()) + " " + std::to_string(macro.GetTableNr()) + " " +
                      macro.GetReferencePoint().ToUtf8() + ":";
    for (const auto& [lIndex, lValue] : macro.GetMasses())
        str += " " + std::to_string(lValue);
    return str;
}
