-- Demo rows of the logical database "PBZ" (our own example data). One section per area.

-- Rules database core: macro-number catalogue of the maker: every macro the demo rules and the machine
-- models name, with the number of measures it takes.
INSERT INTO MakroNumbersVelmora (Description, MakroNumber, QuantityMasses, TableNumber) VALUES
    ('Ausklinkung Blendrahmen', 1, 4, 1),
    ('Ausklinkung Flügel', 11, 4, 1),
    ('Ausklinkung Pfosten', 12, 4, 1),
    ('Ausklinkung Riegel', 16, 4, 1),
    ('Ausklinkung Sprosse', 17, 4, 1),
    ('Ausklinkung Kämpfer', 18, 4, 1),
    ('Langloch längs', 22, 3, 1),
    ('Stirnfräsung', 30, 4, 1),
    ('V-Schnitt', 50, 3, 1),
    ('V-Schnitt schräg', 51, 3, 1),
    ('Befestigungsbohrung', 55, 2, 1),
    ('Bohrung', 100, 3, 1),
    ('Bohrung', 101, 3, 1),
    ('Bohrung Stulp', 104, 2, 1),
    ('Ausklinkung Türflügel', 162, 4, 1),
    ('Bohrung unten', 173, 2, 1),
    ('Fräsung Langloch', 205, 5, 1),
    ('Schlitz', 257, 3, 1),
    ('Schlitz quer', 259, 3, 1),
    ('Schlitz schräg', 266, 3, 1),
    ('Ausklinkung Sockel', 270, 4, 1),
    ('Entwässerung', 310, 4, 2),
    ('Entwässerungsschlitz', 404, 3, 2),
    ('Entwässerungsschlitz', 404, 3, 5),
    ('Belüftungsschlitz', 405, 3, 2),
    ('Belüftungsschlitz', 405, 3, 5),
    ('Beschlagbohrung', 500, 3, 1),
    ('Schlossfräsung', 516, 4, 1),
    ('Senkbohrung', 600, 2, 1),
    ('Bohrung von unten', 640, 2, 1),
    ('Langloch von unten', 642, 3, 1),
    ('Ausklinkung Glashalter', 701, 4, 1),
    ('Markierung', 712, 1, 1),
    ('Markierung Rückseite', 724, 1, 1),
    ('Dübelbohrung', 760, 2, 2),
    ('Schraubkanal', 770, 2, 1),
    ('Profilausklinkung', 857, 4, 1);

-- Rules database core: rebate profiles per article and opening direction (measures in millimetres, as text)
INSERT INTO RebateProfileData (Article, BackWidthVisible, FrontWidthVisible, LengthOffset, OpeningDirection,
                               PBZDepth, WeltOuter, PBZWorkDistance, Working) VALUES
    ('470020', '22.5', '18', '4', '1', '12', '6.5', '30', 2),
    ('470020', '22.5', '18', '4', '2', '12', '6.5', '30', 1),
    ('480020', '28', '22', '5', '1', '14', '8', '35', 0);

-- Job creation: clamping positions. Every profile type of a produced demo bar needs a master position,
-- or its bars are left out of the job (the vent 470020 is of profile type 235 in the demo's host data;
-- the row of type 2 serves vents of the plain type); the outer frame 470010 has a row of its own over its
-- type's row.
INSERT INTO ProfileTypeFixingPosition (Article, HelpPosition, MasterPosition, ProfileTypeID, ProfileTypeName) VALUES
    ('standard', 2, 0, 1, 'Blendrahmen'),
    ('standard', 2, 0, 2, 'Flügel'),
    ('standard', 2, 0, 235, 'Flügel'),
    ('standard', 2, 0, 3, 'Pfosten'),
    ('standard', 2, 0, 10, 'Türrahmen'),
    ('standard', 2, 0, 11, 'Türflügel'),
    ('standard', 3, 0, 60, 'Fassadenpfosten'),
    ('standard', 3, 0, 64, 'Fassadenriegel'),
    ('standard', 2, 0, 160, 'QV160 Blendrahmen'),
    ('standard', 2, 0, 286, 'QV70F Verstellbeschlag'),
    ('standard', 2, 0, 95, 'Glasleiste'),
    ('470010', 3, 0, 1, 'Blendrahmen'),
    ('standard', 2, 0, 192, 'Schiebe-Blendrahmen'),
    ('standard', 2, 0, 111, 'Faltschiebe-Blendrahmen'),
    ('standard', 2, 0, 1001, 'Halteplatte'),
    ('standard', 2, 0, 331, 'Brüstungsprofil');

-- Job creation: flat positions. The facade mullion 322150 (150 mm deep) lies on the machine; 322160 takes
-- the defaults 1 and 3.
INSERT INTO TarmexFlatPos (ArticleNr, Flat1, Flat2) VALUES
    ('322150', 3, 1);

