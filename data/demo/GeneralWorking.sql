-- Demo rows of the logical database "GeneralWorking" (our own example data). One section per area.

-- Working framework: one joint rule row

INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (1, 1, '20', '30', '8', 101, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL', 1, '-1', '-1', '-1', '-1', 200);

-- Rules database core: the parameters of the T-cleat of the demo's mullion joint (millimetres, as text)
INSERT INTO CleatsData (Article, Parameter, Value) VALUES
    ('841908', 'OfProfile', '480020'),
    ('841908', 'HoleDistance', '20'),
    ('841908', 'CleatWidth', '38'),
    ('841908', 'Distance1', '12.5'),
    ('841908', 'Distance2', '25.5'),
    ('841908', 'AxisDistance1', '14'),
    ('841908', 'DrillingDistance', '30'),
    ('841908', 'ChamberAxisDistance1', '9.5'),
    ('841908', 'InverseSide', '0');

-- General workings: the drainage of the demo's bottom outer frame (system 12, profile type 1): cover
-- drainage (Type 1) of an outer frame (UseCaseID 8, "FEBL" 0), the rebate notch in front of each slot
-- (working type 106, Type 0) and the pressure-compensation slot midway between the vent's joints
-- (working type 108). Measure 1 is the distance from the slot's place (tenths of a millimetre). The
-- drainage formulas may name "Depth", "OutReinforce", "Chamber" and "Welt", the notch's "OutReinforce"
-- (millimetres); the pressure compensation's are constants.
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (101, '0', 'Chamber*10/2', '(Welt+5)*10', '50', 310, 'FEBL', 'Dummy', 'AUL', 12, 2, 1, 8, '0', '-1', 101),
    (102, '0', 'OutReinforce*10', '200', '120', 857, 'Dummy', 'Dummy', 'AOL', 12, 1, 0, 8, '-1', '-1', 106),
    (103, '0', '360', '250', '', 405, 'OpeningCode', 'Dummy', 'AOR', 12, 2, 0, 8, '1', '-1', 108);

-- Joint workings: nail holes (201) and adhesive holes (202) at the mitred corners of the window's outer
-- frame (profile type "L-Profil") and vent ("Fluegel"), a free working at the bottom frame's start corner
-- (244, keyed by the two articles; a drilling from below, as the demo's machine refuses the countersunk
-- drilling 600) and the screw holes (203) of the bottom frame at its mullion joint.
INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (2101, 2, '(ConnChamber*0.5)*10', '(Welt+Chamber*0.5)*10', '40', 101, 'System', 'ProfileType', 'CleatType',
     'Dummy', 'AOL', 1, '12', 'L-Profil', '1', '-1', 201),
    (2102, 2, '(ConnChamber*0.5)*10', '(Welt+Chamber*0.5)*10', '40', 101, 'System', 'ProfileType', 'CleatType',
     'Dummy', 'AOL', 1, '12', 'Fluegel', '1', '-1', 201),
    (2103, 2, '(ConnChamber*0.5)*10', 'Chamber*5', '60', 100, 'System', 'ProfileType', 'CleatType', 'Dummy', 'AOL',
     1, '12', 'L-Profil', '1', '-1', 202),
    (2104, 2, '(ConnChamber*0.5)*10', 'Chamber*5', '60', 100, 'System', 'ProfileType', 'CleatType', 'Dummy', 'AOL',
     1, '12', 'Fluegel', '1', '-1', 202),
    (2105, 2, 'ConnChamber*5', '80', '', 640, 'Dummy', 'Profile', 'ConnProfile', 'Dummy', 'AOL', 1, '-1', '470010',
     '470010', '-1', 244),
    (2106, 1, 'M1*10', 'Reinforce*10', '55', 100, 'System', 'ProfileType', 'Dummy', 'ConnProfileType', 'AOL', 1,
     '12', 'Blendrahmen', '-1', '-1', 203);

-- Joint workings: the corner cleat of the window (millimetres, as text); the nail and adhesive holes read
-- its axis distance at corners of connector type 3 or 4.
INSERT INTO CleatsData (Article, Parameter, Value) VALUES
    ('EW-72', 'AxisDistance1', '12'),
    ('EW-72', 'DrillingDistance', '43.5');

-- Facade workings: the gasket punch mark (working type 228) of the Korsa Plus facade (system 41) at
-- its mullion-transom joints (joint type 8), on the mullion (use case 60) and the transoms (61): a
-- marking at the joint's distance. Use case 62 shares the mullion's rules when "YelmPreview" is 1.
INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, MakroNr, Name1,
                           Name2, Name3, Name4, Name5, Name6, ProfileType, ReferencePoint, SystemID, TableNr,
                           WorkID) VALUES
    (1201, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', 712, 'GasketPunchMark', 'Rectangular', '-1',
     '-1', '-1', '-1', 60, 'AOL', 41, 1, 228),
    (1202, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', 712, 'GasketPunchMark', 'Rectangular', '-1',
     '-1', '-1', '-1', 61, 'AOL', 41, 1, 228);

