#pragma once

// The rule key a general working builds for a bar: its parts (so that a test can give exactly that key
// a rule row), or as one text "Type/UseCaseID/System Name1=Wert1 Name2=Wert2" ("refused" when the
// working asks for no rule lookup).

#include "pbz/PbzWorking.h"

#include <string>

template <class TWorking>
class CAskedKey : public TWorking
{
public:
    using TWorking::TWorking;
    // False when the working refuses the bar.
    bool Ask(CPbzWorking* pWorking, long& lType, long& lUseCase, long& lSystem, CString (&aPairs)[4])
    {
        this->SetWorking(pWorking);
        if (!this->SetWorkingConditions())
            return false;
        lType = this->GetType();
        lUseCase = this->GetUseCaseID();
        lSystem = this->GetSystem(true);
        aPairs[0] = this->GetExtraName(1);
        aPairs[1] = this->GetExtraValue(1);
        aPairs[2] = this->GetExtraName(2);
        aPairs[3] = this->GetExtraValue(2);
        return true;
    }
};

template <class TWorking>
class CKeyOf : public CAskedKey<TWorking>
{
public:
    using CAskedKey<TWorking>::CAskedKey;
    std::wstring Key(CPbzWorking* pWorking)
    {
        long lType = 0, lUseCase = 0, lSystem = 0;
        CString aPairs[4];
        if (!this->Ask(pWorking, lType, lUseCase, lSystem, aPairs))
            return L"refused";
        CString strKey;
        strKey.Format(L"%ld/%ld/%ld %s=%s %s=%s", lType, lUseCase, lSystem, static_cast<const wchar_t*>(aPairs[0]),
                      static_cast<const wchar_t*>(aPairs[1]), static_cast<const wchar_t*>(aPairs[2]),
                      static_cast<const wchar_t*>(aPairs[3]));
        return static_cast<const wchar_t*>(strKey);
    }
};
