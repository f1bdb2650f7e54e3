/*
 * Copies the add-in's use cases out of the profile master as id and name pairs, which
 * IsValidUseCase then searches; before LoadTarmexUseCases has run it answers false for every
 * number.
 */
#include "pbz/PbzValidUseCase.h"

#include "pam/PamArticleAdmin.h"

#include <memory>

static std::unique_ptr<CPbzValidUseCase>& Instance()
{
    static std::unique_ptr<CPbzValidUseCase> s_pObject;
    return s_pObject;
}

CPbzValidUseCase* CPbzValidUseCase::GetObjectW()
{
    auto& pObject = Instance();
    if (!pObject)
        pObject.reset(new CPbzValidUseCase());
    return pObject.get();
}

void CPbzValidUseCase::Delete()
{
    // Pointers from GetObjectW dangle after this, and the loaded list is gone.
    Instance().reset();
}

void CPbzValidUseCase::LoadTarmexUseCases()
{
    m_vctUseCases.clear();
    for (const CPamUseCaseData& useCase : CPamArticleAdmin::GetObjectW()->GetUseCases()) {
        if (useCase.IsAddInUseCase())
            m_vctUseCases.emplace_back(useCase.GetID(), useCase.GetName());
    }
}

bool CPbzValidUseCase::IsValidUseCase(long lUseCase) const
{
    for (const CPbzPairLongString& pair : m_vctUseCases) {
        if (pair.GetLong() == lUseCase)
            return true;
    }
    return false;
}
