#pragma once

// The refusal walks of the working families: every working type of a dispatcher list run on a bank of
// bars built to trip its classes' conditions, each run as a job runs it (between the job summary's start
// and end of the working). A run that makes no machining macro must have named what stopped it; one
// that made nothing and named nothing is recorded, so that a family's walk fails on an early return that
// nobody gave a cause, also one added after the walk was written: the walk takes its working types from
// the dispatcher's lists, not from a list of its own.
//
// The rule keys a run missed are kept too: a walk can then write a row for each and run again, so that
// it also reaches the conditions a class weighs after its rows are read (its row filter and measures).

#include "afx/String.h"
#include "dbi/DbiParams.h"
#include "eav/TVector.h"
#include "job/TarmexMacro.h"
#include "pbz/PbzWorking.h"
#include "working/PbzWorkerTables.h"
#include "working/TarmexJobSummary.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

class CRefusalWalk
{
public:
    // The working types of one dispatcher list of the tables in use, in number order: the general ones
    // (sort 1) or the joint and facade ones (sort 2), looked up over the numbers their sort uses.
    static std::vector<long> GeneralTypes()
    {
        return Types([](long lType) { return CPbzWorkerTables::GetCurrent().FindGeneral(lType) != nullptr; }, 100, 199);
    }
    static std::vector<long> JointTypes()
    {
        return Types([](long lType) { return CPbzWorkerTables::GetCurrent().FindJoint(lType) != nullptr; }, 200, 299);
    }

    // Runs fnRun (which dispatches working on the bar into the macros it is given) as a job does and
    // records the outcome under the type and fixture named. Answers the causes in the summary's words,
    // or "made N macro(s)".
    std::string Run(const CPbzWorking& working, const std::string& strFixture,
                    const std::function<void(CTVector<CTarmexMacro>&)>& fnRun)
    {
        CTarmexJobSummary& summary = CTarmexJobSummary::GetObjectW();
        summary.Reinitialize();
        summary.WorkingStarted(working);
        CTVector<CTarmexMacro> vctMacros;
        fnRun(vctMacros);
        const long lMade = static_cast<long>(
            std::count_if(vctMacros.begin(), vctMacros.end(), [](const CTarmexMacro& macro) { return !macro.IsComment(); }));
        const CString strCauses = summary.GetPendingCauses();
        summary.WorkingDone(working, vctMacros);
        summary.Reinitialize();
        const long lType = static_cast<long>(working.GetWorkingType());
        SType& type = m_mapTypes[lType];
        ++type.lRuns;
        if (lMade > 0) {
            ++type.lMade;
            return "made " + std::to_string(lMade) + " macro(s)";
        }
        if (strCauses.IsEmpty()) {
            m_vctSilent.push_back(std::to_string(lType) + " on " + strFixture);
            return std::string();
        }
        ++type.lNamed;
        for (const CString& strKey : MissedKeys(strCauses))
            m_setMissedKeys.insert(strKey);
        return strCauses.ToUtf8();
    }

    // The runs that made nothing and named nothing: "type on fixture".
    const std::vector<std::string>& GetSilent() const { return m_vctSilent; }
    // The first twenty of them, a line each, and how many more: empty when there is none.
    std::string SilentText() const
    {
        std::string str;
        for (size_t i = 0; i < m_vctSilent.size() && i < 20; ++i)
            str += m_vctSilent[i] + "\n";
        if (m_vctSilent.size() > 20)
            str += "... and " + std::to_string(m_vctSilent.size() - 20) + " more\n";
        return str;
    }
    // The rule keys that found no row, as the summary wrote them.
    const std::set<CString>& GetMissedKeys() const { return m_setMissedKeys; }
    // The working types run that never made a macro, and those never refused: a walk's bank should
    // reach both sides of its classes.
    std::vector<long> TypesNeverMade() const { return TypesWhere([](const SType& t) { return t.lMade == 0; }); }
    std::vector<long> TypesNeverRefused() const { return TypesWhere([](const SType& t) { return t.lNamed == 0; }); }
    // Working types as "101 102 ", the form the walks compare.
    static std::string TypeList(const std::vector<long>& vctTypes)
    {
        std::string str;
        for (long lType : vctTypes)
            str += std::to_string(lType) + " ";
        return str;
    }
    // Forgets the silent runs: a walk's next pass reports its own. What each type made and named, and
    // the missed keys, stay.
    void ClearSilent() { m_vctSilent.clear(); }
    // One pass of a family's walk: the silent runs of the passes before forgotten, fnWalk run over the
    // family's fixtures; answers this pass's SilentText.
    template <typename TFnWalk>
    std::string Pass(TFnWalk fnWalk)
    {
        ClearSilent();
        fnWalk();
        return SilentText();
    }

