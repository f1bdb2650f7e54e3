// The conversions of work type 11 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType11Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(11)
