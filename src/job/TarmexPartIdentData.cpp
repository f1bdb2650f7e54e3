/*
 * Copies a part's identifying texts and optimisation number, derives a short id from the texts,
 * compares identities and prints one as a fixed-column line.
 */
#include "job/TarmexPartIdentData.h"

#include "eav/CatchChain.h"
#include "eav/Texts.h"
#include "job/TarmexLine.h"
#include "job/TarmexLineWriter.h"
#include "job/TarmexPartData.h"
#include "working/TarmexTools.h"

// The identity belongs to the part record's source.
static const wchar_t* const s_pszSource = L".\\TarmexPartData.cpp";

CTarmexPartIdentData::CTarmexPartIdentData(const CTarmexPartData& part)
    : m_strObject(part.Head().GetObjectW()), m_strItem(part.Head().GetItem()),
      m_strProfileName(part.Head().GetProfileName()), m_lOptNr(part.GetOptimizeNumber()), m_lExemplarNr(1)
{
    CreateUniqID();
}

void CTarmexPartIdentData::CreateUniqID()
{
    // Neither the optimisation number nor the exemplar number enters, so identities that differ
    // just in those get the same id.
    m_strUniqID = CTarmexTools::GetCrossSum(m_strObject, 4) + CTarmexTools::GetCrossSum(m_strItem, 4) +
                  CTarmexTools::GetCrossSum(m_strProfileName, 4);
}

CString CTarmexPartIdentData::GetUniqID()
{
    // The setters change the texts without touching the stored id, so it is rebuilt before it is
    // handed out.
    CreateUniqID();
    return m_strUniqID;
}

bool CTarmexPartIdentData::operator==(const CTarmexPartIdentData& other) const
{
    // The id is derived from the three texts and may lag behind a setter, so it is not compared.
    return m_strObject == other.m_strObject && m_strItem == other.m_strItem &&
           m_strProfileName == other.m_strProfileName && m_lOptNr == other.m_lOptNr &&
           m_lExemplarNr == other.m_lExemplarNr;
}

void CTarmexPartIdentData::WriteLine(CTarmexLineWriter& writer, bool bHeader) const
{
    EavCatchChain(s_pszSource, __LINE__, [&] {
        // Precision 3 pads the number with zeros: 7 prints as 007, while 1234 keeps its four
        // digits.
        writer.WriteLine(CTarmexLine::Format(L"%-10s %-20s %-20s %-15s %-3.3d ", CTarmexLine::TableText(bHeader ? 15461 : 31441),
                                             CTarmexLine::Text(m_strObject), CTarmexLine::Text(m_strItem),
                                             CTarmexLine::Text(m_strProfileName), m_lOptNr));
    });
}
