// The conversions of work type 24 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType24Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(24)
