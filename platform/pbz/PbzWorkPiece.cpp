/*
 * Holds the bar's workings as raw pointers: AddWorking takes them over and the destructor frees
 * them, so a pointer handed out is good only while the bar lives. The searches go in host order,
 * stop at the first match and leave the walk's cursor alone.
 */
#include "pbz/PbzWorkPiece.h"

CPbzWorkPiece::~CPbzWorkPiece()
{
    for (CPbzWorking* pWorking : m_vctWorkingPtrs)
        delete pWorking;
}

CString CPbzWorkPiece::GetNameForDump() const
{
    CString strName;
    strName.Format(L"Part%ld_%s", GetID(), GetArticle().GetString());
    // The article is outside text: keep the dump name a plain file name.
    for (int i = 0; i < strName.GetLength(); ++i) {
        const wchar_t ch = strName[i];
        // Only ASCII letters and digits count as plain: id 12 with article "A/7.5" gives
        // "Part12_A_7_5".
        const bool bPlain = (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z') ||
                            ch == L'_' || ch == L'-';
        if (!bPlain)
            strName.SetAt(i, L'_');
    }
    return strName;
}

CPbzWorking* CPbzWorkPiece::GetFirstWorking()
{
    // The bar has one cursor, so a second walk started inside another restarts it.
    m_nNextWorking = 0;
    return GetNextWorking();
}

CPbzWorking* CPbzWorkPiece::GetNextWorking()
{
    if (m_nNextWorking >= m_vctWorkingPtrs.size())
        return nullptr;
    return m_vctWorkingPtrs.at(m_nNextWorking++);
}

bool CPbzWorkPiece::HasWorking(const CPbzWorking& templ) const
{
    return HasWorking([&templ](const CPbzWorking& working) {
        // The type is compared even when the template's is none; only sort and side can be left
        // open.
        return working.GetWorkingType() == templ.GetWorkingType() &&
               (templ.GetWorkingSort() == PBZ::eSortNone || working.GetWorkingSort() == templ.GetWorkingSort()) &&
               (templ.GetProfileSide() == PBZ::eSideNone || working.GetProfileSide() == templ.GetProfileSide());
    });
}

bool CPbzWorkPiece::HasWorking(const std::function<bool(const CPbzWorking&)>& finder) const
{
    for (const CPbzWorking* pWorking : m_vctWorkingPtrs) {
        if (finder(*pWorking))
            return true;
    }
    return false;
}

CPbzWorking* CPbzWorkPiece::AddWorking(std::unique_ptr<CPbzWorking> pWorking)
{
    pWorking->SetWorkPiece(this);
    // Stored before the release, so the unique_ptr still frees the working if growing the list
    // throws.
    m_vctWorkingPtrs.push_back(pWorking.get());
    return pWorking.release();
}

CPbzWorking* CPbzWorkPiece::GetWorking(const std::function<bool(const CPbzWorking&)>& finder, bool /*bSearchMode*/) const
{
    for (CPbzWorking* pWorking : m_vctWorkingPtrs) {
        if (finder(*pWorking))
            return pWorking;
    }
    return nullptr;
}
