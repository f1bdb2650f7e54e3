// The conversions of work type 6 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType6Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(6)
