#pragma once

// The three conversions of one work type between its rows and CPbzWorkArticleData (SetData from a row,
// GetData into a row and into the current row of its recordset), each over the one map of its record,
// resolved on first use. Each work type has a unit of its own (fittings/conversions/WorkType<N>.cpp)
// that includes this header and the work type's recordset header and names the work type once: the
// unit compiles that work type's map, and no unit compiles the maps of all thirty-six together.

#include "eav/CatchChain.h"
#include "fittings/PbzWorkArticleColumnMapBody.h"
#include "fittings/PbzWorkArticleData.h"

#define PBZ_WORK_ARTICLE_CONVERSIONS_(N, TSet)                                                       \
    template class CPbzWorkArticleColumnMap<CPbzWorkType##N##Data>;                                  \
    static const CPbzWorkArticleColumnMap<CPbzWorkType##N##Data>& WorkArticleMap##N()                \
    {                                                                                                \
        static const CPbzWorkArticleColumnMap<CPbzWorkType##N##Data> s_map(N);                       \
        return s_map;                                                                                \
    }                                                                                                \
    void CPbzWorkArticleData::SetData(const CPbzWorkType##N##Data& row)                              \
    {                                                                                                \
        EavCatchChain(PBZ_WORK_ARTICLE_SOURCE_(N), __LINE__, [&] { WorkArticleMap##N().SetData(*this, row); }); \
    }                                                                                                \
    void CPbzWorkArticleData::GetData(CPbzWorkType##N##Data& row) const                              \
    {                                                                                                \
        EavCatchChain(PBZ_WORK_ARTICLE_SOURCE_(N), __LINE__, [&] { WorkArticleMap##N().GetData(*this, row); }); \
    }                                                                                                \
    void CPbzWorkArticleData::GetData(TSet& set) const                                               \
    {                                                                                                \
        EavCatchChain(PBZ_WORK_ARTICLE_SOURCE_(N), __LINE__,                                            \
                      [&] { WorkArticleMap##N().GetData(*this, set.m_data); });                      \
    }
// The source the catch chains name, with the line of the work type's conversions: its own unit.
#define PBZ_WORK_ARTICLE_SOURCE_(N) L".\\conversions\\WorkType" #N ".cpp"

// The conversions of a work type of one table, and of a split work type (its joined recordset).
#define PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(N) PBZ_WORK_ARTICLE_CONVERSIONS_(N, CDbiTableSet<CPbzWorkType##N##Data>)
#define PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(N) PBZ_WORK_ARTICLE_CONVERSIONS_(N, CPbzWorkType##N##Set)