INSERT INTO FacadeLookupType (BrantorUseCase, FacadeLookupType) VALUES (62, 60);

-- Notches: the mullion's ends (bar-end notch 200; the demo's top frame carries no rebate, so its end is
-- keyed with welt depth and welt 0), the brow notch of one vent corner (240 on the bottom vent bar, 241 on
-- the upright) and the door leaf's corners (door-vent notch 205, measures from constants).
INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, M4, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (2001, 1, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 12, 'Dummy', 'DoorMullion', 'WeltDe', 'Welt', 'AOL',
     1, '-1', '0', '6', '23', 200),
    (2002, 1, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 12, 'Dummy', 'DoorMullion', 'WeltDe', 'Welt', 'AOL',
     1, '-1', '0', '0', '0', 200),
    (2003, 2, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 11, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL',
     1, '-1', '-1', '-1', '-1', 240),
    (2004, 2, '0', '(ConnChamber+Zugabe)*10', 'Width*10', 'ProfDe*10', 11, 'Dummy', 'Dummy', 'Dummy', 'Dummy', 'AOL',
     1, '-1', '-1', '-1', '-1', 241),
    (2005, 2, '0', '150', '600', '280', 162, 'System', 'ConnProfilePanic', 'Dummy', 'Dummy', 'AOL',
     1, '30', '0', '-1', '-1', 205);

-- General workings: the fixing holes (working type 104, macro 55) of the demo's window frame and mullion
-- (system 12, "FixingType" 2), the door's hinge jamb (system 30, type 1), the QV70F adjuster kit (system
-- 111, its own use case 178) and the QV160 frame (system 237). Measure 1 is 0: the driver adds the
-- fixing's position; measure 2 is the depth of the hole (tenths of a millimetre) from "Depth",
-- "Chamber", "OutReinforce" or "Reinforce" (millimetres).
INSERT INTO GeneralWorking (CurrentNr, M1, M2, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type, UseCaseID,
                            Wert1, Wert2, WorkID) VALUES
    (1041, '0', 'Chamber*10', 55, 'TBL', 'left + right', 'AOL', 12, 1, 2, 8, '0', '1', 104),
    (1042, '0', 'Chamber*10', 55, 'TBL', 'ProfileType', 'AOL', 30, 1, 1, 8, '1', 'TBL', 104),
    (1043, '0', '200', 55, 'Dummy', 'Dummy', 'AOL', 111, 1, 0, 178, '-1', '-1', 104),
    (1044, '0', 'Chamber*10', 55, 'TBL', 'left + right', 'AOL', 237, 1, 0, 8, '0', '0', 104);

