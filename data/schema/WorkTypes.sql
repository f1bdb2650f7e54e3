-- The work-type tables, the door-fitting rules: in "PBZ" as delivered and in "PBZUser2" as the user's
-- copy, with the same columns. Both schema files read this one. The tables themselves are created from
-- their record declarations (src/worktypes); this file adds what no declaration holds.

-- Split work types keep an A table (article part) and a B table (working part) joined on WorkNumber;
-- the B tables are indexed by it for the joined reads and deletes.
CREATE INDEX WorkType1B_WorkNumber ON WorkType1B (WorkNumber);
CREATE INDEX WorkType4B_WorkNumber ON WorkType4B (WorkNumber);
CREATE INDEX WorkType5B_WorkNumber ON WorkType5B (WorkNumber);
CREATE INDEX WorkType6B_WorkNumber ON WorkType6B (WorkNumber);
CREATE INDEX WorkType9B_WorkNumber ON WorkType9B (WorkNumber);
CREATE INDEX WorkType10B_WorkNumber ON WorkType10B (WorkNumber);
CREATE INDEX WorkType11B_WorkNumber ON WorkType11B (WorkNumber);
CREATE INDEX WorkType16B_WorkNumber ON WorkType16B (WorkNumber);
CREATE INDEX WorkType18B_WorkNumber ON WorkType18B (WorkNumber);
CREATE INDEX WorkType21B_WorkNumber ON WorkType21B (WorkNumber);
