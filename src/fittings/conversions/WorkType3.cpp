// The conversions of work type 3 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType3Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(3)