-- General workings: ventilation, clips, holders, plates and fixings of the demo's window, Glidon frame,
-- unitised-facade transoms (system 42, use case 400), anchored frame, coupling profile (use case 300) and
-- glazing bead (use case 91). Where the driver places the macros, measure 1 is the distance from the
-- place; the others place their holes by formula. Formulas name "Chamber", "Depth", "Welt",
-- "InsertDepth", "HandlePosInside" and "Length" (millimetres).
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (2201, '3000', 'Chamber*10', 'Welt*10', '', 405, 'Dummy', 'Dummy', 'AOR', 12, 2, 0, 8, '-1', '-1', 102),
    (2202, '0', '200', '50', '', 405, 'Dummy', 'Dummy', 'AOR', 12, 2, 0, 8, '-1', '-1', 103),
    (2203, '2500', 'InsertDepth*10', '', '', 55, 'Dummy', 'Dummy', 'AUL', 12, 1, 0, 8, '-1', '-1', 107),
    (2204, '0', 'Depth*10', '100', '', 642, 'Dummy', 'Dummy', 'AOR', 12, 1, 0, 0, '-1', '-1', 109),
    (2205, '2800', 'Chamber*10', 'HandlePosInside*10', '', 100, 'VentProfileNarrow', 'Dummy', 'AOL', 12, 1, 0,
     27, '1', '-1', 110),
    (2206, '0', '200', '80', '', 405, 'Dummy', 'Dummy', 'AOR', 42, 2, 1, 400, '-1', '-1', 111),
    (2207, '0', '200', '80', '', 405, 'Dummy', 'Dummy', 'AOR', 42, 2, 2, 400, '-1', '-1', 111),
    (2208, '0', '200', '80', '', 405, 'Dummy', 'Dummy', 'AOR', 42, 2, 5, 400, '-1', '-1', 111),
    (2209, '0', '200', '80', '', 405, 'Dummy', 'Dummy', 'AOR', 42, 2, 6, 400, '-1', '-1', 111),
    (2210, '0', 'Depth*10', 'Chamber*10', '30', 701, 'Dichtungsnut beideseitig', 'Dummy', 'AOR', 12, 1, 0, 0, '0',
     '-1', 112),
    (2211, 'Length*5', '40', '', '', 55, 'SHFCouplingProfile narrow', 'Dummy', 'AOL', 12, 1, 0, 300, '1', '-1', 113),
    (2212, '0', '200', '50', '', 405, 'ProfileType', 'Dummy', 'AOR', 12, 2, 0, 8, 'Ovin BS Glidon', '-1', 114),
    (2213, '0', 'Chamber*10', '60', '', 100, 'Dummy', 'Dummy', 'AOR', 12, 1, 0, 8, '-1', '-1', 115),
    (2214, '0', 'Welt*10', 'Depth*10', '20', 701, 'PrType64', 'IsolatorSize425', 'AOR', 42, 1, 0, 400, '0', '0', 116),
    (2215, 'Length*5', '15', '', '', 55, 'Dummy', 'Dummy', 'AOL', 12, 1, 1, 91, '-1', '-1', 117);

-- Joint workings: at the top frame's through joint with the mullion the T-cleat holes (207, a hole either
-- side of the cleat), its marking (206, a right-angled plain cleat keys as "1") and the glass support
-- (232, by the host working's support kind and field); the mullion's profiled notch (210) at its top end
-- and its cut-back (204) at its bottom end; the locking-bar notch (257) at a mitred corner of the door leaf.
INSERT INTO JointWorking (CurrentNr, JointID, M1, M2, M3, M4, MacroNr, Name1, Name2, Name3, Name4, RefPoint,
                          TableNr, Wert1, Wert2, Wert3, Wert4, WorkID) VALUES
    (2201, 6, '(M1-20)*10', 'Chamber*5', '42', '', 100, 'DoubleHole', 'ConnectorOfProfile', 'CleatType', 'Dummy',
     'AOL', 1, '0', '480020', '0', '-1', 207),
    (2202, 6, '(M1+20)*10', 'Chamber*5', '42', '', 100, 'DoubleHole', 'ConnectorOfProfile', 'CleatType', 'Dummy',
     'AOL', 1, '0', '480020', '0', '-1', 207),
    (2203, 6, 'M1*10', '', '', '', 712, 'Dummy', 'Dummy', 'CleatType', 'Dummy', 'AOL', 1, '-1', '-1', '1', '-1', 206),
    (2204, 6, '(M1+ConnChamber*0.5+10)*10', '40', '25', '30', 701, 'System', 'GlassSupport', 'WorkingField', 'Dummy',
     'AOL', 1, '12', 'Tragklotz', 'Feld 1', '-1', 232),
    (2205, 1, '0', 'ConnDepth*10', '(ConnWeltDe-ConnWelt)*10', '30', 857, 'NotchType', 'ReinforceInside',
     'ConnWeltOutside', 'SystemType', 'AOL', 1, '2', '0', '0', 'LumenoS', 210),
    (2206, 1, '0', 'Depth*10', 'Zugabe*10', 'Angle*10', 30, 'PbzType', 'ProfileType', 'CleatType', 'ConnProfileType',
     'AOL', 1, '5 Achsen', '-1', '2', '-1', 204),
    (2207, 2, '150', '80', 'Angle*10', '', 257, 'System', 'ProfileType', 'Dummy', 'Dummy', 'AOL', 1, '30',
     'Tuerfluegel', '-1', '-1', 257);

-- General workings: the drainage of the demo's sliding and special bars. The QV120 bottom frame (system
-- 105, open drainage): the rail drainage of a vent on rail 1, the chamber drainage of its ends and the
-- top-rail drainage under a vent and under the fixed glazing; the retaining-pin plate's four kinds and
-- the parapet's cover drainage (system 12); the fold-sliding frame's cover drainage (system 111). All cut
-- with the drainage macro 310: the demo machine does not take the slot macro 404.
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, M4, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (201, '0', '150', '60', '50', 310, 'DrainageSort', 'RailCount', 'AUL', 105, 2, 14, 8, 'SHFDrainageRail1Vent', '1', 101),
    (202, '0', 'Chamber*10/2', '80', '50', 310, 'DrainageSort', 'FalzA', 'AUL', 105, 2, 10, 8, 'ChamberDrainage', '1', 101),
    (203, '0', '300', '60', '50', 310, 'DrainageSort', 'RailCount', 'AUL', 105, 2, 11, 8, 'TopRailDrainage', '1', 101),
    (204, '0', '300', '60', '50', 310, 'DrainageSort', 'FixGlasing', 'AUL', 105, 2, 11, 8, 'TopRailDrainage', '1', 101),
    (205, '5000', '100', '40', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 19, 1, '-1', '-1', 101),
    (206, '0', '100', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 20, 1, '-1', '-1', 101),
    (207, '0', '200', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 21, 1, '-1', '-1', 101),
    (208, '0', '100', '80', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 22, 1, '-1', '-1', 101),
    (209, '0', '100', '60', '50', 310, 'Dummy', 'Dummy', 'AUL', 12, 2, 1, 331, '-1', '-1', 101),
    (210, '0', 'Chamber*10/2', '80', '50', 310, 'ProfileType', 'OpeningCode', 'AUL', 111, 2, 1, 8, 'Blendrahmen', '0', 101);

