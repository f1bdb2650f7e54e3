// The conversions of work type 18 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType18Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(18)
