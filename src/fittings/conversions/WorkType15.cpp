// The conversions of work type 15 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType15Set.h"

PBZ_WORK_ARTICLE_SINGLE_CONVERSIONS(15)
