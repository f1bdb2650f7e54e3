/*
 * Answers flat positions from a map, without a database read per lookup. GetObjectW makes the
 * instance on first use, and its constructor loads the map through Reinitialize.
 */
#include "job/TarmexFixingPosition/TarmexFixingPosition.h"

#include "eav/CatchChain.h"
#include "job/TarmexFixingPosition/TarmexFlatPosSet.h"

static const wchar_t* const s_pszSource = L".\\TarmexFixingPosition\\TarmexFixingPosition.cpp";

CTarmexFixingPosition::CTarmexFixingPosition()
{
    Reinitialize();
}

CTarmexFixingPosition::~CTarmexFixingPosition()
{
    m_mapFlatPos.clear();
}

CTarmexFixingPosition& CTarmexFixingPosition::GetObjectW()
{
    // A constructor that throws leaves the static unmade: the next call constructs it again.
    static CTarmexFixingPosition s_object;
    return s_object;
}

void CTarmexFixingPosition::Reinitialize()
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        std::map<CString, CTarmexFlatPos> mapFlatPos;
        CTarmexFlatPosSet set;
        for (set.Open(); !set.IsEOF(); set.MoveNext()) {
            CTarmexFlatPos flatPos;
            flatPos.SetFlat1(set.m_data.GetFlat1());
            flatPos.SetFlat2(set.m_data.GetFlat2());
            // With insert instead, the first row of a duplicate article would win, not the last.
            mapFlatPos.insert_or_assign(set.m_data.GetArticleNr(), flatPos);
        }
        set.Close();
        // Swapped in only after the whole read and Close succeeded, so a failure before this keeps
        // the old entries.
        m_mapFlatPos.swap(mapFlatPos);
    });
}

bool CTarmexFixingPosition::GetFlatPos(const CString& strArticleNr, CTarmexFlatPos& rFlatPos) const
{
    const auto it = m_mapFlatPos.find(strArticleNr);
    if (it != m_mapFlatPos.end()) {
        rFlatPos = it->second;
    } else {
        // The result is true here too, so a caller cannot tell these defaults from a stored row.
        rFlatPos.SetFlat1(1);
        rFlatPos.SetFlat2(3);
    }
    return true;
}
