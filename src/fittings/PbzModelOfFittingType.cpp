/*
 * Holds pairs of model text number and fitting type in memory and searches them in either
 * direction. GetObjectW creates the instance, and its constructor reads the table. The static is a
 * plain owning pointer, so DeleteObject ends the object for every caller, and the next GetObjectW
 * reads the table again.
 */
#include "fittings/PbzModelOfFittingType.h"

#include "eav/CatchChain.h"
#include "fittings/PbzModelOfFittingTypeData.h"

#include <algorithm>
#include <memory>

static const wchar_t* const s_pszSource = L".\\PbzModelOfFittingType.cpp";

CPbzModelOfFittingType* CPbzModelOfFittingType::s_pObject = nullptr;

CPbzModelOfFittingType* CPbzModelOfFittingType::GetObjectW()
{
    return EavCatchChain(s_pszSource, __LINE__, [] {
        if (!s_pObject)
            s_pObject = std::unique_ptr<CPbzModelOfFittingType>(new CPbzModelOfFittingType()).release();
        return s_pObject;
    });
}

void CPbzModelOfFittingType::DeleteObject()
{
    CPbzModelOfFittingType* pObject = s_pObject;
    // Cleared before the delete, so the static never points at an object under destruction.
    s_pObject = nullptr;
    delete pObject;
}

CPbzModelOfFittingType::CPbzModelOfFittingType()
{
    EavCatchChain(s_pszSource, __LINE__, [&] { ReadData(); });
}

CPbzModelOfFittingType::~CPbzModelOfFittingType()
{
    // Copies can be destroyed too; the comparison keeps a copy's end from clearing the shared
    // pointer.
    if (s_pObject == this)
        s_pObject = nullptr;
}

void CPbzModelOfFittingType::ReadData()
{
    CPbzModelOfFittingTypeSet set;
    m_vctData.clear();
    set.Open(CString(), false);
    for (bool bRow = set.MoveFirst(); bRow; bRow = set.MoveNext())
        m_vctData.emplace_back(set.m_data.GetTextNumber(), set.m_data.GetFittingTypeID());
    set.Close();
}

long CPbzModelOfFittingType::GetFittingTypeID(long lTextNumber) const
{
    for (const auto& [lModel, lFittingType] : m_vctData) {
        // The first match wins: with (100, 1) before (100, 2), model 100 gives 1.
        if (lModel == lTextNumber)
            return lFittingType;
    }
    return 0;
}

CTVector<long> CPbzModelOfFittingType::GetModelsOfFittingType(long lFittingTypeID) const
{
    CTVector<long> vctResult;
    for (const auto& [lModel, lFittingType] : m_vctData) {
        if (lFittingType == lFittingTypeID && std::find(vctResult.begin(), vctResult.end(), lModel) == vctResult.end())
            vctResult.push_back(lModel);
    }
    return vctResult;
}
