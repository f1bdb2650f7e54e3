-- Demo rows of the logical database "PBZUser2" (our own example data). One section per area.

-- Door-fitting work types of the user's copy: work type 2 (a handle rule with an old table number
-- and one without working), work type 10 (two articles of one rule, with its two workings) and work
-- type 21 (a rule with two workings).
INSERT INTO WorkType2 (Article, Macro, Mass1, ReferencPoint, [System], TableNumber, [Type]) VALUES
    ('DG-1100', 120, '1050', 'AOL', 1, 60, 1),
    ('DG-1200', 0, '', 'AOL', 1, 0, 2);
INSERT INTO WorkType10A (Article, WorkNumber) VALUES
    ('BO-2100', 7),
    ('BO-2110', 7);
INSERT INTO WorkType10B (InstallationType, LockType, Macro, Mass1, ReferencPoint, [System], TableNumber, WorkNumber) VALUES
    (1, 1, 4100, '20', 'AOL', 1, 12, 7),
    (1, 1, 4101, '35', 'AUL', 1, 13, 7);
INSERT INTO WorkType21A (Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, [Type], WorkNumber) VALUES
    ('ET-3100', 1, 4200, 0, 'AOL', 14, 1, 3);
INSERT INTO WorkType21B (Distance, InstallationType, Mass1, WorkNumber) VALUES
    ('12', 1, '100', 3),
    ('18', 1, '200', 3);
