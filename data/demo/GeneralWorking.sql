-- Demo rows of the logical database "GeneralWorking" (our own example data). One section per area.

-- Working framework: one drainage rule row (working type 101) and one joint rule row
INSERT INTO GeneralWorking (CurrentNr, M1, M2, M3, MacroNr, Name1, Name2, RefPoint, System, TableNr, Type,
                            UseCaseID, Wert1, Wert2, WorkID) VALUES
    (1, '100', 'L/2', '5', 310, 'Dummy', 'Dummy', 'AUL', 0, 2, 0, 0, '-1', '-1', 101);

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
