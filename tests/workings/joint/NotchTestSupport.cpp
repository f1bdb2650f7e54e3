#include "NotchTestSupport.h"

#include "host/HostDataFile.h"
#include "pbz/PbzConnection.h"
#include "pbz/PbzWorkPiece.h"
#include "rulesdb/TarmexDBHandling.h"
#include "working/TarmexJointWorkingSet.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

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
    return measures.Includes(pszName) ? measures.GetDouble(pszName) : std::numeric_limits<double>::quiet_NaN();
}

CNotchJobTest::CNotchJobTest()
{
    {
        CScriptedUserInterfaceScope ui; // the start may tell that the settings hold no row for the machine
        m_creator.Init();
    }
}

CNotchJobTest::~CNotchJobTest()
{
    CTarmexDBHandling::GetObjectW()->ClearTarmexDBHandling();
}

void CNotchJobTest::AddJointRule(long lCurrentNr, long lWorkID, long lJointID, const std::vector<CString>& vctPairs,
                                 long lMacroNr, const std::vector<CString>& vctFormulas)
{
    CTarmexJointWorkingData row(lCurrentNr);
    row.SetWorkID(lWorkID);
    row.SetJointID(lJointID);
    std::vector<CString> vctKey = vctPairs;
    while (vctKey.size() < 8)
        vctKey.insert(vctKey.end(), {L"Dummy", L"-1"});
    row.SetName1(vctKey[0]);
    row.SetWert1(vctKey[1]);
    row.SetName2(vctKey[2]);
    row.SetWert2(vctKey[3]);
    row.SetName3(vctKey[4]);
    row.SetWert3(vctKey[5]);
    row.SetName4(vctKey[6]);
    row.SetWert4(vctKey[7]);
    row.SetMacroNr(lMacroNr);
    row.SetTableNr(1);
    row.SetRefPoint(L"AOL");
    void (CTarmexJointWorkingData::*apfnSetters[])(const CString&) = {
        &CTarmexJointWorkingData::SetM1, &CTarmexJointWorkingData::SetM2, &CTarmexJointWorkingData::SetM3,
        &CTarmexJointWorkingData::SetM4};
    for (size_t i = 0; i < vctFormulas.size() && i < 4; ++i)
        (row.*apfnSetters[i])(vctFormulas[i]);
    CTarmexJointWorkingSet set;
    set.Open();
    set.AddNew();
    set.m_data = row;
    set.Update();
    set.Close();
}

std::string CNotchJobTest::Describe(const CTarmexMacro& macro)
{
    std::string str = std::to_string(macro.GetMakroNr()) + " " + std::to_string(macro.GetTableNr()) + " " +
                      macro.GetReferencePoint().ToUtf8() + ":";
    for (const auto& [lIndex, lValue] : macro.GetMasses())
        str += " " + std::to_string(lValue);
    return str;
}

CNotchTraceCapture::CNotchTraceCapture()
    : m_path(std::filesystem::temp_directory_path() / ("tarmex-notch-trace-" + std::to_string(::getpid()) + ".log"))
{
    std::filesystem::remove(m_path);
    CEavTracer& tracer = CEavTracer::GetObjectW();
    m_strPrevious = tracer.GetTarget();
    tracer.SetTarget(CString::FromUtf8(m_path.string()));
}

CNotchTraceCapture::~CNotchTraceCapture()
{
    CEavTracer::GetObjectW().SetTarget(m_strPrevious);
    std::filesystem::remove(m_path);
}

std::string CNotchTraceCapture::Text()
{
    CEavTracer::GetObjectW().Flush();
    std::ifstream in(m_path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

size_t CountOf(const std::string& strText, const std::string& strNeedle)
{
    size_t n = 0;
    for (size_t pos = strText.find(strNeedle); pos != std::string::npos; pos = strText.find(strNeedle, pos + 1))
        ++n;
    return n;
}
