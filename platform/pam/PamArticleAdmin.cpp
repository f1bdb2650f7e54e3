#include "pam/PamArticleAdmin.h"

CPamArticleAdmin* CPamArticleAdmin::GetObjectW()
{
    static CPamArticleAdmin s_Object;
    return &s_Object;
}

const CPamUseCaseData* CPamArticleAdmin::FindUseCase(long lUseCase) const
{
    for (const CPamUseCaseData& useCase : m_vctUseCases) {
        if (useCase.GetID() == lUseCase)
            return &useCase;
    }
    return nullptr;
}

void CPamArticleAdmin::Reset()
{
    m_vctSystems.clear();
    m_vctUseCases.clear();
}
