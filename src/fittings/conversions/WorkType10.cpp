// The conversions of work type 10 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType10Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(10)
