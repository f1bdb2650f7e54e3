// The conversions of work type 16 between its rows and the work-article record.
#include "fittings/PbzWorkArticleConversions.h"
#include "worktypes/WorkType16Set.h"

PBZ_WORK_ARTICLE_SPLIT_CONVERSIONS(16)
