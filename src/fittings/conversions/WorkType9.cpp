// The conversions of work type 9 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType9Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(9)