-- work-type tables: door-fitting rules of the demo house door (system 30, door leaf use case 31) --------
-- Work type 1, hinges: the hinge HB-100 drills its fixing holes and mills the hinge seat on the hinge
-- side of the leaf at the hinge's install distance (millimetres, the working's; the macro takes tenths);
-- A holds the article part, B one row per macro, joined on WorkNumber. A hinge that names no install type
-- is looked up under 31130.
INSERT INTO WorkType1A (Article, Mass1, Mass2, OpeningDirection, [System], [Type], Type2, WorkNumber) VALUES
    ('HB-100', 'InstallDistance * 10', '12', 30404, 30, 30501, '', 1);
INSERT INTO WorkType1B (Description, I_Side, InstallationType, Macro, Mass10, Mass11, Mass12, Mass3, Mass4, Mass5,
                        Mass6, Mass7, Mass8, Mass9, Profil_PBZ, ReferencPoint, TableNumber, WorkNumber) VALUES
    ('Bandbohrung', 30404, 31130, 500, '', '', '', '8', '', '', '', '', '', '', 30404, 'ALO', 1, 1),
    ('Bandaufnahme', 30404, 31130, 205, '', '', '', '40', '16', '5', '', '', '', '', 30404, 'ALO', 1, 1);

-- Work type 2, door-leaf workings by door situation: a drainage slot in the bottom rail of the leaf.
INSERT INTO WorkType2 (Article, BottomRailDoor, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5,
                       Mass6, Mass7, Mass8, Mass9, OpeningDirection, DoubleVentDoor, PanelVent, PBZUseCaseID,
                       ProfileFaceFitted, ReferencPoint, [System], TableNumber, [Type]) VALUES
    ('480020', 30406, 404, '100', '', '', '', '30', '5', '', '', '', '', '', '', 30404, 30404, 30404, 31, 30404,
     'AUL', 30, 2, 30400);

-- Work type 6, locks: the lock ED-2000 mills its case pocket at the handle height and drills the cylinder
-- hole 92 mm below it on the lock side (the heights in millimetres, the macros in tenths); B holds the
-- lock's measures (millimetres) for the lock helpers.
INSERT INTO WorkType6A (Article, Macro, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6, Mass7, Mass8,
                        Mass9, PBZUseCaseID, Position, ProfileFaceFitted, ReferencPoint, [System], TableNumber,
                        WorkNumber) VALUES
    ('ED-2000', 516, 'LockHandleHeight * 10', '', '', '', '230', '24', '30', '', '', '', '', '', 31, 30351, 30404, 'ARO', 30,
     1, 1),
    ('ED-2000', 101, '(LockHandleHeight - 92) * 10', '', '', '', '35', '17', '', '', '', '', '', '', 31, 30351, 30404, 'ARO',
     30, 1, 1);
INSERT INTO WorkType6B (EDoorOpenerOffset, HandleOffsetYPassiveLeaf, LeverDoorHandleOutsideOffset, LockingPlateOffset,
                        TurningHandleOffset, [Type], WorkNumber, XCylinderOffset, YCylinderOffset, BoltOffset,
                        LockBoltDistance, LockHandleHeight) VALUES
    (0, 0, 0, 12, 0, 30440, 1, 35, -92, 450, 92, 1050);

-- Work type 15, bolts: the bolt RI-15 of the lock-side leaf drills its keep and mills its slot at the
-- bolt's install distance (the working's, in millimetres; the macros take tenths).
INSERT INTO WorkType15 (Article, HandleOffsetYPassiveLeaf, InstallationType, Macro, Mass1, Mass10, Mass11, Mass12, Mass2,
                        Mass3, Mass4, Mass5, Mass6, Mass7, Mass8, Mass9, PBZUseCaseID, ProfileFaceFitted, ReferencPoint,
                        [System], TableNumber, [Type]) VALUES
    ('RI-15', 0, 30404, 100, 'InstallDistance * 10', '', '', '', '20', '10', '', '', '', '', '', '', 100, 30404,
     'ARO', 30, 1, 30437),
    ('RI-15', 0, 30404, 257, 'InstallDistance * 10', '', '', '', '20', '40', '', '', '', '', '', '', 100, 30404,
     'ARO', 30, 1, 30437);

-- Work type 21, top door closers: the closer body TS-90 on the leaf's top bar (use case 31) and its guide
-- rail GS-90 on the frame's top bar (use case 30). Mass1 places the macro from the closer's basic
-- distance (millimetres; the macro takes tenths). Distance and Mass2 are the part's use-case and main-part
-- distances (tenths): the other part reads them as its main part's and from them rewrites its own
-- measure 2. Mass4 (row distance) stays empty: each part takes its main part's distances.
INSERT INTO WorkType21A (Article, InstallationType, Macro, PBZUseCaseID, ReferencPoint, TableNumber, [Type],
                         WorkNumber) VALUES
    ('TS-90', 30404, 500, 31, 'ALO', 1, 30520, 1),
    ('GS-90', 30404, 22, 30, 'ALO', 1, 30521, 2);
