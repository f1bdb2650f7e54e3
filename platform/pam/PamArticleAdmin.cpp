/*
 * Keeps one shared set of systems, use cases and project type texts, searched by number.
 */
#include "pam/PamArticleAdmin.h"

CPamArticleAdmin* CPamArticleAdmin::GetObjectW()
{
    static CPamArticleAdmin s_Object;
    return &s_Object;
}

const CPamUseCaseData* CPamArticleAdmin::FindUseCase(long lUseCase) const
{
    // The first match wins, so a repeated number hides later entries. The pointer goes into the
    // vector, so don't keep it across SetUseCases or Reset.
    for (const CPamUseCaseData& useCase : m_vctUseCases) {
        if (useCase.GetID() == lUseCase)
            return &useCase;
    }
    return nullptr;
}

CString CPamArticleAdmin::GetProjectTypeText(long lProjectType) const
{
    auto it = m_mapProjectTypes.find(lProjectType);
    return it == m_mapProjectTypes.end() ? CString() : it->second;
}

void CPamArticleAdmin::Reset()
{
    m_vctSystems.clear();
    m_vctUseCases.clear();
    m_mapProjectTypes.clear();
}
