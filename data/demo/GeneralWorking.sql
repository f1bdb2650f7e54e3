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