INSERT INTO WorkType21B (Distance, InstallationType, Mass1, Mass10, Mass11, Mass12, Mass2, Mass3, Mass4, Mass5, Mass6,
                         Mass7, Mass8, Mass9, WorkNumber) VALUES
    ('600', 30404, '(BasicDistance + 200) * 10', '', '', '', '150', '8', '', '', '', '', '', '', 1),
    ('450', 30404, '(BasicDistance + 100) * 10', '', '', '', '120', '4000', '', '', '', '', '', '', 2);

-- Fitting rule lookup: the door-fitting work types with the text numbers of their captions; the
-- criteria that select the rule rows of work types 1, 2 and 6 (system, opening direction, installation
-- type, use case, profile attributes) with their priorities, which the demo rules above pass; the
-- informational entries; the PBZ use cases; the models of the demo door fitting types.
INSERT INTO DoorFittingsWorkTypes (TextNumber, WorkTypeID) VALUES
    (32801, 1),
    (32802, 2),
    (32803, 3),
    (32804, 4),
    (32805, 5),
    (32806, 6),
    (32807, 7),
    (32808, 8),
    (32809, 9),
    (32810, 10),
    (32811, 11),
    (32812, 12),
    (32813, 13),
    (32814, 14),
    (32815, 15),
    (32816, 16),
    (32817, 17),
    (32818, 18),
    (32819, 19),
    (32820, 20),
    (32821, 21),
    (32822, 22),
    (32823, 23),
    (32824, 24),
    (32825, 25),
    (32826, 26),
    (32827, 49),
    (32828, 50),
    (32829, 51),
    (32830, 52),
    (32831, 53),
    (32832, 56),
    (32833, 75),
    (32834, 84),
    (32835, 100),
    (32836, 306);
INSERT INTO WorkTypeFilter (TextNumber, WorkTypeID) VALUES
    (30384, 1), (30388, 1), (30386, 1), (30357, 1), (30389, 1),
    (30384, 2), (30357, 2),
    (30384, 6), (30357, 6),
    (30384, 15),
    (30357, 21);
INSERT INTO FilterPriorities (TextNumber, Priority) VALUES
    (30384, 1), (30388, 2), (30386, 3), (30357, 4), (30389, 5);
INSERT INTO WorkTypeInfo (TextNumber, WorkTypeID) VALUES
    (30437, 6);
INSERT INTO InfoPriorities (TextNumber, Priority) VALUES
    (30437, 1);
INSERT INTO PbzUseCase (ID, TextNumber) VALUES
    (31, 32837);
INSERT INTO PbzModelOfFittingType (FittingTypeID, Modell, TextNumber) VALUES
    (19, 'HB-100', 30501),
    (4, 'ED-2000', 30437),
    (9, 'RI-15', 91400);

-- Fittings catalogue: the door fitting types of the demo hinge (19, whose models offer the type's own
-- installation types: inside and outside; the row of 0 names none) and lock (4), and the installation
-- types of the hinge and lock work types.
INSERT INTO FittingTypes (FittingType, FittingTypeID, InstallTypeFromFittingType, TextNumber) VALUES
    ('Band', 19, -1, 30502),
    ('Schloss', 4, 0, 30377);
INSERT INTO InstTypesOfFittingTypes (FittingTypeID, InstallTypeDescription, InstallTypeTextNumber) VALUES
    (19, 'innen', 30373),
    (19, 'außen', 30374),
    (19, '', 0);
INSERT INTO InstallationTypeOfWorkTypes (InstallationTypeTextNumber, WorkType) VALUES
    (30373, 1),
    (30375, 6);

-- Facade workings: the T-cleat types (display texts in the host's text table) and the maker's facade
-- file for the facade posts and transoms (tenths of a millimetre).
INSERT INTO TCleatFacadeFile (TVTextNr, TVType, TVTypeNr) VALUES
    (90101, 'TV-A', 802517),
    (90102, 'TV-BS', 802518);
INSERT INTO PbzFacadeFileVelmora (ArticleNr, HoleMass, NotchMass, TCleatMass1, TCleatMass2, TVTypeNr, TCleatMass3,
                                  TCleatFix1, TCleatFix2, TCleatFix3) VALUES
    ('322150', 65, 30, 250, 600, 802517, 0, 120, 240, 0),
    ('322160', 65, 30, 250, 600, 802517, 0, 120, 240, 0);
