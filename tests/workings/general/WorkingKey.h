#pragma once

// The rule key a general working builds, as one text: "Type/UseCaseID/System Name1=Wert1 Name2=Wert2",
// or "refused" when the working asks for no rule lookup.

#include "pbz/PbzWorking.h"

#include <string>

template <class TWorking>
class CKeyOf : public TWorking
{
public:
    using TWorking::TWorking;
    std::wstring Key(CPbzWorking* pWorking)
    {
        this->SetWorking(pWorking);
        if (!this->SetWorkingConditions())
            return L"refused";
        CString strKey;
        strKey.Format(L"%ld/%ld/%ld %s=%s %s=%s", this->GetType(), this->GetUseCaseID(), this->GetSystem(true),
                      static_cast<const wchar_t*>(this->GetExtraName(1)), static_cast<const wchar_t*>(this->GetExtraValue(1)),
                      static_cast<const wchar_t*>(this->GetExtraName(2)), static_cast<const wchar_t*>(this->GetExtraValue(2)));
        return static_cast<const wchar_t*>(strKey);
    }
};