-- Facade workings: the long drilling hole (working type 218) of the Korsa Plus transoms at their mullion
-- joints, under the bar's first system 127 (the base system has no rule, so the lookup retries there);
-- and the free working at a butt joint (250), whose rules hold no system or profile type of their own.
INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, M2, M3, MakroNr, Name1,
                           Name2, Name3, Name4, Name5, Name6, ProfileType, ReferencePoint, SystemID, TableNr,
                           WorkID) VALUES
    (1401, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'MassM1*10', '300', '90', 22, 'LongDrillingHole', '-1',
     'Rectangular', '-1', '-1', '-1', 61, 'AOR', 127, 1, 218),
    (1402, '-1', '-1', '-1', '-1', '-1', '-1', 8, '20', 'ConnArtNr+40', '', 770, 'FreeWorkingButtFacade',
     'Rectangular', '-1', '-1', '-1', '-1', -1, 'AOR', -1, 1, 250);

-- Facade workings: the T-cleat drillings of the Korsa Plus facade at its mullion-transom joints (joint
-- type 8): the top drilling (220) of mullions and transoms, the side drilling (223) keyed by the
-- T-cleat's type number under the first alternative system 127, and the fixing side drilling (233) of
-- transoms, whose T-cleat type must be one of the data's.
INSERT INTO FacadeWorking (CurrentNr, Data1, Data2, Data3, Data4, Data5, Data6, JointID, M1, M2, M3, MakroNr, Name1,
                           Name2, Name3, Name4, Name5, Name6, ProfileType, ReferencePoint, SystemID, TableNr,
                           WorkID) VALUES
    (1301, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', '80', '', 640, 'TCleatDrillTop', 'Mullion',
     'Rectangular', '-1', '-1', '-1', 60, 'AOR', 41, 1, 220),
    (1302, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', '80', '', 640, 'TCleatDrillTop', 'Mullion',
     'Rectangular', '-1', '-1', '-1', 61, 'AOR', 41, 1, 220),
    (1303, '-1', '-1', '-1', '-1', '-1', '-1', 8, 'Distance*10', 'TCleatMass1*10', 'TCleatMass2*10', 100,
     'TCleatDrillSide', 'TVTypeNr802517', '-1', 'Rectangular', '-1', '-1', 60, 'AOR', 127, 1, 223),
    (1304, '-1', '115,116,117,97', '-1', '-1', '-1', '-1', 8, 'TCleatFix1*10', 'TCleatFix2*10', '', 55,
     'TCleatFixingDrillSide', 'TCleatType', '-1', 'Rectangular', '-1', '-1', 61, 'AOR', 41, 1, 233);
