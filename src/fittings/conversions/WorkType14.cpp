// The conversions of work type 14 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType14Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(14)
