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

-- An import seeks every row of a backup by the table's find-by-key columns; each table is indexed on
-- them so that no seek scans. The A tables lead with WorkNumber: an import also looks up the rules
-- stored under one number.
CREATE INDEX WorkType1A_Find ON WorkType1A (WorkNumber, Article, Mass1, Mass2, OpeningDirection, [System]);
CREATE INDEX WorkType1B_Find ON WorkType1B (I_Side, InstallationType, Macro, Profil_PBZ, ReferencPoint, TableNumber, WorkNumber);
CREATE INDEX WorkType2_Find ON WorkType2 (Article, BottomRailDoor, OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID, ProfileFaceFitted, [System]);
CREATE INDEX WorkType3_Find ON WorkType3 (Article, DoorRail, DoubleVentDoor, Macro, Mass2, OpeningDirection, ProfileFaceFitted, PanelVent, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType4A_Find ON WorkType4A (WorkNumber, Article);
CREATE INDEX WorkType4B_Find ON WorkType4B (Macro, Mass1, OpeningDirection, PanelVent, PBZUseCaseID, ReferencPoint, [System], TableNumber, WorkNumber);
CREATE INDEX WorkType5A_Find ON WorkType5A (WorkNumber, Article);
CREATE INDEX WorkType5B_Find ON WorkType5B (Macro, Mass1, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], TableNumber, WorkNumber);
CREATE INDEX WorkType6A_Find ON WorkType6A (WorkNumber, Article, Macro, Mass2, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType7_Find ON WorkType7 (LfdNr);
CREATE INDEX WorkType8_Find ON WorkType8 (Article, InstallationType, Macro, Mass1, Mass2, Mass3, ProfileFaceFitted, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType9A_Find ON WorkType9A (WorkNumber, Article);
CREATE INDEX WorkType9B_Find ON WorkType9B (InstallationType, Macro, Mass2, ReferencPoint, [System], TableNumber, WorkNumber);
CREATE INDEX WorkType10A_Find ON WorkType10A (WorkNumber, Article);
CREATE INDEX WorkType10B_Find ON WorkType10B (InstallationType, LockType, Macro, ReferencPoint, [System], TableNumber, WorkNumber);
CREATE INDEX WorkType11A_Find ON WorkType11A (WorkNumber, Article, Mass3, [System]);
CREATE INDEX WorkType11B_Find ON WorkType11B (Description, InstallationType, Macro, Mass1, Mass2, PBZUseCaseID, ReferencPoint, [System], TableNumber, WorkNumber);
CREATE INDEX WorkType12_Find ON WorkType12 (Article, InstallationType, Macro, Mass1, Mass2, Mass3, Mass4, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType13_Find ON WorkType13 (Article, Macro, DoubleVentDoor, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType14_Find ON WorkType14 (Article, InstallationType, Macro, Mass1, Mass2, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType15_Find ON WorkType15 (Article, InstallationType, Macro, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType16A_Find ON WorkType16A (WorkNumber, Article, Profile, [System]);
CREATE INDEX WorkType16B_Find ON WorkType16B (Macro, Mass1, Mass2, OpeningDirection, ReferencPoint, TableNumber, WorkNumber);
CREATE INDEX WorkType17_Find ON WorkType17 (Article, LockType, LockBoltDistance, LockHandleHeight, Macro, OpeningDirection, PBZUseCaseID, [Position], Profil_PBZ, ProfileFaceFitted, [System], TableNumber);
CREATE INDEX WorkType18A_Find ON WorkType18A (WorkNumber, Article, [System]);
CREATE INDEX WorkType18B_Find ON WorkType18B (LfdNr);
CREATE INDEX WorkType19_Find ON WorkType19 (Article, Macro, Mass1, OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType20_Find ON WorkType20 (Article, InstallationType, Macro, Mass1, OpeningDirection, PBZUseCaseID, ProfileFaceFitted, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType21A_Find ON WorkType21A (WorkNumber, Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber);
CREATE INDEX WorkType22_Find ON WorkType22 (Article, Macro, Mass1, PBZUseCaseID, Profil_PBZ, Profile, RebateProfile, ReferencPoint, [System], OpeningDirection, TableNumber);
CREATE INDEX WorkType23_Find ON WorkType23 (Article, InstallationType, Macro, Mass2, OpeningDirection, ReferencPoint, [System], TableNumber, [Type]);
CREATE INDEX WorkType24_Find ON WorkType24 (LfdNr);
CREATE INDEX WorkType25_Find ON WorkType25 (Article, Mass1, OpeningDirection, InstallationType, ProfileFaceFitted, PanelVent, HD_Profile, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType26_Find ON WorkType26 (Article, Macro, Mass1, OpeningDirection, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType49_Find ON WorkType49 (Article, DoorMiddleCut, Macro, OpeningDirection, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType50_Find ON WorkType50 (Article, Macro, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType51_Find ON WorkType51 (LfdNr);
CREATE INDEX WorkType52_Find ON WorkType52 (Article, Macro, Mass1, Mass2, PBZUseCaseID, ReferencPoint, [System], TableNumber, [Type]);
CREATE INDEX WorkType53_Find ON WorkType53 (Article, Macro, PBZUseCaseID, OpeningDirection, Profil_PBZ, ProfileFaceFitted, Profile, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType56_Find ON WorkType56 (LfdNr);
CREATE INDEX WorkType75_Find ON WorkType75 (Article, Macro, Mass1, Mass2, Mass3, Mass4, PBZUseCaseID, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType84_Find ON WorkType84 (Article, Macro, Mass1, OpeningDirection, Profile, PBZUseCaseID, InstallType, ReferencPoint, [System], TableNumber);
CREATE INDEX WorkType100_Find ON WorkType100 (LfdNr);
CREATE INDEX WorkType306_Find ON WorkType306 (Article, Macro, Mass1, OpeningDirection, Profile, PBZUseCaseID, InstallType, ReferencPoint, [System], TableNumber);