    // The keys named after "no rule row for " in a summary's causes: "A=1 AND B='x', A=2 AND ...".
    static std::vector<CString> MissedKeys(const CString& strCauses)
    {
        std::vector<CString> vctKeys;
        const std::wstring str = strCauses.GetString();
        const std::wstring strLead = L"no rule row for ";
        size_t nStart = str.find(strLead);
        if (nStart == std::wstring::npos)
            return vctKeys;
        nStart += strLead.size();
        size_t nEnd = str.find(L"; ", nStart);
        std::wstring strList = str.substr(nStart, nEnd == std::wstring::npos ? std::wstring::npos : nEnd - nStart);
        // The keys past the named ones are counted, not named: " and 5 more keys".
        static const std::wregex s_reMore(L" and [0-9]+ more keys?$");
        strList = std::regex_replace(strList, s_reMore, L"");
        if (strList.starts_with(L"its ") && strList.ends_with(L" keys"))
            return vctKeys;
        // A key ends where ", " begins the next column name; a text value keeps its own commas.
        size_t nFrom = 0;
        for (size_t i = 0; i + 2 <= strList.size(); ++i) {
            if (strList.compare(i, 2, L", ") == 0 && StartsColumn(strList, i + 2)) {
                vctKeys.emplace_back(strList.substr(nFrom, i - nFrom).c_str());
                nFrom = i + 2;
            }
        }
        if (nFrom < strList.size() && strList.substr(nFrom) != L"its key")
            vctKeys.emplace_back(strList.substr(nFrom).c_str());
        return vctKeys;
    }

    // A record of TRecord whose key columns hold the values of a key's text ("A=1 AND B='x'"); its other
    // columns keep their defaults.
    template <class TRecord>
    static TRecord RecordFromKey(const CString& strKey)
    {
        TRecord record;
        const auto& columns = TRecord::GetColumns().GetColumns();
        const std::wstring str = strKey.GetString();
        size_t nFrom = 0;
        while (nFrom < str.size()) {
            size_t nAnd = str.find(L" AND ", nFrom);
            // A quoted value may hold " AND ": the pair ends after its closing quote.
            const size_t nEq = str.find(L'=', nFrom);
            if (nEq != std::wstring::npos && nEq + 1 < str.size() && str[nEq + 1] == L'\'') {
                const size_t nClose = str.find(L'\'', nEq + 2);
                nAnd = nClose == std::wstring::npos ? std::wstring::npos : str.find(L" AND ", nClose);
            }
            const std::wstring strPair = str.substr(nFrom, nAnd == std::wstring::npos ? std::wstring::npos : nAnd - nFrom);
            const size_t nPairEq = strPair.find(L'=');
            const CString strName(strPair.substr(0, nPairEq).c_str());
            std::wstring strValue = strPair.substr(nPairEq + 1);
            const bool bText = strValue.size() >= 2 && strValue.front() == L'\'' && strValue.back() == L'\'';
            if (bText)
                strValue = strValue.substr(1, strValue.size() - 2);
            for (const auto& column : columns) {
                if (column.GetName() == strName)
                    column.SetValue(record, bText ? CDbiValue(CString(strValue.c_str()))
                                                  : CDbiValue(std::stol(strValue)));
            }
            if (nAnd == std::wstring::npos)
                break;
            nFrom = nAnd + 5;
        }
        return record;
    }

private:
    struct SType
    {
        long lRuns = 0;
        long lMade = 0;
        long lNamed = 0;
    };

    static std::vector<long> Types(const std::function<bool(long)>& fnListed, long lFirst, long lLast)
    {
        std::vector<long> vctTypes;
        for (long lType = lFirst; lType <= lLast; ++lType) {
            if (fnListed(lType))
                vctTypes.push_back(lType);
        }
        return vctTypes;
    }
    std::vector<long> TypesWhere(const std::function<bool(const SType&)>& fnPredicate) const
    {
        std::vector<long> vctTypes;
        for (const auto& [lType, type] : m_mapTypes) {
            if (fnPredicate(type))
                vctTypes.push_back(lType);
        }
        return vctTypes;
    }
    // Whether a column name followed by "=" begins at nAt.
    static bool StartsColumn(const std::wstring& str, size_t nAt)
    {
        size_t i = nAt;
        while (i < str.size() && (std::iswalnum(str[i]) || str[i] == L'_'))
            ++i;
        return i > nAt && i < str.size() && str[i] == L'=';
    }

    std::vector<std::string> m_vctSilent;
    std::set<CString> m_setMissedKeys;
    std::map<long, SType> m_mapTypes;
};
