// The conversions of work type 1 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType1Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(1)
