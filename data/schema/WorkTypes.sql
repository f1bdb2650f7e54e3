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

-- Every rule read narrows by article: the single tables and the A tables are indexed by it.
CREATE INDEX WorkType1A_Article ON WorkType1A (Article);
CREATE INDEX WorkType2_Article ON WorkType2 (Article);
CREATE INDEX WorkType3_Article ON WorkType3 (Article);
CREATE INDEX WorkType4A_Article ON WorkType4A (Article);
CREATE INDEX WorkType5A_Article ON WorkType5A (Article);
CREATE INDEX WorkType6A_Article ON WorkType6A (Article);
CREATE INDEX WorkType7_Article ON WorkType7 (Article);
CREATE INDEX WorkType8_Article ON WorkType8 (Article);
CREATE INDEX WorkType9A_Article ON WorkType9A (Article);
CREATE INDEX WorkType10A_Article ON WorkType10A (Article);
CREATE INDEX WorkType11A_Article ON WorkType11A (Article);
CREATE INDEX WorkType12_Article ON WorkType12 (Article);
CREATE INDEX WorkType13_Article ON WorkType13 (Article);
CREATE INDEX WorkType14_Article ON WorkType14 (Article);
CREATE INDEX WorkType15_Article ON WorkType15 (Article);
CREATE INDEX WorkType16A_Article ON WorkType16A (Article);
CREATE INDEX WorkType17_Article ON WorkType17 (Article);
CREATE INDEX WorkType18A_Article ON WorkType18A (Article);
CREATE INDEX WorkType19_Article ON WorkType19 (Article);
CREATE INDEX WorkType20_Article ON WorkType20 (Article);
CREATE INDEX WorkType21A_Article ON WorkType21A (Article);
CREATE INDEX WorkType22_Article ON WorkType22 (Article);
CREATE INDEX WorkType23_Article ON WorkType23 (Article);
CREATE INDEX WorkType24_Article ON WorkType24 (Article);
CREATE INDEX WorkType25_Article ON WorkType25 (Article);
CREATE INDEX WorkType26_Article ON WorkType26 (Article);
CREATE INDEX WorkType49_Article ON WorkType49 (Article);
CREATE INDEX WorkType50_Article ON WorkType50 (Article);
CREATE INDEX WorkType51_Article ON WorkType51 (Article);
CREATE INDEX WorkType52_Article ON WorkType52 (Article);
CREATE INDEX WorkType53_Article ON WorkType53 (Article);
CREATE INDEX WorkType56_Article ON WorkType56 (Article);
CREATE INDEX WorkType75_Article ON WorkType75 (Article);
CREATE INDEX WorkType84_Article ON WorkType84 (Article);
CREATE INDEX WorkType100_Article ON WorkType100 (Article);
CREATE INDEX WorkType306_Article ON WorkType306 (Article);
