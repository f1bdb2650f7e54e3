/*
 * Expands the member list into the two record transfers and the comparison, so a member added
 * there takes part in all three.
 */
#include "fittings/PbzWorkArticleDataInfo.h"

#include "fittings/PbzWorkArticleData.h"

void CPbzWorkArticleDataInfo::SetData(const CPbzWorkArticleData& row)
{
#define PBZ_INFO_FROM_ROW_(Kind, Name, Cleared) Set##Name(row.Get##Name());
    PBZ_WORK_ARTICLE_INFO_MEMBERS(PBZ_INFO_FROM_ROW_)
#undef PBZ_INFO_FROM_ROW_
}

void CPbzWorkArticleDataInfo::GetData(CPbzWorkArticleData& row) const
{
#define PBZ_INFO_TO_ROW_(Kind, Name, Cleared) row.Set##Name(Get##Name());
    PBZ_WORK_ARTICLE_INFO_MEMBERS(PBZ_INFO_TO_ROW_)
#undef PBZ_INFO_TO_ROW_
}

bool CPbzWorkArticleDataInfo::operator==(const CPbzWorkArticleDataInfo& other) const
{
// Each member adds one && term, so the first difference ends the comparison; a NaN would equal
// nothing, itself included.
#define PBZ_INFO_EQUAL_(Kind, Name, Cleared) &&Get##Name() == other.Get##Name()
    return true PBZ_WORK_ARTICLE_INFO_MEMBERS(PBZ_INFO_EQUAL_);
#undef PBZ_INFO_EQUAL_
}
